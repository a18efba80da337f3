' tolerance: 1e-6
' mask: Date: .*
' AR(1) errors in two of Klein's equations (klein_data.txt), estimated by
' least squares and by SUR, against the quasi-differenced equations fitted
' by nls() in ar_terms.R (Rscript ar_terms.R, R 4): LS is each equation's
' nls(), SUR the stacked nls() with the LS innovations' Sigma. The sample
' starts in 1922: 1921 is the first year both sides can be evaluated, and
' the filter needs its lag. The AR coefficients follow every regression
' coefficient in the list.
%tmp = @temppath
wfcreate(wf=klein) a 1920 1941
read klein_data.txt consump corpprof corpproflag privwage invest capitallag gnp gnplag govwage govexp taxes wages trend
system kar
kar.append consump = c(1) + c(2)*corpprof + c(3)*corpproflag + c(4)*wages + [ar(1) = c(5)]
kar.append privwage = c(6) + c(7)*gnp + c(8)*gnplag + c(9)*trend + [ar(1) = c(10)]
for %m ls sur
  c = 0
  output(t) {%tmp}/estimate
  kar.{%m}(c=1e-10, m=1000)
  output off
  vector b = kar.@coefs
  vector se = kar.@stderrs
  for !i = 1 to 10
    !b = b(!i)
    !s = se(!i)
    shell echo {!b} {!s}
  next
next
!n = kar.@eqregobs(1)
shell echo {!n}
' TSLS with the INST list: the filtered equation is instrumented by the
' list, the constant, and CONSUMP and the regressors lagged once more.
system tar
tar.append consump = c(1) + c(2)*corpprof + c(3)*corpproflag + c(4)*wages + [ar(1) = c(5)]
tar.append inst govexp taxes govwage trend capitallag corpproflag gnplag
c = 0
output(t) {%tmp}/estimate
tar.tsls(c=1e-10, m=1000)
output off
vector b = tar.@coefs
vector se = tar.@stderrs
for !i = 1 to 5
  !b = b(!i)
  !s = se(!i)
  shell echo {!b} {!s}
next
show tar.output
' 3SLS of the two AR(1) equations with the INST list (each equation's
' lagged instruments its own; CORPPROF(-1), GNP(-1) and TREND(-1) add
' nothing to the span and are dropped as collinear).
kar.append inst govexp taxes govwage trend capitallag corpproflag gnplag
c = 0
output(t) {%tmp}/estimate
kar.3sls(c=1e-10, m=1000)
output off
vector b = kar.@coefs
vector se = kar.@stderrs
for !i = 1 to 10
  !b = b(!i)
  !s = se(!i)
  shell echo {!b} {!s}
next
' Without the preliminary step that leaves the AR terms out (the option
' S), least squares reaches the same estimates.
c = 0
output(t) {%tmp}/estimate
kar.ls(s, c=1e-10, m=1000)
output off
!b = kar.@coefs(1)
!r = kar.@coefs(9)
shell echo {!b} {!r}
' The derivative view names each equation's AR bracket and notes that
' its formulas leave the AR terms out.
show kar.derivs
' Two AR lags: the sample starts in 1923, whose second lag is the first
' valid year.
system k2
k2.append privwage = c(6) + c(7)*gnp + c(8)*gnplag + c(9)*trend + [ar(1) = c(10), ar(2) = c(11)]
c = 0
output(t) {%tmp}/estimate
k2.ls(c=1e-10, m=1000)
output off
vector b = k2.@coefs
vector se = k2.@stderrs
for !i = 1 to 6
  !b = b(!i)
  !s = se(!i)
  shell echo {!b} {!s}
next
!n = k2.@eqregobs(1)
shell echo {!n}
