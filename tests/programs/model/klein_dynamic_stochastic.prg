' Klein's model I solved dynamically and stochastically over 1929-1941:
' the three behavioural equations by two-stage least squares over
' 1921-1941, with the lagged profits and output of the model itself and the
' capital stock carried by its own accumulation, the other identities
' appended as equations. The page starts in 1920, whose residuals need the
' lags of 1919: there are none, so the residuals come from 1921-1928.
' The moments of GNP are checked against the exact forecast moments of the
' linear model, from klein_dynamic_stochastic_reference.py beside this file
' (numpy 1.24: /usr/bin/python3 klein_dynamic_stochastic_reference.py; its
' simulation of 200,000 paths with "mc" agrees), for the default
' innovations (the residual cross products of 1921-1928 rescaled to each
' equation's s.e.) and for the residual covariance over 1921-1941 (v=f,
' s="1921 1941"); each within 3 Monte Carlo standard errors for 20,000
' repetitions: sqrt(v / R) for the mean, v sqrt(2 / R) for the variance.
' The s.d. of GNP in 1941 is about 6.6 and 6.0.
wfopen ../../../examples/data/klein.csv
smpl 1921 1941
system klein
klein.append consump = c(1) + c(2)*corpprof + c(3)*corpprof(-1) + c(4)*wages
klein.append invest = c(5) + c(6)*corpprof + c(7)*corpprof(-1) + c(8)*capitallag
klein.append privwage = c(9) + c(10)*gnp + c(11)*gnp(-1) + c(12)*trend
klein.append inst govexp taxes govwage trend capitallag corpprof(-1) gnp(-1)
%tmp = @temppath
' The estimate's own output goes to a file: the test is about the solve.
output(t) {%tmp}/estimate
klein.tsls
output off
model kmod
kmod.merge klein
kmod.append gnp = consump + invest + govexp
kmod.append corpprof = gnp - taxes - privwage
kmod.append wages = privwage + govwage
kmod.append capitallag = capitallag(-1) + invest(-1)
smpl 1929 1941
!r = 20000
rndseed 2026
kmod.stochastic(r=!r)
kmod.solve(s=s)
vector(3) m
vector(3) v
m.fill 63.05671118023485, 52.88845297957044, 88.22473531412652
v.fill 13.65066591064545, 37.059105643653986, 43.1759516480444
for !k = 1 to 3
  %y = @str(1929 + 6 * (!k - 1))
  !ok = @abs(@elem(gnp_0m, %y) - m(!k)) < 3 * @sqrt(v(!k) / !r) and @abs(@elem(gnp_0s, %y)^2 - v(!k)) < 3 * v(!k) * @sqrt(2 / !r)
  shell echo default innovations, GNP in {%y}: {!ok}
next
rndseed 2026
kmod.stochastic(r=!r, v=f, s="1921 1941")
kmod.solve(s=s)
v.fill 10.733680462426644, 30.57418900698451, 35.835836876737815
for !k = 1 to 3
  %y = @str(1929 + 6 * (!k - 1))
  !ok = @abs(@elem(gnp_0m, %y) - m(!k)) < 3 * @sqrt(v(!k) / !r) and @abs(@elem(gnp_0s, %y)^2 - v(!k)) < 3 * v(!k) * @sqrt(2 / !r)
  shell echo residual covariance of 1921-1941, GNP in {%y}: {!ok}
next
