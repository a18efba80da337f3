' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' Grunfeld's data (plm's: firm, year, inv, value, capital) as a pool of
' ten cross-sections 1..10 on an annual page and as a panel page: the pool
' with cross-section fixed effects prints its output with the effects of
' plm, then for each setting the pool and the panel page are estimated
' alike and the largest relative difference of their coefficients,
' standard errors and statistics is checked below 1e-10 (period SUR over
' 1945-1954, where the ten firms are as many as the years).
' The output's numbers are R's (plm 2.6):
'   library(plm); data(Grunfeld); p <- pdata.frame(Grunfeld, index = c("firm", "year"))
'   f <- lm(inv ~ value + capital + factor(firm), Grunfeld): coefficients,
'   standard errors and statistics as in the panel page's test
'   (tests/programs/panel/effects_grunfeld.prg);
'   the effects: fixef(plm(inv ~ value + capital, p, model = "within"), type = "dmean");
' cross-section SUR, one step, is systemfit's (1.7-3) with one equation per firm:
'   systemfit(eqs, "SUR", data = wide, restrict.regMat = R, methodResidCov = "noDfCor",
'             residCovRestricted = TRUE), R stacking I3 for the ten firms;
' White cross-section without d.f. correction is sandwich's
'   vcovHC(plm(inv ~ value + capital, p, model = "pooling"), method = "arellano",
'          cluster = "time", type = "HC0");
' the random cross-section effects are plm's
'   ranef(plm(inv ~ value + capital, p, model = "random"));
' the redundant fixed effects test is pFtest(within, pooling) (F = 49.17661,
' df 9 and 188), the likelihood ratio 2 (logLik(f) - logLik(lm(inv ~ value + capital)))
' = 242.0427 with its chi-square(9) probability, and the pooled test equation's
' numbers those of lm(inv ~ value + capital, Grunfeld); the Hausman test of
' cross-section random effects equals the panel page's (2.131366 with its
' comparisons, tests/programs/panel/effects_tests.prg, from R), its test
' equation the fixed-effects fit above.
%tmp = @temppath
wfcreate(wf=g, page=pn) u 200
read ../panel/grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
pagecreate(page=pl) a 1935 1954
read grunfeld_pool.txt i1 i2 i3 i4 i5 i6 i7 i8 i9 i10 f1 f2 f3 f4 f5 f6 f7 f8 f9 f10 k1 k2 k3 k4 k5 k6 k7 k8 k9 k10
pool p 1 2 3 4 5 6 7 8 9 10
p.ls(cx=f) i? c f? k?

' The numbers compared, of the estimated object on the current page.
subroutine collect(string %obj, string %into, string %obs)
  vector b = {%obj}.@coefs
  vector s = {%obj}.@stderrs
  vector(16) {%into}
  for !i = 1 to 3
    {%into}(!i) = b(!i)
    {%into}(!i + 3) = s(!i)
  next
  {%into}(7) = {%obj}.@r2
  {%into}(8) = {%obj}.@rbar2
  {%into}(9) = {%obj}.@ssr
  {%into}(10) = {%obj}.@se
  {%into}(11) = {%obj}.@dw
  {%into}(12) = {%obj}.@logl
  {%into}(13) = {%obj}.@f
  if %obs = "total" then
    {%into}(14) = {%obj}.@totalobs
  else
    {%into}(14) = {%obj}.@regobs
  endif
  {%into}(15) = {%obj}.@meandep
  {%into}(16) = {%obj}.@sddep
endsub

subroutine compare(string %opt, string %name, string %inst, string %pinst)
  %o = ""
  if %opt <> "" then
    %o = "(" + %opt + ")"
  endif
  pageselect pn
  if %inst = "" then
    equation e.ls{%o} inv c value capital
  else
    equation e.tsls{%o} inv c value capital @ {%inst}
  endif
  call collect("e", "ve", "regression")
  pageselect pl
  if %inst = "" then
    p.ls{%o} i? c f? k?
  else
    p.tsls{%o} i? c f? k? @inst {%pinst}
  endif
  call collect("p", "vp", "total")
  copy pn\ve pl\ve
  !d = 0
  for !i = 1 to 16
    if ve(!i) <> na then
      !r = @abs(vp(!i) - ve(!i))
      if ve(!i) <> 0 then
        !r = !r / @abs(ve(!i))
      endif
    else
      !r = 0
      if vp(!i) <> na then
        !r = 1
      endif
    endif
    if !r > !d then
      !d = !r
    endif
  next
  %v = "same"
  if !d > 1e-10 then
    %v = "differ " + @str(!d)
  endif
  shell echo {%name} {%v}
endsub

output(t) {%tmp}/pool-grunfeld
call compare("", "pooled", "", "")
call compare("cx=f", "cx-fixed", "", "")
call compare("per=f", "period-fixed", "", "")
call compare("cx=f, per=f", "both-fixed", "", "")
call compare("cx=r", "cx-random-sa", "", "")
call compare("cx=r, rancalc=wh", "cx-random-wh", "", "")
call compare("cx=r, rancalc=wk", "cx-random-wk", "", "")
call compare("per=r", "period-random", "", "")
call compare("cx=r, per=r", "both-random", "", "")
call compare("cx=r, per=f", "cx-random-period-fixed", "", "")
call compare("wgt=cxdiag", "cx-weights", "", "")
call compare("wgt=cxdiag, iter=sim", "cx-weights-iterated", "", "")
call compare("wgt=cxsur", "cx-sur", "", "")
call compare("cov=cxwhite", "white-cx", "", "")
call compare("cov=perwhite", "white-period", "", "")
call compare("cov=stackedwhite", "white-stacked", "", "")
call compare("cov=cxsur", "pcse-cx-sur", "", "")
call compare("cov=cxwhite, nodf", "white-cx-nodf", "", "")
call compare("cov=persur", "pcse-period-sur", "", "")
call compare("cov=persur, nodf", "pcse-period-sur-nodf", "", "")
call compare("cov=cxsur, nodf", "pcse-cx-sur-nodf", "", "")
pageselect pn
smpl 1945 1954
pageselect pl
smpl 1945 1954
call compare("wgt=persur", "period-sur-ten-years", "", "")
pageselect pn
smpl @all
pageselect pl
smpl @all
call compare("cx=f", "tsls-cx-fixed", "value(-1) capital", "f?(-1) k?")
output off
shell rm -f {%tmp}/pool-grunfeld*

' Cross-section SUR and White cross-section standard errors without
' d.f. correction against their peers.
subroutine printcoefs(string %what)
  vector b = p.@coefs
  vector s = p.@stderrs
  for !i = 1 to 3
    !b = b(!i)
    !s = s(!i)
    shell echo {%what} {!i} {!b} {!s}
  next
endsub
output(t) {%tmp}/pool-grunfeld
p.ls(wgt=cxsur) i? c f? k?
call printcoefs("cxsur")
p.ls(cov=cxwhite, nodf) i? c f? k?
call printcoefs("cxwhite")
p.ls(cx=f) i? c f? k?
output off
shell rm -f {%tmp}/pool-grunfeld*
p.fixedtest
pool pr 1 2 3 4 5 6 7 8 9 10
output(t) {%tmp}/pool-grunfeld
pr.ls(cx=r) i? c f? k?
output off
shell rm -f {%tmp}/pool-grunfeld*
vector ef = pr.@effects
for !i = 1 to 10
  ' Ten decimals: the last digits of a double differ between BLAS builds.
  %v = @str(ef(!i), "f.10")
  shell echo random effect {!i} {%v}
next
pr.ranhaus
