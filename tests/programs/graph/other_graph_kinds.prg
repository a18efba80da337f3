' The graph kinds that draw nothing yet say so instead of drawing lines.
wfcreate u 10
series y = @trend
distplot(n=b1) y
