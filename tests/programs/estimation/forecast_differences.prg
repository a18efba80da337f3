' tolerance: 1e-9
' Dynamic standard errors of equations in D(Y), without coefficient
' uncertainty: D(Y) C is a random walk with drift, D(Y) C AR(1) an
' ARIMA(1,1,0) with drift; option D forecasts D(Y) itself. Expected values
' from R 4 on the same data:
'   t <- 1:200; e <- (((t*7919) %% 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
'   u <- numeric(200); for (i in 2:200) u[i] <- 0.5*u[i-1] + e[i]
'   y <- cumsum(0.2 + u)
' with the estimates as ostrel gives them: s1 <- 0.386831261399178 (D(Y) C),
' and for D(Y) C AR(1) s2 <- 0.366416876258632, c <- 0.214571531707829,
' p <- 0.329094538362521:
'   s1*sqrt(c(1, 20))                                   0.386831261399178 1.729961992621105
'   (s2*sqrt(cumsum(c(1, ARMAtoMA(ar=c(1+p, -p), lag.max=19)^2))))[c(1, 2, 20)]
'                                     0.366416876258632 0.609452973427385 2.389405043137038
'   D(Y) itself: (s2*sqrt(cumsum(c(1, ARMAtoMA(ar=p, lag.max=19)^2))))[c(1, 20)]
'                                     0.366416876258632 0.388031397273869
'   the level: predict(arima(y[1:180], order=c(1,1,0), xreg=1:180, method="CSS",
'     fixed=c(p, c), transform.pars=FALSE), n.ahead=20, newxreg=181:200)$pred[c(1, 20)]
'                                     39.5597980888871 43.5259258657576
%tmp = @temppath
wfcreate u 200
series t = @trend + 1
series e = (@mod(t*7919, 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
series u = 0
smpl 2 200
u = 0.5*u(-1) + e
smpl @all
series y = @cumsum(0.2 + u)
smpl 1 180
output(t) {%tmp}/forecast-differences
equation eq1.ls d(y) c
equation eq2.ls d(y) c ar(1)
output off
smpl 181 200
eq1.forecast(n) f1 s1
eq2.forecast(n) f2 s2
eq2.forecast(n,d) f3 s3
smpl @all
vector v = @convert(s1)
!a = v(181)
!b = v(200)
shell echo {!a} {!b}
vector v = @convert(s2)
!a = v(181)
!b = v(182)
!d = v(200)
shell echo {!a} {!b} {!d}
vector v = @convert(s3)
!a = v(181)
!b = v(200)
shell echo {!a} {!b}
vector v = @convert(f2)
!a = v(181)
!b = v(200)
shell echo {!a} {!b}
