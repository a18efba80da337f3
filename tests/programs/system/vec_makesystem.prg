' tolerance: 1e-7
' A VEC made into a system as a user types it: the error correction term
' comes first, written out with the estimated cointegrating coefficients,
' then the lagged differences by variable (BYLAG: by lag), then the
' constant; the system re-estimated by LS gives the VEC's own coefficients
' (each line: the system's coefficient and the VEC's from @COEFMAT).
wfcreate(wf=v) u 202
read ../estimation/var_macro_data.txt y1 y2 y3
var v
v.ec 1 2 y1 y2
v.makesystem(n=vs)
vs.ls
vector b = vs.@coefs
matrix a = v.@coefmat
for !i = 1 to 6
  !b = b(!i)
  !a = a(!i, 1)
  shell echo {!b} {!a}
next
v.makesystem(bylag, n=vl)
vl.ls
vector c = vl.@coefs
!c = c(3)
!a = a(4, 1)
shell echo {!c} {!a}
