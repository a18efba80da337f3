' Declarations by command: an abbreviated type word after NEW (SER is a
' series), samples with and without a name, a formula
' series over a sample (F = X + 1 at observation 2 of X = 1, 2, 3 is 3),
' a row vector, and an empty likelihood object, whose estimation refuses
' for want of formulas.
wfcreate u 3
run(20) declarations_body.txt
