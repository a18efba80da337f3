' tolerance: 1e-6
' AR terms with instruments on Grunfeld's panel (plm's data set): TSLS
' with cross-section fixed effects adds the dependent variable and the
' regressors lagged by the AR lag to the instruments (C, CAPITAL, INV(-1),
' VALUE(-1)), and estimates the AR-filtered equation by Gauss-Newton on
' its instrumental solve. Expected values from R 4: Rscript
' ar_instruments_peer.R (beside this file).
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
output(t) {%tmp}/panel-ar-instruments
equation et.tsls(cx=f, c=1e-12) inv c value ar(1) @ capital
output off
vector b = et.@coefs
vector s = et.@stderrs
for !i = 1 to 3
  !b = b(!i)
  !s = s(!i)
  shell echo {!i} {!b} {!s}
next
!ssr = et.@ssr
vector fx = et.@effects
!e1 = fx(1)
!e10 = fx(10)
shell echo ssr {!ssr} effects {!e1} {!e10}
