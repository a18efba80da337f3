' stdin
' A lag, lead or ARMA order is read whole: one past the range of int is an
' illegal lag, never its low 32 bits (4294967297 is 2^32 + 1, which a cut
' reads as 1), and a lag that fits int but lies beyond the largest page
' (15,000,000 observations) is illegal too, where the observation plus the
' lag would overflow. A lag up to that bound that leaves the page reads NA.
' The last line shows the page is intact: the one-period lag of @trend.
wfcreate q 1990q1 1990q4
series x = @trend
series s = x(2147483647)
series s = x(-2147483648)
series s = x(4294967297)
series s = x(99999999999999999999)
series s = x(15000001)
series s = x(-15000000)
series s = @seas(1, 4294967297)
series s = @year(4294967297)
equation e1.ls x c x(4294967297)
equation e2.ls x c ar(4294967297)
equation e3.ls x c sar(4294967297)
equation e4.ls x c ma(4294967297)
equation e5.ls x = c(1) + [ar(4294967297) = c(2)]
series t = x(-1)
show s t
exit
