' tolerance: 1e-9
' FORECAST of a cross-section fixed-effects equation gives its fitted values
' with each firm's effect, MAKERESIDS its within residuals, and FIT of a
' two-way equation adds the firm and the year effect; the standard errors
' of the forecast are sqrt(s^2 + x'Vx) with V the covariance of C, value
' and capital (the firm effects taken as known). Expected values from
' R: data(Grunfeld, package = "plm")
'   f <- lm(inv ~ value + capital + factor(firm), Grunfeld); predict(f)[c(1, 96, 200)];
'   resid(f)[c(1, 96, 200)]; sum(predict(f)); sum(resid(f)^2)
'   t <- lm(inv ~ value + capital + factor(firm) + factor(year), Grunfeld); predict(t)[c(1, 96, 200)]
'   library(plm); fe <- plm(inv ~ value + capital, pdata.frame(Grunfeld, index = c("firm", "year")), model = "within")
'   Vb <- vcov(fe); xbar <- colMeans(Grunfeld[, c("value", "capital")]); s2 <- sum(resid(fe)^2) / 188
'   V <- matrix(0, 3, 3); V[2:3, 2:3] <- Vb; V[1, 1] <- s2/200 + t(xbar) %*% Vb %*% xbar   (sqrt: 12.4536918, within_intercept's s.e.)
'   V[1, 2:3] <- V[2:3, 1] <- -Vb %*% xbar; X <- cbind(1, Grunfeld$value, Grunfeld$capital)
'   sqrt(s2 + rowSums((X %*% V) * X))[c(1, 96, 200)]
' A forecast over the first firm alone keeps the actual INV of the other
' 180 observations (F=A, the default), or leaves them NA with F=NA; the
' first firm's forecasts are those above (sum(predict(f)[1:20]) = 12161.8).
' Last a pooled fit with cross-section weights: its forecasts and their
' standard errors sqrt(s^2 + x'Vx), s the weighted S.E. of regression:
'   e <- resid(lm(inv ~ value + capital, Grunfeld)); s2i <- tapply(e^2, Grunfeld$firm, mean)
'   w2 <- mean(e^2) / s2i[as.character(Grunfeld$firm)]; m <- lm(inv ~ value + capital, Grunfeld, weights = w2)
'   V <- vcov(m); fitted(m)[c(1, 96, 200)]; sqrt(rowSums((X %*% V) * X) + summary(m)$sigma^2)[c(1, 96, 200)]
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
output(t) {%tmp}/panel-forecast
equation fe.ls(cx=f) inv c value capital
equation tw.ls(cx=f, per=f) inv c value capital
output off
fe.forecast yf sf
fe.makeresids rf
tw.fit yt
vector vf = @convert(yf)
vector vr = @convert(rf)
vector vt = @convert(yt)
vector vs = @convert(sf)
vector(3) at
at.fill 1, 96, 200
for !i = 1 to 3
  !o = at(!i)
  !f = vf(!o)
  !r = vr(!o)
  !t = vt(!o)
  !e = vs(!o)
  shell echo {!o} {!f} {!r} {!t} {!e}
next
!s = @sum(yf)
!q = @sumsq(rf)
shell echo {!s} {!q}
smpl if firm = 1
fe.forecast ya
fe.forecast(f=na) yn
smpl if firm <> 1
!d = @sum(@abs(ya - inv))
!n = @nas(yn)
smpl if firm = 1
!s1 = @sum(ya)
smpl @all
shell echo {!d} {!n} {!s1}
output(t) {%tmp}/panel-forecast-weighted
equation ew.ls(wgt=cxdiag) inv c value capital
output off
shell rm -f {%tmp}/panel-forecast-weighted*
ew.forecast yw sw
!f1 = yw(1)
!f96 = yw(96)
!f200 = yw(200)
!s1 = sw(1)
!s96 = sw(96)
!s200 = sw(200)
shell echo {!f1} {!f96} {!f200} {!s1} {!s96} {!s200}
