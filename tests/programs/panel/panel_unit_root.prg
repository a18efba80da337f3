' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' The panel unit-root tests of Grunfeld's log firm values on the panel
' page. Expected values from R 4.2 with plm 2.6 and urca 1.3:
'   p <- pdata.frame(Grunfeld, index = c("firm", "year")); x <- log(p$value)
'   Hadri with bandwidth 0: purtest(x, test = "hadri", exo = "intercept",
'   dfcor = TRUE, Hcons = FALSE) and Hcons = TRUE (17.67609, 9.535133), the
'   per-firm LM and residual variance from lm(y ~ 1) with divisor T - 1.
'   Fisher-ADF with one lag: t <- sapply(purtest(x, test = "ips", exo =
'   "intercept", lags = 1)$idres, function(r) r$trho); p <- sapply(t,
'   function(t) punitroot(t, N = 18, trend = "c")); -2 sum(log(p)),
'   sum(qnorm(p)) / sqrt(10) and pchisq(., 20, lower = FALSE), pnorm(.).
'   Breitung with a trend and no lags: the transformation written in R
'   (forward orthogonal e, v less its first value and drift).
'   SAVE of Fisher-ADF: N + 3 rows of 7 (firms, the empty pooled row, the
'   two result slots).
wfcreate(wf=grunfeld) u 200
read ../panel/grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
series lv = log(value)
show lv.uroot(hadri, band=0)
show lv.uroot(adf, lag=1, save=fa)
show lv.uroot(breit, trend, lag=0)
!r = @rows(fa)
!c = @columns(fa)
shell echo {!r} {!c}
