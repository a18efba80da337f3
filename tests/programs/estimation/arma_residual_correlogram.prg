' mask: =+\nDependent Variable[\s\S]*?Inverted MA Roots[^\n]*\n=+\n
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-5
' CORREL(6) of an equation with AR(1) and MA(1) terms: the correlogram of
' its innovations, whose Q-statistics have two degrees of freedom fewer, so
' the first two lags show no probability. Expected numbers from R (y and x
' the columns below):
'   f <- arima(y, order=c(1,0,1), xreg=cbind(1,x), include.mean=FALSE,
'     method="CSS", optim.method="BFGS", optim.control=list(reltol=1e-16,
'     maxit=10000, ndeps=rep(1e-6,4)))
'   e <- residuals(f)[2:40]; acf(e, 6, plot=FALSE); pacf(e, 6, plot=FALSE)
'   Box.test(e, lag=k, type="Ljung-Box", fitdf=2) for k = 3..6 (fitdf=0
'   for k = 1, 2)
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
freeze(cg) e1.correl(6)
show cg
