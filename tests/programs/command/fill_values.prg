' FILL takes each value as an expression: NA is stored as NA, and 2*3,
' @SQRT(16) and a control variable are values, in vectors, matrices and
' series alike.
' Expected values: python3 -c "import math; print(1, 'NA', 3, 2*3, math.sqrt(16), 2.5*2, 'NA')"
wfcreate u 4
vector(3) v
v.fill 1, na, 3
matrix(1,2) m
!h = 2.5
m.fill 2*3, @sqrt(16)
series s
s.fill !h*2, NA
!a = v(1)
!b = v(2)
!c = v(3)
!d = m(1,1)
!e = m(1,2)
!f = s(1)
!g = s(2)
shell echo {!a} {!b} {!c} {!d} {!e} {!f} {!g}
