' Danish money demand, 1974Q1-1987Q3 (the data of Johansen and Juselius):
' real money, real income and two interest rates. Johansen's trace and
' maximum eigenvalue tests find one cointegrating relation.
' Run: ostrel denmark.prg

%file = @runpath + "/data/denmark.csv"
wfopen %file
' The file's rows are quarters from 1974Q1.
pagestruct(freq=q, start=1974q1)

' Unit roots in levels first.
lrm.uroot(adf, const, lag=1)

group money lrm lry ibo ide
' Linear trend in the data, one lag of the differences.
money.coint(c, 1)
