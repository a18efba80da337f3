' The logical words AND, OR and NOT are keywords in any letter case: in a
' series declaration, a formula series and a sample condition.
' Expected values: python3 -c "t=range(20); print(sum(5<x<10 for x in t),
'   sum((not x>5) or x>15 for x in t), sum(x<3 or x>=18 for x in t), sum(5<x<10 for x in t))"
wfcreate u 20
series t = @trend
series z = t>5 and t<10
series y = not (t>5) or t>15
frml w = t<3 Or t>=18
smpl if (t>5 and t<10)
!n = @obs(t)
smpl @all
!a = @sum(z)
!b = @sum(y)
!c = @sum(w)
shell echo {!a} {!b} {!c} {!n}
