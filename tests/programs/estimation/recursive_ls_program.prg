' tolerance: 1e-9
' RLS with S as a line of a program, neither frozen nor printed: the
' equation has no window, so the line does what a procedure does without
' one: it saves the series, shows neither the graph nor the group of the
' saved series, and the program goes on. On statsmodels' macrodata (cpi on
' m1, 1959Q1 to 2009Q3, rls_macro.txt); expected values: R's strucchange
' recresid and recursive coefficients as statsmodels keeps them in
' regression/tests/results/results_rls_R.csv (rows 1 and 201, observations
' 3 and 203: rec_resid 0.244954345907551 and -22.8916803003747, beta1 and
' beta2 of row 201 16.1941692820864 and 0.133070741096335).
%tmp = @temppath
wfcreate(wf=m) q 1959q1 2009q3
read rls_macro.txt cpi m1
output(t) {%tmp}/rls-program
equation eq1.ls cpi c m1
output off
shell rm -f {%tmp}/rls-program.txt
eq1.rls(r, s)
vector w = @convert(r_res)
!a = w(3)
!b = w(203)
shell echo {!a} {!b}
eq1.rls(c, s) c(1) c(2)
vector w1 = @convert(r_c1)
vector w2 = @convert(r_c2)
!a = w1(203)
!b = w2(203)
shell echo {!a} {!b}
