' tolerance: 1e-8
' Klein's model I (systemfit's KleinI, klein_data.txt) by each linear
' method: coefficients and standard errors. The peers, in R with
' systemfit 1.1-28, on the three equations and the instruments of the INST
' line:
'   LS and TSLS: systemfit(system, "OLS"|"2SLS", inst = inst, data = KleinI,
'     methodResidCov = "geomean"), whose single-equation variances are
'     SSR / (n - k), as each equation's own S.E. of regression;
'   WLS, SUR and 3SLS: systemfit(system, "WLS"|"SUR"|"3SLS", inst = inst,
'     data = KleinI, methodResidCov = "noDfCor");
'   iterated SUR: systemfit(system, "SUR", data = KleinI,
'     methodResidCov = "noDfCor", maxiter = 500, tol = 1e-10).
%tmp = @temppath
include klein_body.txt
output(t) {%tmp}/estimate
klein.ls
output off
call show
output(t) {%tmp}/estimate
klein.wls
output off
call show
output(t) {%tmp}/estimate
klein.sur
output off
call show
output(t) {%tmp}/estimate
klein.tsls
output off
call show
output(t) {%tmp}/estimate
klein.3sls
output off
call show
output(t) {%tmp}/estimate
klein.sur(i, c=1e-12, m=500)
output off
call show

subroutine show
  vector b = klein.@coefs
  vector se = klein.@stderrs
  for !i = 1 to 12
    !b = b(!i)
    !s = se(!i)
    shell echo {!b} {!s}
  next
endsub
