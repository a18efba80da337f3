' tolerance: 1e-12
' Matrix functions in a program on a page made by WFCREATE: an inverse and
' a determinant, a statistic of a series and of the series lagged by the
' name(n) form, and a count error that stops the program.
' Expected values: python3 -c "import numpy as np; a=np.array([[4.,1],[2,3]]); x=np.arange(1,6.)**2; print(np.linalg.inv(a)[0,1], np.linalg.det(a), x.mean(), x[:-1].mean())"
wfcreate u 5
matrix(2,2) a
a(1,1) = 4
a(1,2) = 1
a(2,1) = 2
a(2,2) = 3
matrix b = @inverse(a)
!b12 = b(1,2)
!d = @det(a)
vector(5) v
for !i = 1 to 5
  v(!i) = !i * !i
next
mtos(v, x)
!m = @mean(x)
!l = @mean(x(-1))
shell echo {!b12} {!d} {!m} {!l}
!e = @inverse(a, 2)
shell echo never reached
