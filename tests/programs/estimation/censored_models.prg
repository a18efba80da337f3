' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 2e-6
' Censored regression on the 50 observations of
' tests/estimation/equation/limited_dependent/censored_data.h (d below, written by
' tests/estimation/equation/limited_dependent/censored_reference.R): TOBIT censored at zero,
' CENSORED between 0 and 2 (the algorithm stays Marquardt's: R=2 is a
' limit, not the option R), the category view, the three residuals and the
' forecasts of the expectation and the index; then ordinary residuals of
' indicator limits, error 615. Expected numbers:
'   coefficients, SCALE: and log likelihood: AER::tobit(y ~ x1 + x2,
'     left=0) and tobit(y2 ~ x1 + x2, left=0, right=2); standard errors
'     sqrt(diag(solve(-numDeriv::hessian(ll, est)))) of the likelihood in
'     (b, sigma); z = b/se, 2*pnorm(-abs(z))
'   E[y] = L*pnorm(zL) + R*(1-pnorm(zR)) + xb*(pnorm(zR)-pnorm(zL)) +
'     s*(dnorm(zL)-dnorm(zR)); e = y - E[y]; sqrt(sum(e^2)/(50-4)),
'     sum(e^2); mean(y), sd(y); (2k-2L)/50, (k*log(50)-2L)/50,
'     (2k*log(log(50))-2L)/50, L/50 with k = 4
'   the category view: aggregate(cbind(y2, x1, x2) ~ cat3, d, mean) and sd
'   rg(1), rs(1): numDeriv::grad of row 1's log likelihood in xb and
'     e/sqrt(integrate() variance); yf = y - e at rows 1 and 6; yi(1) =
'     x'b of row 1
wfcreate(wf=cens) u 50
vector(50) v
v.fill(o=1) 0.165, -1.02, -1.291, -0.282, 0.02, 0.787, 0.885, 0.951, -0.199, -0.861, -1.198, -0.573, 0.088, -0.366, -1.092, -0.287, -1.375, -1.111, -2.524, 0.282, -1.52, 0.973, -0.782, -1.169, 0.675, 0.073, 0.777, 0.987, -1.644, -1.177, 0.549, -0.314, -0.523, 0.265, -0.236, -0.857, -0.034, 0.764, 1.385, -0.02, 0.265, -0.415, -0.565, -1.241, 1.727, 0.903, -0.472, 0.38, -1.038, 1.509
series x1
mtos(v, x1)
vector(50) v
v.fill(o=1) 0.044, 0.862, 1.141, 0.619, 0.414, 0.683, 1.851, 1.231, 0.923, 1.509, 1.574, 0.024, 1.799, 1.937, 0.806, 1.509, 0.285, 1.564, 0.194, 1.953, 0.761, 1.977, 0.984, 0.713, 1.272, 1.674, 1.145, 1.659, 1.448, 0.989, 0.023, 0.765, 0.537, 1.137, 1.258, 0.321, 0.687, 1.004, 1.336, 0.434, 1.746, 1.481, 1.197, 0.233, 0.548, 0.083, 0.859, 1.972, 1.736, 0.106
series x2
mtos(v, x2)
vector(50) v
v.fill(o=1) 0, 0, 0, 0, 1.654, 2.746, 0, 0.569, 0.697, 0, 0.267, 0.176, 0, 0, 0, 0, 0, 0, 0, 0.882, 0, 1.243, 0, 0, 1.072, 0, 0.722, 2.607, 0, 0, 1.304, 1.062, 0, 0.823, 0.026, 0.43, 0, 2.649, 2.207, 1.092, 0.161, 0.703, 1.663, 0.59, 3.202, 0.695, 0, 0.477, 0, 2.432
series y
mtos(v, y)
vector(50) v
v.fill(o=1) 0, 0, 0, 0, 1.654, 2, 0, 0.569, 0.697, 0, 0.267, 0.176, 0, 0, 0, 0, 0, 0, 0, 0.882, 0, 1.243, 0, 0, 1.072, 0, 0.722, 2, 0, 0, 1.304, 1.062, 0, 0.823, 0.026, 0.43, 0, 2, 2, 1.092, 0.161, 0.703, 1.663, 0.59, 2, 0.695, 0, 0.477, 0, 2
series y2
mtos(v, y2)
vector(50) v
v.fill(o=1) 0.01, 0.26, 0.34, 0.19, 0.12, 0.2, 0.56, 0.37, 0.28, 0.45, 0.47, 0.01, 0.54, 0.58, 0.24, 0.45, 0.09, 0.47, 0.06, 0.59, 0.23, 0.59, 0.3, 0.21, 0.38, 0.5, 0.34, 0.5, 0.43, 0.3, 0.01, 0.23, 0.16, 0.34, 0.38, 0.1, 0.21, 0.3, 0.4, 0.13, 0.52, 0.44, 0.36, 0.07, 0.16, 0.02, 0.26, 0.59, 0.52, 0.03
series lim
mtos(v, lim)
vector(50) v
v.fill(o=1) 0.01, 0.26, 0.34, 0.19, 1.654, 2.746, 0.56, 0.569, 0.697, 0.45, 0.47, 0.176, 0.54, 0.58, 0.24, 0.45, 0.09, 0.47, 0.06, 0.882, 0.23, 1.243, 0.3, 0.21, 1.072, 0.5, 0.722, 2.607, 0.43, 0.3, 1.304, 1.062, 0.16, 0.823, 0.38, 0.43, 0.21, 2.649, 2.207, 1.092, 0.52, 0.703, 1.663, 0.59, 3.202, 0.695, 0.26, 0.59, 0.52, 2.432
series yl
mtos(v, yl)
equation eq1.tobit y c x1 x2
equation eq2.censored(l=0, r=2) y2 c x1 x2
freeze(tc) eq2.means
show tc
eq1.makeresids(g) rg
eq1.makeresids(s) rs
eq1.forecast yf
eq1.forecast(i) yi
!g = rg(1)
!s = rs(1)
!f1 = yf(1)
!f6 = yf(6)
!i = yi(1)
shell echo {!g} {!s} {!f1} {!f6} {!i}
series dl = y = 0
equation eq3.censored(l=dl, i) y c x1 x2
eq3.makeresids ro
