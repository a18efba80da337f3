' Coefficient uncertainty of a linked system: its equations read the
' system's one coefficient vector and draw it from the system's
' coefficient covariance, and their innovations are scaled to each
' equation's S.E. of regression. Two equations fitted by LS over 2001-2011
' and solved statically at 2012 (x = 14): the variance of each variable is
' its equation's prediction variance, sigma^2 + se.fit^2, and without
' coefficient draws sigma^2 alone. R 4.2, equation by equation:
'   x <- c(1.0, 1.5, 2.2, 2.9, 3.1, 4.0, 4.4, 5.1, 5.9, 6.2, 6.8)
'   e <- c(0.3, -0.5, 0.2, 0.6, -0.4, -0.1, 0.5, -0.6, 0.2, -0.3, 0.4)
'   u <- c(-0.2, 0.1, 0.4, -0.5, 0.3, 0.2, -0.1, -0.4, 0.5, 0.1, -0.3)
'   f <- lm(2 + 0.5*x + e ~ x); g <- lm(1 - 0.3*x + u ~ x)
'   predict(f, data.frame(x = 14), se.fit = TRUE), and the same for g:
'   y1: fit 9.052293227700092, sigma^2 0.200175949346951, sigma^2 + se.fit^2 0.752453492792913
'   y2: fit -3.252257433303106, sigma^2 0.123075587160682, sigma^2 + se.fit^2 0.462636274431160
' Each check allows 3 Monte Carlo standard errors of 20,000 repetitions
' (mean: sqrt(v / 20000); variance: v sqrt(2 / 20000)).
%tmp = @temppath
wfcreate(wf=sc) a 2001 2012
vector(12) vx
vx.fill 1.0, 1.5, 2.2, 2.9, 3.1, 4.0, 4.4, 5.1, 5.9, 6.2, 6.8, 14.0
vector(12) ve
ve.fill 0.3, -0.5, 0.2, 0.6, -0.4, -0.1, 0.5, -0.6, 0.2, -0.3, 0.4, 0
vector(12) vu
vu.fill -0.2, 0.1, 0.4, -0.5, 0.3, 0.2, -0.1, -0.4, 0.5, 0.1, -0.3, 0
mtos(vx, x)
mtos(ve, e)
mtos(vu, u)
series y1 = 2 + 0.5*x + e
series y2 = 1 - 0.3*x + u
smpl 2001 2011
system s
s.append y1 = c(1) + c(2)*x
s.append y2 = c(3) + c(4)*x
output(t) {%tmp}/stochastic-system-coefficients
s.ls
output off
shell rm -f {%tmp}/stochastic-system-coefficients.txt
s.makemodel(ms)
rndseed 2026
smpl 2012 2012
ms.stochastic(r=20000, c=t)
ms.solve(s=s, d=s)
!v = 0.752453492792913
!ok = @abs(@elem(y1_0m, "2012") - 9.052293227700092) < 3*@sqrt(!v/20000) and @abs(@elem(y1_0s, "2012")^2 - !v) < 3*!v*@sqrt(2/20000)
!v = 0.462636274431160
!ok = !ok and @abs(@elem(y2_0m, "2012") + 3.252257433303106) < 3*@sqrt(!v/20000) and @abs(@elem(y2_0s, "2012")^2 - !v) < 3*!v*@sqrt(2/20000)
shell echo prediction variances with coefficient draws: {!ok}
ms.stochastic(r=20000, c=f)
ms.solve(s=s, d=s)
!v = 0.200175949346951
!ok = @abs(@elem(y1_0s, "2012")^2 - !v) < 3*!v*@sqrt(2/20000)
!v = 0.123075587160682
!ok = !ok and @abs(@elem(y2_0s, "2012")^2 - !v) < 3*!v*@sqrt(2/20000)
shell echo innovation variances without them: {!ok}
