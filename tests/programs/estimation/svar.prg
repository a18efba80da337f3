' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-10
' A structural VAR of the growth rates of real GDP, consumption and
' investment (statsmodels' macrodata, var_macro_data.txt) as a user types
' it: an over-identified AB model in text form (A(3,1) = 0, B diagonal),
' its output, members and structural impulse responses. Expected values
' (statsmodels 0.13.5, /usr/bin/python3):
'   m = SVAR(x, svar_type='AB', A=[[1,0,0],['E',1,0],[0,'E',1]],
'            B=[['E',0,0],[0,'E',0],[0,0,'E']])
'   res = m.fit(maxlags=2, solver='bfgs', maxiter=100000)
'   res.A[1,0] = -0.5224582390515209, res.A[2,1] = -0.798302640740629,
'   |diag(res.B)| = 0.7557357222061031 0.5219256866001576 3.924810958731165,
'   m.loglike(params) = -938.7680691766952; the LR statistic is
'   2 (llu - ll) = 255.0972566704 with llu = -811.2194408414819 the
'   just-identified log likelihood; its probability 1 - chi2.cdf(255.1, 1)
'   is 0.0000 to four decimals. The errors of the coefficients come from the
'   information formula written out in numpy at statsmodels' estimates:
'   0.04883416006, 0.4240597053, 0.03778678611, 0.02609628433, 0.1962405479.
' The responses of Y1 to the structural shocks are row 0 of
' ir.irfs[t] @ inv(A) @ B (ir = r.irf(2), A and B at those estimates with B
' positive): 0.7557357, 0, 0 and 0.06581549, 0.3661491, 0.1303801; their
' errors the delta method in numpy, (P' kron I) ir.cov(orth=False)[t]
' (P kron I) plus the term of the structural coefficients through the
' central difference of vec(inv(A) B): 0.03778679, 0, 0 and 0.09118577,
' 0.07828250, 0.10301247.
%tmp = @temppath
wfcreate(wf=v) u 202
read var_macro_data.txt y1 y2 y3
var v.ls 1 2 y1 y2 y3 @ c
v.append(svar) @e1 = c(1)*@u1
v.append(svar) @e2 = c(2)*@e1 + c(3)*@u2
v.append(svar) @e3 = c(4)*@e2 + c(5)*@u3
output(t) {%tmp}/svar
pon
v.svar(rtype=text)
v.impulse(2, t, imp=struct, se=a) y1
poff
output off
shell cat {%tmp}/svar.txt
shell rm -f {%tmp}/svar.txt
matrix a = v.@svaramat
!lr = v.@svaroverid
!cvg = v.@svarcvgtype
shell echo {!lr} {!cvg}
show a
