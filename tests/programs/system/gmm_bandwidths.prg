' tolerance: 1e-9
' GMM of one equation (gmm_data.txt) with the Andrews bandwidth under the
' Bartlett and quadratic spectral kernels, the variable Newey-West
' bandwidth, and prewhitening with the fixed Newey-West bandwidth:
' coefficients and T*J against the formulas written out in R,
' `Rscript gmm_bandwidths.R` (R 4.2.2), whose lines are, in this order,
' the three estimates (and the bandwidth, not printed here).
%tmp = @temppath
wfcreate(wf=g) u 200
read gmm_data.txt y x z1 z2
system s
s.append y = c(1) + c(2)*x @ z1 z2
output(t) {%tmp}/estimate
s.gmm(b=a)
output off
call show
output(t) {%tmp}/estimate
s.gmm(q, b=a)
output off
call show
output(t) {%tmp}/estimate
s.gmm(b=v)
output off
call show
output(t) {%tmp}/estimate
s.gmm(n)
output off
call show

subroutine show
  vector b = s.@coefs
  !b1 = b(1)
  !b2 = b(2)
  !j = s.@jstat * 200
  shell echo {!b1} {!b2} {!j}
endsub
