' tolerance: 1e-8
' Two-stage least squares with cross-section random effects on Grunfeld's
' panel: the component variances from the instrumental within and between
' fits (Swamy-Arora) or the pooled one (Wallace-Hussain), each the exact
' expectation of its quadratic form, then the fit on quasi-demeaned data
' with the instruments transformed like the regressors. Expected values
' from R, the formulas written out in tests/estimation/panel/panel_random_iv.R:
'   Rscript -e "M <- 'SA'; source('panel_random_iv.R')" and M <- 'WH'
' (plm 2.6, plm(inv ~ value | capital + I(capital^2), model = "random",
' inst.method = "bvk", random.dfcor = 3) has the same within quadratic
' form: its sigma2 idios 27831.15 = 27255.06 * 192.995 / 189.)
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
output(t) {%tmp}/panel-random-iv
equation sa.tsls(cx=r) inv c value @ capital capital^2
equation wh.tsls(cx=r, rancalc=wh) inv c value @ capital capital^2
output off
for %e sa wh
  vector b = {%e}.@coefs
  vector s = {%e}.@stderrs
  !b1 = b(1)
  !b2 = b(2)
  !s1 = s(1)
  !s2 = s(2)
  !r = {%e}.@ssr
  shell echo {%e} {!b1} {!b2} {!s1} {!s2} {!r}
next
