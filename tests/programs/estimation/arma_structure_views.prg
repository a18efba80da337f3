' mask: =+\nDependent Variable[\s\S]*?Prob\(F-statistic\)[^\n]*\n=+\n
' tolerance: 1e-6
' The ARMA structure view of LS(Z) Y C X AR(1) MA(1) as tables: the roots,
' and the correlogram; then an unknown option, which stops the program. Expected
' numbers from R (y, x the two columns below):
'   f <- arima(y, order=c(1,0,1), xreg=cbind(1,x), include.mean=FALSE,
'     method="CSS", optim.method="BFGS", optim.control=list(reltol=1e-16,
'     maxit=10000, ndeps=rep(1e-6,4))); b <- coef(f)
'   roots: 1/polyroot(c(1,-b[1])), 1/polyroot(c(1,b[2]))
'   model: ARMAacf(b[1], b[2], 4) and ARMAacf(b[1], b[2], 4, pacf=TRUE)
'   actual: u <- (y - b[3] - b[4]*x)[2:40]; acf(u, 4, plot=FALSE),
'     pacf(u, 4, plot=FALSE)
' The estimation output is masked but for its inverted roots.
wfcreate(wf=ar) u 40
vector(40) yv
yv.fill 8.013, 1.989, 7.617, 6.019, 7.219, 9.518, 7.306, 7.593, 7.211, 7.889, 13.726, 7.665, 6.791, 4.869, 5.529, 5.762, 4.168, 6.519, 3.247, 4.08, 4.349, 6.625, 7.229, 4.799, 4.38, 4.69, 6.869, 4.798, 4.179, 5.488, 8.07, 3.834, 6.975, 4.958, 4.824, 6.058, 4.744, 7.446, 5.047, 6.36
vector(40) xv
xv.fill 8.582, 0.394, 6.208, 3.649, 5.222, 8.212, 4.357, 5.91, 3.731, 5.603, 9.666, 8.275, 5.552, 3.782, 5.576, 5.335, 3.127, 7.181, 4.838, 5.182, 5.157, 4.943, 4.788, 4.575, 3.672, 4.925, 6.903, 3.934, 5.497, 5.159, 8.092, 4.358, 7.113, 1.337, 3.653, 5.377, 4.892, 4.209, 3.055, 5.04
series y
series x
mtos(yv, y)
mtos(xv, x)
equation e1.ls(z, c=1e-10) y c x ar(1) ma(1)
e1.arma(type=roots, t)
e1.arma(type=acf, t, hrz=4)
e1.arma(t, type=fit)
