' tolerance: 1e-9
' An assignment whose left side is an expression of its target is solved
' for the target: log(y) = 0.5 + 0.25*x fills y with exp(0.5 + 0.25*x) and
' 2 - z = x fills z with 2 - x. With x = 3 at the fourth observation,
' by hand: exp(1.25) = 3.4903429574618414 and 2 - 3 = -1.
' A left side with no inverse stops the program with error 426.
wfcreate u 4
series x = @trend
series y = 0
series z = 0
series log(y) = 0.5 + 0.25*x
series 2 - z = x
stom(y, vy)
stom(z, vz)
!a = vy(4)
!b = vz(4)
shell echo {!a} {!b}
series abs(y) = x
