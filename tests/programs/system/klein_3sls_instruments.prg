' tolerance: 1e-8
' 3SLS of Klein's model I with an instrument list of its own for each
' equation: the moment form X'Z V^-1 Z'X of the estimator equals
' systemfit's method3sls = "GMM" (systemfit 1.1-28):
'   systemfit(system, "3SLS", inst = list(~ govExp + taxes + govWage + trend
'     + capitalLag + corpProfLag + gnpLag, ~ govExp + taxes + capitalLag +
'     corpProfLag, ~ govExp + govWage + trend + gnpLag + capitalLag),
'     data = KleinI, methodResidCov = "noDfCor", method3sls = "GMM")
%tmp = @temppath
wfcreate(wf=klein) a 1920 1941
read klein_data.txt consump corpprof corpproflag privwage invest capitallag gnp gnplag govwage govexp taxes wages trend
system klein
klein.append consump = c(1) + c(2)*corpprof + c(3)*corpproflag + c(4)*wages @ govexp taxes govwage trend capitallag corpproflag gnplag
klein.append invest = c(5) + c(6)*corpprof + c(7)*corpproflag + c(8)*capitallag @ govexp taxes capitallag corpproflag
klein.append privwage = c(9) + c(10)*gnp + c(11)*gnplag + c(12)*trend @ govexp govwage trend gnplag capitallag
output(t) {%tmp}/estimate
klein.3sls
output off
vector b = klein.@coefs
vector se = klein.@stderrs
for !i = 1 to 12
  !b = b(!i)
  !s = se(!i)
  shell echo {!b} {!s}
next
