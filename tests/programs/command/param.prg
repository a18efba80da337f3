' PARAM sets elements of the coefficient vector C by index (a plain
' number or C(index)); an index past the vector's end is refused.
wfcreate(wf=w1) u 3
param 1 0.5 c(2) 1.5
!a = c(1) + c(2)
shell echo {!a}
param c(9999) 1
