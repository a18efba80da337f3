' tolerance: 1e-9
' Equations with ARMA error terms in a model. y = 1 + 2x + u with u AR(1)
' (0.6) and w = 1 + 2x + v with v ARMA(1,1) (0.6, 0.4), both built on 200
' deterministic observations and solved over the last ten. Expected values:
' R 4.2, with t <- 0:199, x <- sin(0.7*t), e <- 0.8*sin(2.1*t) +
' 0.5*cos(0.37*t*t), u and v built by the same recursions, h <- 1:190:
'   fy <- arima(y[h], order=c(1,0,0), xreg=x[h], fixed=c(0.6, 1, 2), transform.pars=FALSE)
'   fw <- arima(w[h], order=c(1,0,1), xreg=x[h], fixed=c(0.6, 0.4, 1, 2), transform.pars=FALSE)
'   predict(fy, n.ahead=10, newxreg=x[191:200])$pred (and fw): the dynamic solve;
'   fya, fwa the same fits over all 200 observations: (y - residuals(fya))[191:200]
'   (and w, fwa), the one-step predictions: the static solve; each printed
'   with sprintf("%.15g").
' The stochastic solve shocks the AR(1) equation with its innovations over
' 1801-1990, s2 = mean(residuals(fy)[2:190]^2) = 0.506327514451069, filtered
' through the AR term: the h-step variance is s2 * cumsum(0.36^(0:9)), each
' checked within 3 Monte Carlo standard errors of 10,000 repetitions.
%tmp = @temppath
wfcreate(wf=arma) a 1801 2000
series t = @trend
series x = @sin(0.7*t)
series e = 0.8*@sin(2.1*t) + 0.5*@cos(0.37*t*t)
series u = 0
series v = 0
smpl 1802 2000
u = 0.6*u(-1) + e
v = 0.6*v(-1) + e + 0.4*e(-1)
smpl @all
series y = 1 + 2*x + u
series w = 1 + 2*x + v
model m1
m1.append y = 1 + 2*x + [AR(1)=0.6]
m1.append w = 1 + 2*x + [AR(1)=0.6, MA(1)=0.4]
smpl 1991 2000
m1.solve(d=d, g=n, z=n)
group sol y_0 w_0
stom(sol, md)
m1.solve(d=s, g=n, z=n)
stom(sol, ms)
for !r = 1 to 10
  !c1 = md(!r,1)
  !c2 = md(!r,2)
  !c3 = ms(!r,1)
  !c4 = ms(!r,2)
  shell echo {!c1} {!c2} {!c3} {!c4}
next
' The structural solve leaves the ARMA terms out: 1 + 2x.
m1.solve(d=d, s, g=n, z=n)
!ok = @abs(@elem(y_0, "1995") - (1 + 2*@elem(x, "1995"))) < 1e-12
shell echo structural: {!ok}
' The stochastic solve: mean and variance of the ARMA-filtered draws.
m1.stochastic(r=10000)
rndseed 2027
m1.solve(s=s, d=d, struct=f)
vector(10) vv
vv.fill 0.506327514451069, 0.688605419653454, 0.754225465526313, 0.777848682040542, 0.786353039985664, 0.789414608845908, 0.790516773635596, 0.790913552959884, 0.791056393516627, 0.791107816117055
stom(y_0m, mm)
stom(y_0s, mv)
!bad = 0
for !h = 1 to 10
  !v = vv(!h)
  if @abs(mm(!h) - md(!h,1)) > 3*@sqrt(!v/10000) then
    !bad = !bad + 1
  endif
  if @abs(mv(!h)^2 - !v) > 3*!v*@sqrt(2/10000) then
    !bad = !bad + 1
  endif
next
shell echo stochastic horizons outside 3 s.e.: {!bad}
' An estimated equation with AR and MA terms links with its bracket, and
' UNLINK writes the estimates into it: the solution stays the same.
smpl 1802 1990
output(t) {%tmp}/arma-terms-estimates
equation eq1.ls y c x ar(1) ma(1)
output off
shell rm -f {%tmp}/arma-terms-estimates.txt
eq1.makemodel(m2)
smpl 1991 2000
m2.solve(d=d, g=n, z=n)
series linked = y_0
m2.unlink @all
m2.solve(d=d, g=n, z=n)
!ok = @max(@abs(y_0 - linked)) < 1e-12 and @elem(linked, "1991") <> 1 + 2*@elem(x, "1991")
shell echo unlinked with its bracket: {!ok}
