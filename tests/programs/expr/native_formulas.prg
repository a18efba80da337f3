' Series assignments over 5000 observations, long enough to run through
' generated machine code: a recursion on the target's own lag over a sample from
' the second observation, a polynomial in Horner form, a lag before the first
' observation (NA), and a division by zero that leaves NA and stops the
' program with its error. Expected values by hand:
'   y = 1, 0.5*1 + 2 = 2.5, 4.25, 6.125, 8.0625, 0.5*8.0625 + 6 = 10.03125;
'   1 + 2*2 + 3*4 + 4*8 = 49; 1 + 12 + 108 + 864 = 985; 3 - 2 = 1.
wfcreate u 5000
series x = @obsnum
series y = 1
smpl 2 5000
series y = 0.5*y(-1) + x
smpl @all
series p = 1 + x*(2 + x*(3 + x*4))
series dx = x - x(-1)
stom(y, vy)
stom(p, vp)
stom(dx, vd)
!a = vy(6)
!b = vp(2)
!c = vp(6)
!e = vd(3)
!f = @isna(vd(1))
shell echo {!a} {!b} {!c} {!e} {!f}
' A recode of a squared difference runs several observations at a time: s is
' -w up to 4 and (w-2)^2/|3-w| after it, so s(3) = -3 (the division by zero
' in the branch not taken leaves no error), s(5) = 9/2, s(7) = 25/4, and s is
' NA at 10, where w is.
series w = @recode(x = 10, na, x)
series s = @recode(w > 4, (w - 2)^2 / abs(3 - w), -w)
stom(s, vs)
!g = vs(3)
!h = vs(5)
!i = vs(7)
!j = @isna(vs(10))
shell echo {!g} {!h} {!i} {!j}
'' A logarithm runs one observation at a time: l is NA at 1 (x(-1) is),
' log(2) + 0.5 at 2 and log(3) + 1 at 3 (python3: math.log(2) + 0.5,
' math.log(3) + 1 give 1.1931471805599454 and 2.09861228866811).
series l = log(x) + 0.5*x(-1)
stom(l, vl)
!k = @isna(vl(1))
!l = vl(2)
!m = vl(3)
shell echo {!k} {!l} {!m}
' A recursion of comparisons and @RECODE runs an observation at a time in
' plain machine steps; the observations with an NA among their values are
' evaluated again with every rule. r(1) = 0, then r = 0.5*r(-1) + 1, so
' r(t) = 2 - 2^(2-t): r(2) = 1, r(9) = 1.9921875; r is NA at 10 (w is), 3 at
' 11 (the NA of r(10) is in the branch not taken), then 2.5 at 12, 2.25 at
' 13, and 2 to the last digit at 5000.
series r = 0
smpl 2 5000
series r = @recode(w > 0, @recode(x = 11, 3, 0.5*r(-1) + 1), 0)
smpl @all
stom(r, vr)
!n = vr(2)
!o = vr(9)
!p = @isna(vr(10))
!q = vr(11)
!r = vr(12)
!s = vr(13)
!t = vr(5000)
shell echo {!n} {!o} {!p} {!q} {!r} {!s} {!t}
series q = 1/(x - 3)
