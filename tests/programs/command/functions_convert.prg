' @CONVERT of a series: its values over the current sample, the series
' read n observations on with the name(n) form, or over a sample object;
' a scalar is no argument for it. Expected by hand: x = 1, 3, 4, 8, 9 and
' y = x^2 = 1, 9, 16, 64, 81.
wfcreate u 5
vector(5) vx
vx(1) = 1
vx(2) = 3
vx(3) = 4
vx(4) = 8
vx(5) = 9
mtos(vx, x)
series y = x * x
vector all = @convert(x)
!a2 = all(2)
!n = @rows(all)
smpl 2 4
vector lead = @convert(x(1))
!l1 = lead(1)
!l3 = lead(3)
!m = @rows(lead)
sample s1 1 2
vector part = @convert(y, s1)
!p2 = part(2)
!k = @rows(part)
shell echo {!a2} {!n} {!l1} {!l3} {!m} {!p2} {!k}
!q = @convert(3)
