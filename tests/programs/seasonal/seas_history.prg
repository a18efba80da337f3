' mask: \d\d/\d\d/\d\d - \d\d:\d\d
' SEAS writes the command into the history of the series it fills, as the
' command would be typed, lower-cased. The adjusted series of
' 100 + t + 5 (March) is 100 + t + 5/12 in every month, by construction:
' the additive factors are 5 - 5/12 for March and -5/12 for the others.
wfcreate m 1990m01 1993m12
series x = 100 + @trend + 5*@seas(3)
x.seas(a) xsa xsf
show xsa.label
show xsa
