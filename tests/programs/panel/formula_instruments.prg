' tolerance: 1e-6
' TSLS of a formula with firm fixed effects on Grunfeld's panel (plm's data
' set) whose instruments hold a PDL term and the period dummies: the PDL
' variables' lags stay inside each firm (the sample starts in 1939), and
' @SYSPER gives one dummy per year of the sample. Expected values from R 4
' (Rscript formula_instruments_peer.R, beside this file):
'   c1 -88.8942485975654 (20.0643412208364), c2 0.136565177820466
'   (0.0205027507249318), c3 0.302846181688144 (0.0219191647776617),
'   n 160, instrument rank 30, SSR 397029.490577589.
' The list form of the same equation gives the same numbers.
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
output(t) {%tmp}/panel-formula-instruments
equation ef.tsls(cx=f, c=1e-10) inv = c(1) + c(2)*value + c(3)*capital @ value(-1) pdl(capital,4,3) @sysper
output off
vector b = ef.@coefs
vector s = ef.@stderrs
for !i = 1 to 3
  !b = b(!i)
  !s = s(!i)
  shell echo ef {!i} {!b} {!s}
next
!n = ef.@regobs
!r = ef.@ssr
shell echo n {!n} ssr {!r}
output(t) {%tmp}/panel-formula-instruments
equation el.tsls(cx=f) inv c value capital @ value(-1) pdl(capital,4,3) @sysper
output off
vector b = el.@coefs
for !i = 1 to 3
  !b = b(!i)
  shell echo el {!i} {!b}
next
