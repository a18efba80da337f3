' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' A text object is its own view: FREEZE copies its text into a new text
' object, and a spool takes it as a member (both once said "FREEZE is not
' available yet").
wfcreate u 1 20
rndseed 4
series x = nrnd
series y = 1 + 2*x + nrnd
equation eq1.ls y c x
freeze(spec1) eq1.spec
freeze(spec2) spec1
show spec2
spool sp
sp.append spec1 spec2
show sp
