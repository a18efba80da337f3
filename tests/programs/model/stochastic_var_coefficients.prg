' Coefficient uncertainty of a linked VAR: each equation reads its own row
' of the VAR's coefficients and draws it from that equation's coefficient
' covariance. A VAR(1) of two series with a constant, fitted over
' 2002-2011 and solved statically at 2012: the variance of each variable
' is the prediction variance of its equation, sigma^2 + se.fit^2, and
' without coefficient draws sigma^2 alone. R 4.2:
'   y1 <- c(1.0, 1.4, 0.9, 1.8, 1.5, 2.3, 1.7, 2.6, 2.0, 2.9, 2.4)
'   y2 <- c(0.5, 0.2, 0.9, 0.4, 1.1, 0.6, 1.3, 0.8, 1.6, 1.0, 1.7)
'   a <- y1[1:10]; b <- y2[1:10]; f1 <- lm(y1[2:11] ~ a + b); f2 <- lm(y2[2:11] ~ a + b)
'   p <- predict(f1, data.frame(a = 2.4, b = 1.7), se.fit = TRUE)
'   y1: p$fit 3.19410286452809, summary(f1)$sigma^2 0.00857411411022178,
'       sigma^2 + p$se.fit^2 0.013478129161322
'   y2: p$fit 1.23598398188007, sigma^2 0.0145667633802541,
'       sigma^2 + se.fit^2 0.0228983094670292
' Each check allows 3 Monte Carlo standard errors of 10,000 repetitions
' (mean: sqrt(v / 10000); variance: v sqrt(2 / 10000)).
%tmp = @temppath
wfcreate(wf=vc) a 2001 2012
vector(12) v1
v1.fill 1.0, 1.4, 0.9, 1.8, 1.5, 2.3, 1.7, 2.6, 2.0, 2.9, 2.4, 0
vector(12) v2
v2.fill 0.5, 0.2, 0.9, 0.4, 1.1, 0.6, 1.3, 0.8, 1.6, 1.0, 1.7, 0
mtos(v1, y1)
mtos(v2, y2)
smpl 2002 2011
output(t) {%tmp}/stochastic-var-coefficients
var v.ls 1 1 y1 y2
output off
shell rm -f {%tmp}/stochastic-var-coefficients.txt
v.makemodel(mv)
rndseed 2026
smpl 2012 2012
mv.stochastic(r=10000, c=t)
mv.solve(s=s, d=s)
!v = 0.013478129161322
!ok = @abs(@elem(y1_0m, "2012") - 3.19410286452809) < 3*@sqrt(!v/10000) and @abs(@elem(y1_0s, "2012")^2 - !v) < 3*!v*@sqrt(2/10000)
!v = 0.0228983094670292
!ok = !ok and @abs(@elem(y2_0m, "2012") - 1.23598398188007) < 3*@sqrt(!v/10000) and @abs(@elem(y2_0s, "2012")^2 - !v) < 3*!v*@sqrt(2/10000)
shell echo prediction variances with coefficient draws: {!ok}
mv.stochastic(r=10000, c=f)
mv.solve(s=s, d=s)
!v = 0.00857411411022178
!ok = @abs(@elem(y1_0s, "2012")^2 - !v) < 3*!v*@sqrt(2/10000)
!v = 0.0145667633802541
!ok = !ok and @abs(@elem(y2_0s, "2012")^2 - !v) < 3*!v*@sqrt(2/10000)
shell echo innovation variances without them: {!ok}
