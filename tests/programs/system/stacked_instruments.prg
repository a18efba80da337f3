' tolerance: 1e-8
' mask: Date: .*
' Stacked instruments on two of Klein's equations that share the profit
' coefficient C(2): GOVEXP serves both equations as one instrument, the
' second stacked instrument is TAXES in the first equation and GOVWAGE in
' the second, and each equation has the INST list (with the constant) of
' its own. The numbers are the stacked regression's, from
' stacked_instruments.R (Rscript stacked_instruments.R, R 4): 2SLS with
' the pooled variance, then 3SLS with Sigma from the 2SLS residuals.
%tmp = @temppath
wfcreate(wf=klein) a 1920 1941
read klein_data.txt consump corpprof corpproflag privwage invest capitallag gnp gnplag govwage govexp taxes wages trend
system pooled
pooled.append consump = c(1) + c(2)*corpprof + c(3)*corpproflag + c(4)*wages
pooled.append invest = c(5) + c(2)*corpprof + c(6)*corpproflag + c(7)*capitallag
pooled.append @stackinst (govexp, *) (taxes, govwage)
pooled.append inst trend capitallag corpproflag gnplag
for %m tsls 3sls
  output(t) {%tmp}/estimate
  pooled.{%m}
  output off
  vector b = pooled.@coefs
  vector se = pooled.@stderrs
  for !i = 1 to 7
    !b = b(!i)
    !s = se(!i)
    shell echo {!b} {!s}
  next
next
' The same stacked instruments named through a group of one series per
' equation.
group ztax taxes govwage
system grouped
grouped.append consump = c(1) + c(2)*corpprof + c(3)*corpproflag + c(4)*wages
grouped.append invest = c(5) + c(2)*corpprof + c(6)*corpproflag + c(7)*capitallag
grouped.append @stackinst (govexp, *) ztax
grouped.append inst trend capitallag corpproflag gnplag
output(t) {%tmp}/estimate
grouped.tsls
output off
!b = grouped.@coefs(2)
shell echo {!b}
show grouped.output
