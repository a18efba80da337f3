' The logarithm of a ratio divides by zero the same way whether or not a lag
' reaches past the page: with y = 0 at the first observation inside the page,
' both lines stop on the division, the lagged one as well.
wfcreate u 6
series y = @trend
series x = 1
series b = log(x/y(-1))
series a = log(x/y)
