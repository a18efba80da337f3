' tolerance: 1e-9
' FORECAST and FIT of equations with ARMA error terms, 20 observations past
' the estimation sample. Expected values from R 4 on the same data:
'   t <- 1:200; x <- sin(0.7*t) + 0.1*((t*17) %% 7)
'   e <- (((t*7919) %% 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
'   u <- numeric(200); for (i in 3:200) u[i] <- 0.5*u[i-1] + 0.2*u[i-2] + e[i]
'   y <- 1 + 0.8*x + u
' with the estimates of LS Y C X AR(1) AR(2) and its S.E. as ostrel gives them,
'   b <- c(1.04489629527199, 0.738319666025895, 0.409560035530131, -0.105301604169144)
'   s <- 0.348650545849868
'   fx <- arima(y[1:180], order=c(2,0,0), xreg=x[1:180], method="CSS",
'               fixed=c(b[3], b[4], b[1], b[2]), transform.pars=FALSE)
'   predict(fx, n.ahead=20, newxreg=x[181:200])$pred[c(1, 2, 20)]
'     1.6766911990040709 1.7298511490034092 2.1377863462959028
'   S.E. without coefficient uncertainty:
'   (s*sqrt(cumsum(c(1, ARMAtoMA(ar=b[3:4], lag.max=19)^2))))[c(1, 2, 20)]
'     0.34865054584986799 0.37675872677144639 0.37746958197654301
'   FIT, one step ahead on the actual residuals r <- y - b[1] - b[2]*x:
'   (b[1] + b[2]*x + b[3]*c(NA, r[1:199]) + b[4]*c(NA, NA, r[1:198]))[c(181, 200)]
'     1.6766911990040709 1.9896891242004668
'   FIT's S.E. with coefficient uncertainty, the delta method on the
'   coefficient covariance V (eq1.@coefcov) at 181 and 200:
'   f <- function(b, t) b[1] + b[2]*x[t] + b[3]*(y[t-1] - b[1] - b[2]*x[t-1]) +
'                       b[4]*(y[t-2] - b[1] - b[2]*x[t-2])
'   g <- numDeriv::grad(function(p) f(p, t), b); sqrt(s^2 + t(g) %*% V %*% g)
'     0.35617491846443744 0.35342362769405911
'   Structural forecast (option S): b[1] + b[2]*x[181] = 1.9755646130378017
' The MA(1) equation's first forecast is C + theta times its last residual,
' the next ones C; its FIT over the estimation sample is the dependent
' variable less the residuals (both differences print 0).
%tmp = @temppath
wfcreate u 200
series t = @trend + 1
series x = sin(0.7*t) + 0.1*@mod(t*17, 7)
series e = (@mod(t*7919, 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
series u = 0
smpl 3 200
u = 0.5*u(-1) + 0.2*u(-2) + e
smpl @all
series y = 1 + 0.8*x + u
series y2 = 1 + e + 0.5*e(-1)
smpl 1 180
output(t) {%tmp}/forecast-arma
equation eq1.ls y c x ar(1) ar(2)
equation eq2.ls y2 c ma(1)
output off
eq2.makeresid r2
eq2.fit(f=na) f2in
series gap = f2in - (y2 - r2)
!g = @round(1e9*@max(@abs(gap)))
smpl 181 200
eq1.forecast(n) yf yse
eq1.fit yfit ysefit
eq1.forecast(s) ys
eq2.forecast f2
smpl @all
vector v = @convert(yf)
!a = v(181)
!b = v(182)
!c = v(200)
shell echo {!a} {!b} {!c}
vector v = @convert(yse)
!a = v(181)
!b = v(182)
!c = v(200)
shell echo {!a} {!b} {!c}
vector v = @convert(yfit)
!a = v(181)
!b = v(200)
shell echo {!a} {!b}
vector v = @convert(ysefit)
!a = v(181)
!b = v(200)
shell echo {!a} {!b}
vector v = @convert(ys)
!a = v(181)
shell echo {!a}
vector c2 = eq2.@coefs
vector v = @convert(f2)
vector r = @convert(r2)
!d1 = @round(1e9*(v(181) - (c2(1) + c2(2)*r(180))))
!d2 = @round(1e9*(v(182) - c2(1)))
shell echo {!g} {!d1} {!d2}
