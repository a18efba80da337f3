' Coefficient uncertainty: a model made from an equation fitted over
' 2001-2011 and solved stochastically at 2012, where x lies far outside the
' fit's data. With C=T each repetition draws the coefficients as well as
' the innovation, so the variance of y at 2012 is the prediction variance
' sigma^2 + se.fit^2; without it, sigma^2 alone (the innovation scaled to
' the equation's standard error). Expected values: R 4.2, f <- lm(y ~ x);
' p <- predict(f, data.frame(x = 14), se.fit = TRUE): p$fit
' 9.05229322770009, summary(f)$sigma^2 0.200175949346951 and sigma^2 +
' p$se.fit^2 0.752453492792913. Each check allows 3 Monte Carlo standard
' errors of 10,000 repetitions (mean: sqrt(v / 10000); variance: v sqrt(2 /
' 10000)).
%tmp = @temppath
wfcreate(wf=cu) a 2001 2012
vector(12) vx
vx.fill 1.0, 1.5, 2.2, 2.9, 3.1, 4.0, 4.4, 5.1, 5.9, 6.2, 6.8, 14.0
vector(12) ve
ve.fill 0.3, -0.5, 0.2, 0.6, -0.4, -0.1, 0.5, -0.6, 0.2, -0.3, 0.4, 0
mtos(vx, x)
mtos(ve, e)
series y = 2 + 0.5*x + e
smpl 2001 2011
output(t) {%tmp}/stochastic-coefficients
equation eq1.ls y c x
output off
shell rm -f {%tmp}/stochastic-coefficients.txt
eq1.makemodel(m1)
rndseed 2026
smpl 2012 2012
m1.stochastic(r=10000, c=t)
m1.solve(s=s, d=s)
!m = @elem(y_0m, "2012")
!v = @elem(y_0s, "2012")^2
!ok = @abs(!m - 9.05229322770009) < 3*@sqrt(0.752453492792913/10000)
shell echo mean with coefficient draws: {!ok}
!ok = @abs(!v - 0.752453492792913) < 3*0.752453492792913*@sqrt(2/10000)
shell echo variance with coefficient draws: {!ok}
m1.stochastic(r=10000, c=f)
m1.solve(s=s, d=s)
!v = @elem(y_0s, "2012")^2
!ok = @abs(!v - 0.200175949346951) < 3*0.200175949346951*@sqrt(2/10000)
shell echo variance without coefficient draws: {!ok}
' A model linking M1 copies its equation with the coefficients' covariance:
' its prediction variance is the same.
model m2
m2.append :m1
m2.stochastic(r=10000, c=t)
m2.solve(s=s, d=s)
!v = @elem(y_0s, "2012")^2
!ok = @abs(!v - 0.752453492792913) < 3*0.752453492792913*@sqrt(2/10000)
shell echo variance through a linked model: {!ok}
