' A model that merges estimated equations solves with their coefficients
' at full precision: without the rounding of solutions (G=N) the solution
' equals each equation's fitted values to 1e-12; the default rounding to
' seven significant digits moves no value by more than half a unit in
' its seventh digit (5e-7 relative).
%tmp = @temppath
wfcreate u 20
series x = @trend + 0.37*@trend^2/7
series y = 1.234567891234 + 0.987654321987*x + sin(@trend)
series z = 3 + 0.5*y + cos(@trend)
output(t) {%tmp}/estimates
equation e1.ls y c x
e1.makeresids r1
equation e2.ls z c y
output off
scalar b1 = e2.@coefs(1)
scalar b2 = e2.@coefs(2)
model m1
m1.merge e1
m1.merge e2
m1.solve(g=n)
series yf = y - r1
!y = @max(@abs(y_0 - yf)) < 1e-12 * @max(@abs(yf))
!z = @max(@abs(z_0 - (b1 + b2*y_0))) < 1e-12 * @max(@abs(z_0))
shell echo exact {!y} {!z}
m1.solve
!r = @max(@abs(y_0 - yf) / @abs(yf)) <= 5e-7
shell echo rounded {!r}
