' A formula series takes a new formula, and an empty one removes its
' formula: the series keeps its last values, no longer follows T and takes
' values of its own. T runs 0 to 4 and grows by 1 after each formula.
' Expected values: python3 -c "print(3*2, 4+100, 4+100, 7)"
wfcreate u 5
series t = @trend
frml z = t*2
genr t = t + 1
!a = z(3)
frml z = t + 100
genr t = t + 1
!b = z(3)
frml z =
genr t = t + 1
!c = z(3)
z(3) = 7
!d = z(3)
shell echo {!a} {!b} {!c} {!d}
