' Assigning one element of a series recomputes the formula series made from
' it, the observations its lag carries the change into included. T runs 0
' to 4 before T(3) becomes 50.
' Expected values: python3 -c "print(50*2, 50-1, 3-50)"
wfcreate u 5
series t = @trend
frml z = t*2
frml dt = t - t(-1)
t(3) = 50
!a = z(3)
!b = dt(3)
!c = dt(4)
shell echo {!a} {!b} {!c}
