' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' A VAR declared bare and estimated by its procedure shows its output where
' the command stands, as an equation's first estimate does (it once printed
' nothing until the VAR had a window).
wfcreate q 2000q1 2004q4
rndseed 1
series a = nrnd
series b = nrnd
var v1
v1.ls 1 1 a b
