' mask: Last updated: \d\d/\d\d/\d\d - \d\d:\d\d
' A model's label fields are set by LABEL with a field letter as any
' object's are (they were taken as the label view and left unchanged).
wfcreate u 5
series y = 1
model m1
m1.append y = 2
m1.label(d) A model of one equation
m1.label(s) Typed in a test
m1.label(u) none
m1.label
