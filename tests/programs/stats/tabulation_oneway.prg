' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' One-way tabulations printed through OUTPUT: 1, 1, 2, NA by distinct
' values, with the NA kept as a category, and with every column turned off
' (the table ends after the category count); 101 distinct values among
' 1,000 observations go into ranges under the series' name; an alpha series
' and a value-mapped series keep their categories although the average
' count per category (5 / 4) would have a plain numeric series binned.
' Expected values from R 4.2:
'   x <- c(1, 1, 2); table(x); 100 * prop.table(table(x)); cumsum(table(x))
'   x <- c(1, 1, 2, NA); table(x, useNA="ifany") and its percentages of 4
'   v <- (1:1000) %% 101; t <- table(cut(v, c(0, 50, 100, 150), right=FALSE))
'   t; 100 * prop.table(t); cumsum(t)
'   a <- as.character((1:5) %% 4); a[2] <- "Z"; table(a)
%tmp = @temppath
wfcreate u 4
series x
x.fill 1, 1, 2, NA
shell mkdir -p {%tmp}/tabulation-oneway
output(t) {%tmp}/tabulation-oneway/views
pon
x.freq(noa)
x.freq(noa, keepna)
x.freq(noct, nopct, nocum)
poff
wfcreate u 1000
series v = @mod(@obsnum, 101)
alpha a = @str(@mod(@obsnum, 4))
a(2) = "Z"
valmap m
m.append 0 zero 1 one 2 two 3 three
series w = @mod(@obsnum, 4)
w.map m
pon
v.freq
smpl 1 5
a.freq
w.freq
poff
output off
shell cat {%tmp}/tabulation-oneway/views.txt
