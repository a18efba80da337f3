' tolerance: 1e-5
' The representations view of an ARCH system: the estimation command, the
' equations as estimated and with the estimates substituted, and then the
' variance equations of the covariance specification, one per element of
' the covariance, by name and with the estimates. The numbers are gretl
' 2022c's (open b-g.gdt; garch 1 1 ; Y const; printf "%.12g", $coeff gives
' -0.00619040078433 0.0107613987636 0.153134110371 0.805973625977; b-g.gdt's
' Y is bg_data.txt; with one equation the CCC model is the same GARCH(1,1)).
' On mgarch_data.txt (as mg.csv with the columns y1, y2, x) garch 1 1 ;
' y1 const and garch 1 1 ; y2 const x give 0.179095505399 0.067259858259
' 0.11458034622 0.808894793828 and -0.164052242089 0.485712742126
' 0.0490930341504 0.0954502109263 0.859635904177: with diagonal M, A and B
' the system is the two apart, and their covariance 0.
' mgarch_univariate.prg checks the whole fits.
%tmp = @temppath
wfcreate(wf=bg) u 1974
read bg_data.txt y
system s
s.append y = c(1)
output(t) {%tmp}/estimate
s.arch(backcast=1, c=1e-10) @diagvech c(indef) arch(1,indef) garch(1,indef)
output off
s.representations
system sc
sc.append y = c(1)
output(t) {%tmp}/estimate
sc.arch(backcast=1, c=1e-10) @ccc c arch(1) garch(1)
output off
sc.representations
wfcreate(wf=mg) u 600
read mgarch_data.txt y1 y2 x
system sd
sd.append y1 = c(1)
sd.append y2 = c(2) + c(3)*x
output(t) {%tmp}/estimate
sd.arch(backcast=1, c=1e-10) @diagvech c(diag) arch(1,diag) garch(1,diag)
output off
sd.representations
