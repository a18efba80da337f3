' PAGECOPY as a program uses it: a copy by value of four quarters of a
' quarterly page is quarterly again through the OBSID series it carries,
' which leaves the source again; a copy by link holds the source's values
' and follows them after PAGEREFRESH; RNDOBS=5 keeps 5 of 101
' observations, RNDPCT=30 keeps 30, RNDPCT=150 is ignored (all 101 are
' copied); DATAONLY leaves the matrix behind, a plain copy takes it and
' the group along; and the errors
' (pagecopy_body.txt).
' Expected rows and counts, from pandas and Python:
'   /usr/bin/python3 -c "import pandas as pd; s = pd.Series(range(1, 9), index=pd.period_range('2000Q1', '2001Q4', freq='Q')); print(s['2000Q2':'2001Q1']); print(s * 10)"
'   /usr/bin/python3 -c "import math; print(5, math.floor(0.3 * 101 + 0.5), 101)"
wfcreate(wf=copies, page=src) q 2000q1 2001q4
series x = @obsnum
alpha s = "q"
pagecopy(page=byvalue, smpl=2000q2 2001q1)
group g x s
show g
pageselect src
!has = @isobject("obsid")
shell echo {!has}
pagecopy(bylink, page=linked) x
show x
pageselect src
x = x * 10
pageselect linked
pagerefresh
show x
wfcreate(wf=draws, page=big) u 101
series y = @obsnum
matrix(2, 2) m
rndseed 12345
pagecopy(rndobs=5, page=five)
!n = @obsrange
shell echo {!n}
pageselect big
pagecopy(rndpct=30, page=thirty)
!n = @obsrange
shell echo {!n}
pageselect big
pagecopy(rndpct=150, page=whole, dataonly)
!n = @obsrange
!m = @isobject("m")
!y = @isobject("y")
shell echo {!n} {!m} {!y}
pageselect big
group gy y
pagecopy(page=withobjects)
!m = @isobject("m")
!g = @isobject("gy")
shell echo {!m} {!g}
run(20) pagecopy_body.txt
