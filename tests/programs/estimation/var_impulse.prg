' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The impulse responses and the variance decomposition of the VAR(2) of the
' growth rates of real GDP, consumption and investment (statsmodels'
' macrodata, var_macro_data.txt), as a user types them: the Cholesky
' responses of Y1 and Y3 to a Y2 shock with analytic standard errors, saved
' by response, and the decomposition of Y3. Expected values, agreeing with
' the tables to the digits shown (statsmodels 0.13.5, r = VAR(x).fit(2),
' ir = r.irf(3)): ir.orth_irfs[t][[0, 2], 1] for the responses,
' sqrt(diag(ir.cov(orth=True)[t])) for their errors,
' 100 * r.fevd(3).decomp[2] for the decomposition and
' sqrt(diag(r.mse(3)[t])) for its S.E. column.
%tmp = @temppath
wfcreate(wf=v) u 202
read var_macro_data.txt y1 y2 y3
var v.ls 1 2 y1 y2 y3 @ c
output(t) {%tmp}/var-impulse
pon
v.impulse(3, t, se=a, matbyr=byr) y1 y3 @ y2
v.decomp(3, t) y3
poff
output off
shell cat {%tmp}/var-impulse.txt
shell rm -f {%tmp}/var-impulse.txt
!r = @rows(byr)
shell echo {!r}
