' The tests keep their work series to themselves: the user's series named
' ydtrenda, ydtrend, yd1 and GLSResid keep their values through every test.
' RESID holds the ADF equation's residuals, and after DF-GLS the
' GLS-detrended series over the test sample (NA before it). SAVE= stores
' the result vector: ADF rows 0-3 and 7, row 6 (the long-run variance) NA;
' KPSS with the bandwidth in row 1 and its long-run variance in row 6.
' Expected values from R 4.2 with urca 1.3-3:
'   data(nporg); y <- log(na.omit(nporg[,"gnp.r"]))[1:30]
'   dy <- diff(y); d <- data.frame(dy=dy[2:29], yl=y[2:29], dl=dy[1:28])
'   f <- lm(dy ~ yl + dl, d); resid(f)[1:2] (SIC picks 1 lag of at most 6,
'   as statsmodels adfuller(y, maxlag=6, autolag="BIC"))
'   tau <- coef(summary(f))[2,3]; punitroot(tau, N=28, trend="c")
'   DF-GLS: gls <- function(y) { n <- length(y); a <- 1 - 7/n
'     yq <- c(y[1], y[-1] - a*y[-n]); zq <- c(1, rep(1-a, n-1)); y - coef(lm(yq ~ zq - 1)) }
'   gls(y)[c(1, 30)]; over 1915-1938 with one lag the detrending starts two
'   observations earlier: gls(y[5:30])[3]
'   KPSS: r <- ur.kpss(y, type="mu", use.lag=2); r@teststat
'     e <- y - mean(y); f0 <- sum(e^2)/30 + 2*sum((1 - (1:2)/3) * sapply(1:2, function(j) sum(e[-(1:j)]*e[1:(30-j)])))/30
wfcreate a 1909 1938
series y
y.fill 116.8, 120.1, 123.2, 130.2, 131.4, 125.6, 124.5, 134.3, 135.2, 151.8, 146.4, 140.0, 127.8, 148.0, 165.9, 165.5, 179.4, 190.0, 189.8, 190.9, 203.6, 183.5, 169.3, 144.2, 141.5, 154.3, 169.5, 193.0, 203.2, 192.9
series ly = log(y)
series ydtrenda = 1
series ydtrend = 2
series yd1 = 3
series glsresid = 4
freeze(t1) ly.uroot(adf, save=vadf)
show vadf
vector(3) ra
ra(1) = @elem(resid, "1910")
ra(2) = @elem(resid, "1911")
ra(3) = @elem(resid, "1912")
show ra
freeze(t2) ly.uroot(dfgls, 1)
vector(4) rg
rg(1) = @elem(resid, "1909")
rg(2) = @elem(resid, "1938")
smpl 1915 1938
freeze(t7) ly.uroot(dfgls, 1)
rg(3) = @elem(resid, "1914")
rg(4) = @elem(resid, "1915")
smpl @all
show rg
freeze(t3) ly.uroot(kpss, 2, save=vk)
show vk
freeze(t4) ly.uroot(ers)
freeze(t5) ly.uroot(np)
freeze(t6) ly.uroot(pp, hac=ar, lag=1)
vector(8) kept
kept(1) = @min(ydtrenda)
kept(2) = @max(ydtrenda)
kept(3) = @min(ydtrend)
kept(4) = @max(ydtrend)
kept(5) = @min(yd1)
kept(6) = @max(yd1)
kept(7) = @min(glsresid)
kept(8) = @max(glsresid)
show kept
