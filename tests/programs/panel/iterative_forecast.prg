' tolerance: 1e-6
' Forecasts, derivatives and gradients of iterative panel equations on
' Grunfeld's panel (plm's data set), from the stored estimates: FIT of
' INV C VALUE CAPITAL AR(1) with cross-section fixed effects adds
' rho times the firm's own residual of the year before (NA in each firm's
' first year); FORECAST over 1950-1954 restarts the recursion at every
' firm's 1950 from its 1949 residual; the formula
' INV = C(1) + C(2)*VALUE^C(3) + C(4)*CAPITAL is evaluated at its
' estimates plus the firm effects. MAKEDERIVS gives the quasi-differenced
' regressors and the lagged residual (the firm effect removed), MAKEGRADS
' the within-firm contributions -2 e x, which add up to 0 at the
' estimates. The same AR(1) equation written as a formula with its AR
' term in brackets forecasts the same values, and FORECAST(S) leaves the
' AR term out (the firm's fitted value alone). The forecast standard
' errors add to x'Vx (x the AR-filtered regressors and the lagged
' residual) the innovation variance, carried through rho^2 from each
' firm's first forecast year; FIT's are those of one step, and a
' formula's x holds its derivatives. Expected values from R 4: Rscript iterative_forecast_peer.R
' (beside this file; Gauss-Newton on the formulas with firm dummies, then
' the forecasts written from their formulas).
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
output(t) {%tmp}/panel-iterative-forecast
equation ea.ls(cx=f, c=1e-12) inv c value capital ar(1)
output off
ea.fit ya
series za = @nan(ya, -1)
vector va = @convert(za)
!a2 = va(2)
!a96 = va(96)
!a200 = va(200)
!s = @sum(ya)
!n = @nas(ya)
shell echo fit {!a2} {!a96} {!a200} {!s} {!n}
smpl if yr >= 1950
ea.forecast yd sd
smpl @all
vector vd = @convert(yd)
series zs = @nan(sd, -1)
vector vsd = @convert(zs)
!e16 = vsd(16)
!e20 = vsd(20)
!e196 = vsd(196)
!e200 = vsd(200)
shell echo forecast-se {!e16} {!e20} {!e196} {!e200}
ea.fit yh sh
series zs = @nan(sh, -1)
vector vsh = @convert(zs)
!h2 = vsh(2)
!h200 = vsh(200)
shell echo fit-se {!h2} {!h200}
!d16 = vd(16)
!d20 = vd(20)
!d196 = vd(196)
!d200 = vd(200)
smpl if yr >= 1950
!s = @sum(yd)
smpl @all
shell echo forecast {!d16} {!d20} {!d196} {!d200} {!s}
c = 0
output(t) {%tmp}/panel-iterative-forecast
equation ex.ls(cx=f, c=1e-12) inv = c(1) + c(2)*value + c(3)*capital + [ar(1)=c(4)]
output off
smpl if yr >= 1950
ex.forecast yx
ea.forecast(s) ys
!x = @max(@abs(yd - yx)) < 1e-6
smpl @all
ex.fit yg
!g = @max(@abs(ya - yg)) < 1e-6
vector vs = @convert(ys)
!s16 = vs(16)
shell echo formula-ar {!x} {!g} structural {!s16}
ea.makederivs d1 d2 d3 d4
for %d d1 d2 d3 d4
  series z = @nan({%d}, -1)
  vector vz = @convert(z)
  !x2 = vz(2)
  !x200 = vz(200)
  shell echo deriv {%d} {!x2} {!x200}
next
ea.makegrads g1 g2 g3 g4
for %g g1 g2 g3 g4
  series z = @nan({%g}, 0)
  vector vz = @convert(z)
  !x2 = vz(2)
  !s = @abs(@sum({%g})) < 0.01
  shell echo grad {%g} {!x2} {!s}
next
c(1) = 20
c(2) = 1e-6
c(3) = 2.3
c(4) = 0.3
output(t) {%tmp}/panel-iterative-forecast
equation en.ls(cx=f, c=1e-12) inv = c(1) + c(2)*value^c(3) + c(4)*capital
output off
en.fit yn sn
vector vn = @convert(yn)
!n1 = vn(1)
!n96 = vn(96)
!n200 = vn(200)
shell echo formula {!n1} {!n96} {!n200}
vector vsn = @convert(sn)
!n1 = vsn(1)
!n96 = vsn(96)
!n200 = vsn(200)
shell echo formula-se {!n1} {!n96} {!n200}
en.makederivs e1 e2 e3 e4
for %d e1 e2 e3 e4
  vector vz = @convert({%d})
  !x96 = vz(96)
  shell echo deriv {%d} {!x96}
next
