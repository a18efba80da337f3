' RESAMPLE of a group and of a series, checked by what must hold whatever
' the draws: a permutation keeps the sum 1 + ... + 20 = 210 and the rows of
' the group together (x = 2 y in the draws as in the data); blocks of four
' consecutive observations rise by 1 inside each block; a weight that is 0
' everywhere but at y = 7 draws only 7; FIXNA copies the row with a missing
' value and DROPNA never draws it; @PERMUTE keeps the rows of a matrix
' whole (its second column ten times the first, the first summing to 10).
wfcreate u 20
series y = @obsnum
series x = 2 * y
group grp y x
rndseed 3
grp.resample(permute,name=gb)
!s = @sum(y_b)
!d = @max(@abs(x_b - 2 * y_b))
!n = @columns(gb)
shell echo {!s} {!d} {!n}
y.resample(block=4) yb4
series rise = yb4 - yb4(-1)
smpl if @mod(@obsnum - 1, 4) <> 0
!lo = @min(rise)
!hi = @max(rise)
smpl @all
shell echo {!lo} {!hi}
series w = y = 7
y.resample(weight=w) yw
!lo = @min(yw)
!hi = @max(yw)
shell echo {!lo} {!hi}
y(5) = na
y.resample(fixna) yf
!a = @isna(yf(5))
y.resample(dropna) yd
!b = @nas(yd)
shell echo {!a} {!b}
matrix(4, 2) m
m.fill 1, 2, 3, 4, 10, 20, 30, 40
matrix p = @permute(m)
vector c1 = @columnextract(p, 1)
vector c2 = @columnextract(p, 2)
!e = @sum(c1) + @max(@abs(c2 - 10 * c1))
shell echo {!e}
