' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' An AR(1) and a SAR(3) term with cross-section fixed effects on Grunfeld's
' panel (plm's data set): the AR polynomial is the product
' (1 - r L)(1 - s L^3), so the innovations read the residuals four years
' back inside each firm and the sample starts in 1939. The representations
' write both terms in the bracket, the static fit adds the filtered lags of
' the actual residuals, and its standard error sqrt(x'Vx + s^2) differentiates
' the product of both terms. Expected values from R 4, Gauss-Newton on the
' expanded quasi-differenced equation with firm intercepts
' (Rscript sar_terms_peer.R, beside this file).
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
output(t) {%tmp}/panel-sar-terms
equation es.ls(cx=f, c=1e-10) inv c value capital ar(1) sar(3)
output off
shell rm -f {%tmp}/panel-sar-terms*
vector b = es.@coefs
vector s = es.@stderrs
for !i = 1 to 5
  !b = b(!i)
  !s = s(!i)
  shell echo es {!i} {!b} {!s}
next
!ssr = es.@ssr
!se = es.@se
shell echo es ssr {!ssr} {!se}
vector fx = es.@effects
!e1 = fx(1)
!e10 = fx(10)
shell echo es effects {!e1} {!e10}
es.representations
es.fit yf ys
!f40 = yf(40)
!r40 = resid(40)
!s40 = ys(40)
shell echo es fit {!f40} {!r40} {!s40}
