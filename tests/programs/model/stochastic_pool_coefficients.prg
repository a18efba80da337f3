' Coefficient uncertainty of a linked pool: every cross-section's equation
' reads the pool's one coefficient vector, so a repetition draws it once
' for all of them. Two cross-sections hold the same data (the equation of
' stochastic_coefficients.prg, fitted over 2001-2011 and solved at 2012
' with x = 14): their residuals are equal, so are their innovations, and
' with one coefficient draw shared the two solutions agree in every
' repetition of the page REPS. Their variance is the prediction variance
' of the stacked regression, sigma^2 + se.fit^2; R 4.2:
'   x <- c(1.0, 1.5, 2.2, 2.9, 3.1, 4.0, 4.4, 5.1, 5.9, 6.2, 6.8)
'   e <- c(0.3, -0.5, 0.2, 0.6, -0.4, -0.1, 0.5, -0.6, 0.2, -0.3, 0.4)
'   y <- 2 + 0.5*x + e; f <- lm(y ~ x, data.frame(x = c(x, x), y = c(y, y)))
'   p <- predict(f, data.frame(x = 14), se.fit = TRUE)
'   p$fit 9.05229322770009, summary(f)$sigma^2 + p$se.fit^2 0.428683248962939
' (numpy's lstsq on the stacked rows agrees). The checks allow 3 Monte
' Carlo standard errors of 10,000 repetitions (mean: sqrt(v / 10000);
' variance: v sqrt(2 / 10000)).
%tmp = @temppath
wfcreate(wf=pc) a 2001 2012
vector(12) vx
vx.fill 1.0, 1.5, 2.2, 2.9, 3.1, 4.0, 4.4, 5.1, 5.9, 6.2, 6.8, 14.0
vector(12) ve
ve.fill 0.3, -0.5, 0.2, 0.6, -0.4, -0.1, 0.5, -0.6, 0.2, -0.3, 0.4, 0
mtos(vx, xus)
mtos(vx, xkr)
mtos(ve, e)
series yus = 2 + 0.5*xus + e
series ykr = yus
pool p us kr
smpl 2001 2011
output(t) {%tmp}/stochastic-pool-coefficients
p.ls y? c x?
output off
shell rm -f {%tmp}/stochastic-pool-coefficients.txt
p.makemodel(mp)
rndseed 2026
smpl 2012 2012
mp.stochastic(r=10000, c=t, p=reps)
mp.solve(s=s, d=s)
!m = @elem(yus_0m, "2012")
!v = @elem(yus_0s, "2012")^2
!ok = @abs(!m - 9.05229322770009) < 3*@sqrt(0.428683248962939/10000)
shell echo mean with coefficient draws: {!ok}
!ok = @abs(!v - 0.428683248962939) < 3*0.428683248962939*@sqrt(2/10000)
shell echo variance with coefficient draws: {!ok}
pageselect reps
!n = @obs(yus_0)
!gap = @max(@abs(yus_0 - ykr_0))
!ok = !gap < 1e-9
shell echo {!n} repetitions, the cross-sections equal in each: {!ok}
