' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' The six unit-root tests of log real GNP 1909-1970 (urca's nporg) print
' their tables, and x.adf is the ADF test. Expected values from R 4.2 with
' urca 1.3-3 (st(f) prints coef(summary(f)), R-squared, S.E., SSR, the log
' likelihood -T/2 (1 + log(2 pi) + log(SSR/T)), mean and sd of the
' dependent, -2 ll/T + 2k/T, + k log(T)/T, + 2k log(log(T))/T, Durbin-Watson,
' adjusted R-squared and the F test of the equation):
'   data(nporg); y <- log(na.omit(nporg[,"gnp.r"])); n <- 62; dy <- diff(y)
'   ADF, 1 lag (python: adfuller(y, maxlag=10, autolag="BIC") uses 1):
'     d <- data.frame(dy=dy[2:61], yl=y[2:61], dl=dy[1:60]); f <- lm(dy ~ yl + dl, d); st(f)
'     punitroot(-0.1815417, N=60, trend="c"); qunitroot(c(.01,.05,.1), N=60, trend="c")
'   PP, bandwidth floor(sandwich::bwNeweyWest(lm(e~1), kernel="Bartlett",
'   prewhite=FALSE, adjust=FALSE)) = 1: f <- lm(dy ~ y[-n]); e <- resid(f)
'     g0 <- sum(e^2)/61; f0 <- g0 + sum(e[-1]*e[-61])/61
'     zt <- t*sqrt(g0/f0) - 61*se*(f0-g0)/(2*sqrt(f0)*sigma); punitroot(zt, N=61)
'   KPSS: ur.kpss(y, type="tau", use.lag=4)@teststat; lm(y ~ tt), tt <- 0:61
'   DF-GLS: ur.ers(y, type="DF-GLS", model="constant", lag.max=1)@teststat;
'     qunitroot(c(.01,.05,.1), N=60, trend="nc"); lm(dd ~ yl + dl - 1) on
'     the GLS-detrended yd <- y - coef(lm(yq ~ zq - 1)), a = 1 - 7/62
'   ERS: (S(a) - a S(1)) / f0 with f0 = s2/(1 - b_dl)^2 of the ADF regression
'     above, s2 = SSR/60; critical values 0.76 R(50) + 0.24 R(100)
'   Ng-Perron: f0 of lm(dd ~ yl + dl - 1) the same way; S = sum(yd[1:61]^2),
'     k = S/61^2, MZa = (yd[62]^2/61 - f0)/(2k), MSB = sqrt(k/f0), MZt = MZa MSB,
'     MPT = (49k + 7 yd[62]^2/62)/f0
wfcreate a 1909 1970
series y
y.fill 116.8, 120.1, 123.2, 130.2, 131.4, 125.6, 124.5, 134.3, 135.2, 151.8, 146.4, 140.0, 127.8, 148.0, 165.9, 165.5, 179.4, 190.0, 189.8, 190.9, 203.6, 183.5, 169.3, 144.2, 141.5, 154.3, 169.5, 193.0, 203.2, 192.9, 209.4, 227.2, 263.7, 297.8, 337.1, 361.3, 355.2, 312.6, 309.9, 323.7, 324.1, 355.3, 383.4, 395.1, 412.8, 407.0, 438.0, 446.1, 452.5, 447.3, 475.9, 487.7, 497.2, 529.8, 551.0, 581.1, 617.8, 658.1, 675.2, 706.6, 724.7, 720.0
series ly = log(y)
show ly.uroot(adf,info=sic)
show ly.uroot(pp)
show ly.uroot(kpss,t,4)
show ly.uroot(dfgls)
show ly.uroot(ers)
show ly.uroot(np)
show ly.adf
