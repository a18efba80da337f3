' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The commands ONEWAY, TABULATE and CROSSTAB: the first two run the view of
' the series they name, CROSSTAB shows the cross tabulation of its list as
' SHOW would. A group of one series gives that series' one-way table.
' Expected counts: table(rep(1:3, c(2, 3, 1))) and table(y, z) of the
' series below (R 4.2).
%tmp = @temppath
wfcreate u 6
series y
y.fill 1, 2, 2, 3, 2, 1
series z
z.fill 1, 1, 2, 2, 2, 2
group one y
shell mkdir -p {%tmp}/tabulation-keywords
output(t) {%tmp}/tabulation-keywords/views
pon
oneway(noa) y
tabulate(noa, noct) y
one.freq(noa)
poff
output off
shell cat {%tmp}/tabulation-keywords/views.txt
shell rm -r {%tmp}/tabulation-keywords
crosstab(noa, notest) y z
