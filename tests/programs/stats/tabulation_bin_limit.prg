' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' A typed bin count of two billion is held to the 100,000 ranges a table
' can take: three values (averaging one observation each, so binned) fall
' into the tidy ranges of that limit, one each, rather than asking for the
' edges and labels of two billion ranges (16.8 GB and an out-of-memory
' error before). Expected counts from R 4.2:
'   x <- c(1, 2, 3); t <- table(cut(x, seq(1, 3.00005, by = 0.00005), right = FALSE))
'   t[t > 0]; 100 * prop.table(t[t > 0]); cumsum(t[t > 0])
wfcreate u 3
series x
x.fill 1, 2, 3
show x.freq(b=2000000000)
