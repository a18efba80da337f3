' tolerance: 1e-9
' Klein's model I (gretl's klein.gdt in klein_data.txt) with add factors:
' ADDASSIGN @ALL gives every equation, identities included, an add factor
' named after its variable with "_A"; ADDINIT(V=N) over 1921-1941 sets them
' so that each equation has no residual at the actuals, and a static solve
' then reproduces the data of klein.gdt (the largest gap of each variable,
' printed as whether it is below 1e-10), as does MAKERESIDS at the actuals.
' A stochastic solve over 1932-1939 makes the mean, the standard deviation
' and the bounds series, and the page of repetitions (200 x 8 rows).
%tmp = @temppath
wfcreate(wf=klein) a 1919 1941
read klein_data.txt cn p wp i k x wg g t
series w = wp + wg
series a = @trend - 12
smpl 1921 1941
output(t) {%tmp}/klein-af
equation eqc.ls cn c p p(-1) w
equation eqi.ls i c p p(-1) k(-1)
equation eqwp.ls wp c x x(-1) a
output off
shell rm -f {%tmp}/klein-af.txt
model klein
klein.append :eqc
klein.append :eqi
klein.append :eqwp
klein.append @identity p = x - t - wp
klein.append @identity w = wp + wg
klein.append @identity x = cn + i + g
klein.append @identity k = k(-1) + i
klein.addassign @all
klein.addinit(v=n) @all
' The add factors at the actuals are the fits' residuals: R 4.2 resid() of
' lm(cn ~ p + p1 + w) and lm(wp ~ x + x1 + a) in 1921 and 1941.
!c1 = @elem(cn_a, "1921")
!c2 = @elem(cn_a, "1941")
!c3 = @elem(wp_a, "1921")
!c4 = @elem(wp_a, "1941")
shell echo {!c1} {!c2} {!c3} {!c4}
klein.solve(d=s, g=n, z=n)
!m = @max(@abs(cn_0 - cn)) + @max(@abs(i_0 - i)) + @max(@abs(wp_0 - wp)) + @max(@abs(k_0 - k))
!ok = !m < 1e-10
shell echo static solve reproduces the actuals: {!ok}
klein.scenario actuals
klein.makeresids
!m = @max(@abs(cn_r)) + @max(@abs(i_r)) + @max(@abs(wp_r)) + @max(@abs(k_r))
!ok = !m < 1e-10
shell echo residuals with add factors: {!ok}
klein.scenario baseline
rndseed 12345
klein.stochastic(r=200, p=reps)
smpl 1932 1939
klein.solve(s=a)
!n = @obs(cn_0m) + @obs(cn_0s) + @obs(cn_0h) + @obs(cn_0l)
shell echo stochastic statistics per series: {!n}
!ok = @max(cn_0l - cn_0h) < 0
shell echo lower bounds below upper bounds: {!ok}
pageselect reps
!n = @obs(repid)
shell echo repetition rows: {!n}
' CONTROL: government spending G such that output X follows X + 1 over
' 1932-1939; solving again reproduces that path. G at 1932 against scipy
' 1.10's brentq on that one period: X(g) of the reduced form with 1931's
' actual values behind it and the residuals of the lstsq fits as add
' factors, brentq(lambda g: X(g) - (X1932 + 1), -100, 100, xtol=1e-14)
' gives 5.173089207979692.
pageselect untitled
smpl 1932 1939
series xt = x + 1
klein.control g x xt
!g = @elem(g, "1932")
shell echo G at 1932: {!g}
klein.solve(d=d, g=n, z=n)
!m = @max(@abs(x_0 - xt))
!ok = !m < 1e-8
shell echo control reproduces the trajectory: {!ok}
