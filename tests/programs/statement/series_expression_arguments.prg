' A series expression as the argument of a series statistic is computed
' as a series first, as a series assignment computes it, and the
' statistic reads it over the sample: powers, products and quotients of
' series, comparisons, lags (X(-1) inside an expression is a lag, as in a
' formula), a logarithm that is missing where X is 0, and the same in a
' SCALAR declaration and with a control variable as the power, and over
' a longer page under IF samples. A matrix operand is still the
' statement's own arithmetic.
' Expected values (x = 0, 1, 2, 3):
'   python3 -c "import statistics as s; x=[0,1,2,3]; print(sum(v**2 for v in x), s.mean(v**2 for v in x), sum(v*v for v in x), sum(1/v for v in x if v), sum(v > 1 for v in x))"
'   python3 -c "import math; x=[0,1,2,3]; print(sum(x[t-1]**2 for t in range(1,4)), sum(math.log(v)**2 for v in x if v), [sum(v**k for v in x) for k in (1,2,3)], sum(v**2 for v in x[2:]))"
'   python3 -c "import statistics as s; x=[0,1,2,3]; print(s.correlation([v**2 for v in x], x))"
'   python3 -c "print(sum(2*z+1 for z in range(150,300)), sum(2*z+1 for z in range(300) if z % 3 == 0))"
' tolerance: 1e-13
wfcreate u 4
series x = @trend
scalar s = @sum(x^2)
!a = s
!b = @mean((x)^2)
!c = @sum(x*x)
!d = @sum(1/x)
!e = @sum(x > 1)
shell echo {!a} {!b} {!c} {!d} {!e}
!f = @sum(x(-1)^2)
!g = @sum(log(x)^2)
shell echo {!f} {!g}
for !k = 1 to 3
  !h = @sum(x^!k)
  shell echo {!h}
next
smpl if x > 1
!i = @sum(x^2)
smpl @all
!j = @cor(x^2, x)
shell echo {!i} {!j}
pagecreate u 300
series z = @trend
smpl if z >= 150
!n = @sum(z * 2 + 1)
smpl if @mod(z, 3) = 0
!p = @sum(z * 2 + 1)
smpl @all
shell echo {!n} {!p}
pageselect untitled
vector(4) v = 1
!m = @sum(x * v)
