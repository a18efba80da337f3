' Object parameters stand for the caller's objects: what the subroutine
' assigns to a matrix, a series, a scalar or a table parameter changes the
' caller's object, and a table assigned whole to a parameter replaces the
' caller's table, as does one stored over the caller's own name, which the
' parameter then stands for; a scalar object given for a "!" parameter takes
' the value the subroutine leaves there. A number given for a MATRIX
' parameter is a type mismatch. Values by hand: every element of A doubled
' is 2; X = 5 + 1 at four observations sums to 24; K = 3 * 10, then doubled
' 60.
wfcreate u 4
subroutine scale(matrix m, series y, scalar s, table t)
  m = m * 2
  y = y + 1
  s = s * 10
  t(1,1) = "in sub"
endsub
subroutine twice(scalar !v)
  !v = !v * 2
endsub
subroutine swap(table t)
  tb = b
  t(1,3) = "x"
endsub
subroutine replace(table t, table src)
  t = src
  t(1,2) = "more"
endsub
matrix(2,2) a = 1
series x = 5
scalar k = 3
table(1,1) tb
call scale(a, x, k, tb)
!a = a(2,2)
!x = @sum(x)
!k = k
%t = tb(1,1)
shell echo {!a} {!x} {!k} {%t}
table(1,1) b
b(1,1) = "from b"
call replace(tb, b)
%a = tb(1,1) + "|" + tb(1,2)
%b = b(1,2)
shell echo {%a} [{%b}]
call swap(tb)
%c = tb(1,1) + tb(1,3)
shell echo {%c}
call twice(k)
!k = k
shell echo {!k}
call scale(2, x, k, tb)
