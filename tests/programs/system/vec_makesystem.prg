' tolerance: 1e-7
' A VEC made into a system as a user types it: the error correction term
' comes first, written out with the estimated cointegrating coefficients,
' then the lagged differences by variable (BYLAG: by lag), then the
' constant; the system re-estimated by LS gives the VEC's adjustment and
' short-run coefficients.
' Expected (statsmodels 0.13.5, /usr/bin/python3):
'   x = numpy.loadtxt('var_macro_data.txt')[:, :2]
'   r = statsmodels.tsa.vector_ar.vecm.VECM(x, k_ar_diff=2, coint_rank=1,
'       deterministic='co').fit()
'   r.alpha -1.2902240118231458 -0.19145298810833777; r.beta 1 -1.05532649
'   r.gamma[0] 0.14660947660011836 -0.678554748953378 0.083926598721174
'   -0.20267216596356172 (lag-major: D(Y1(-1)) D(Y2(-1)) D(Y1(-2)) D(Y2(-2)))
%tmp = @temppath
wfcreate(wf=v) u 202
read ../estimation/var_macro_data.txt y1 y2 y3
var v
v.ec 1 2 y1 y2
v.makesystem(n=vs)
output(t) {%tmp}/estimate
vs.ls
output off
vector b = vs.@coefs
for !i = 1 to 5
  !b = b(!i)
  shell echo {!b}
next
!b = b(7)
shell echo {!b}
v.makesystem(bylag, n=vl)
output(t) {%tmp}/estimate
vl.ls
output off
vector bl = vl.@coefs
!c = bl(3)
shell echo {!c}
