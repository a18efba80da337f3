' stdin
' A graph of a list typed as regressors, with the constant C among its
' members, is an error that names C, whichever graph keyword draws it: the
' constant holds no series to draw.
wfcreate q 1990q1 2000q4
series x = @trend
series y = x^2
line y c x
bar c
scat y c
distplot y c
boxplot c x
