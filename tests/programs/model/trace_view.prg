' The trace view of a solve: the iterations of the traced variables of a
' simultaneous block, observation by observation (it once failed with
' "Internal Error 200"). Y = 1 + 0.5 Z + X and Z = 2 + 0.3 Y with X = 1
' solve to Y = 3/0.85 = 3.529411765 and Z = 2 + 0.3 Y = 3.058823529.
wfcreate u 2
series x = 1
series y = 1
series z = 1
model m1
m1.append y = 1 + 0.5*z + x
m1.append z = 2 + 0.3*y
m1.settrace y z
m1.solve
m1.trace
