' An equation that reads its own variable in the period solved is solved
' for it, alone or inside a run of recursive equations, and one without a
' real solution is an error, never a success. Closed forms: u = 0.5 u + 1
' gives u = 1/(1 - 0.5) = 2; v = 0.25 v + x with x = 3 t gives v = 4 t;
' y = v + 1; w = w^2 + 3 has no real root (discriminant 1 - 12 < 0).
wfcreate u 4
series u = 1
model m5
m5.append u = 0.5*u + 1
m5.solve(g=n)
!u = @max(@abs(u_0 - 2)) < 1e-7
shell echo u {!u}
series t = @trend + 1
series v = 0
series y = 0
model mr
mr.append x = 3*t
mr.append v = 0.25*v + x
mr.append y = v + 1
mr.solve(g=n)
!v = @max(@abs(v_0 - 4*t)) < 1e-7
!y = @max(@abs(y_0 - (4*t + 1))) < 1e-7
shell echo v {!v} y {!y}
series w = 1
model m6
m6.append w = w^2 + 3
m6.solve
