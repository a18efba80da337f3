' Tables and alpha series in statements: a sized TABLE declaration, cells
' written and read by row and column (an empty cell reads as empty text, a
' cell past the end grows the table), a table assigned to a new name is a
' copy, an alpha series' observations by index, an element assignment to
' a series and a whole-series assignment, which runs over the sample.
' Sums by hand: 1+7+1+1+1 = 11, 5*3 = 15.
wfcreate u 5
table(2,3) t
t(2,3) = "x"
t(1,1) = 2.5
%a = t(2,3)
%b = t(1,2)
shell echo [{%a}] [{%b}]
table u = t
t(2,3) = "changed"
%c = u(2,3)
shell echo copy {%c}
t(4,5) = "grown"
%d = t(4,5)
shell echo {%d}
alpha a
a(3) = "text"
a(2) = t(2,3)
%f = a(2) + "/" + a(3)
shell echo {%f}
series y = 1
y(2) = 7
!y = @sum(y)
shell echo {!y}
y = 3
!y = @sum(y)
shell echo {!y}
t(1,1) = u
