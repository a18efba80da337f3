' tolerance: 1e-5
' Reduced cases against gretl 2022c's garch 1 1 (presample variance the
' mean squared residual, as BACKCAST=1 gives):
'   open b-g.gdt; garch 1 1 ; Y const; printf "%.12g", $lnl, $coeff
'   gives -1106.60785082 and -0.00619040078433 0.0107613987636
'   0.153134110371 0.805973625977 (b-g.gdt's Y is bg_data.txt);
'   on mgarch_data.txt (as mg.csv with the columns y1, y2, x):
'   garch 1 1 ; y1 const and garch 1 1 ; y2 const x give log L
'   -792.201056548 and -849.371940234 (sum -1641.57299678) with
'   0.179095505399 0.067259858259 0.11458034622 0.808894793828 and
'   -0.164052242089 0.485712742126 0.0490930341504 0.0954502109263
'   0.859635904177. With diagonal M, A and B the system's likelihood is
'   the sum of the two.
%tmp = @temppath
wfcreate(wf=bg) u 1974
read bg_data.txt y
system s
s.append y = c(1)
output(t) {%tmp}/estimate
s.arch(backcast=1, c=1e-10) @diagvech c(indef) arch(1,indef) garch(1,indef)
output off
!l = s.@logl
shell echo logl {!l}
vector b = s.@coefs
for !i = 1 to 4
  !b = b(!i)
  shell echo {!b}
next
wfcreate(wf=mg) u 600
read mgarch_data.txt y1 y2 x
system sd
sd.append y1 = c(1)
sd.append y2 = c(2) + c(3)*x
output(t) {%tmp}/estimate
sd.arch(backcast=1, c=1e-10) @diagvech c(diag) arch(1,diag) garch(1,diag)
output off
!l = sd.@logl
shell echo logl {!l}
vector b = sd.@coefs
' y1: constant, M11, A11, B11; y2: constant, x, M22, A22, B22
for !i = 1 to 9
  !b = b(!i)
  shell echo {!b}
next
