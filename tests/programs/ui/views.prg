' A program prints the views that SHOW and bare names open, whole and
' without questions: the series' spreadsheet (the values 0 to 10 of @trend,
' dated 1990 to 2000), the same by its name alone, a matrix filled by
' columns (its rows read 1 4 7, 2 5 8, 3 6 9), a vector, and a group of x and
' x squared side by side, then x beside x(-1) (NA first, then 0 to 9), and
' a scalar's value.
wfcreate a 1990 2000
series x = @trend
show x
x
matrix(3,3) m
m.fill 1, 2, 3, 4, 5, 6, 7, 8, 9
show m
vector(2) v = 5
v
series y = x^2
group g x y
show g
show x x(-1)
scalar n = 3
show n
