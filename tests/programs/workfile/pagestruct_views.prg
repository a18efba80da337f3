' The views of restructured pages: a dated panel's spreadsheet labels each
' row with its firm and year (not consecutive years of the calendar), an
' irregular quarterly page made from a year and a quarter series with the
' dates of its rows; and the workfile statistics shown and frozen, their
' counts by type those the saved file lists.
' mask: Date: [0-9/]+   Time: [0-9:]+
' Expected rows, from pandas 1.5:
'   /usr/bin/python3 -c "import pandas as pd; df = pd.DataFrame({'firm': [2,1,1,2,1], 'year': [2003,2000,2002,2000,2003], 'x': range(1, 6)}); print(df.sort_values(['firm','year'], kind='stable'))"
'   /usr/bin/python3 -c "import pandas as pd; df = pd.DataFrame({'yr': [2001,2000,2000,2001,2000,2001], 'qtr': [2,1,2,1,3,3], 'x': range(1, 7)}); print(df.assign(p=pd.PeriodIndex(year=df.yr, quarter=df.qtr, freq='Q')).sort_values('p', kind='stable'))"
' Expected counts: /usr/bin/python3 tools/wf1_dump.py two.wf1 lists on page
' FIRST the types 44 (&&CONST, RESID, X), 43 (C), 15, 35, 42, 41, 40 and 38
' once each, counts 751 (C), 100 (the alpha series), 4, 6, 6; on SECOND 44
' (&&CONST, RESID), 43 and 5 (TB). The hidden &&CONST is no object of the
' page's list and is not counted.
%tmp = @temppath
%dir = %tmp + "/prg-pagestruct-views"
shell mkdir {%dir}
wfcreate(wf=panel) u 5
vector(5) vf
vector(5) vy
vf.fill 2, 1, 1, 2, 1
vy.fill 2003, 2000, 2002, 2000, 2003
mtos(vf, firm)
mtos(vy, y)
series year = @makedate(y, "yyyy")
series x = @obsnum
pagestruct firm @date(year)
show x
wfcreate(wf=quarters) u 6
vector(6) vy
vy.fill 2001, 2000, 2000, 2001, 2000, 2001
vector(6) vq
vq.fill 2, 1, 2, 1, 3, 3
mtos(vy, yr)
mtos(vq, qtr)
series x = @obsnum
pagestruct @date(yr, qtr)
show x
wfcreate(wf=two, page=first) u 100
series x = @obsnum
alpha name = "abcdefghij"
scalar s = 3
vector(4) v
matrix(2, 3) m
sym(3) sy
group g x
pagecreate(page=second) a 2000 2009
table(2, 2) tb
wfsave {%dir}/two
show two.stats
freeze(st) two.stats
show st
show panel.stats
