' A specification error stops the program with its message: a state that
' appears with a lag of two in its own equation.
wfcreate u 10
series y = @trend
sspace ss1
ss1.append @signal y = sv1 + [var = 1]
ss1.append @state sv1 = sv1(-2) + [var = 1]
ss1.ml
