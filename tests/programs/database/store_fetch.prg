' tolerance: 1e-12
' STORE and FETCH between a database and pages as a user types them: a
' monthly series stored in double precision comes back bit for bit, in
' single precision (option 1) as float32 values, compressed (C) bit for
' bit; fetched into a quarterly page it is converted by the average, sum,
' first and last (C=A, S, F, L); an annual series fetched into a quarterly
' page by linear-match last (C=I) and cubic-match last (C=C). A series
' with missing values before 1990Q1 and after 1999Q4 is stored over
' exactly 1990Q1-1999Q4, as sqlite3 shows.
' Expected values (x = t^2/7 + 1, t = 1 ... 24 from 1990M01):
'   /usr/bin/python3 -c "print([repr((t*t)/7+1) for t in range(1,7)])"
'   single precision reads back the float32 value, as its 7-digit text where
'   that text gives the same float32:
'   /usr/bin/python3 -c "import numpy as np; f=[np.float32((t*t)/7+1) for t in range(1,7)]; print([float('%.7g'%v) if np.float32(float('%.7g'%v))==v else float(v) for v in f])"
'   /usr/bin/python3 -c "import pandas as pd; s=pd.Series([(t*t)/7+1 for t in range(1,25)], index=pd.date_range('1990-01-01',periods=24,freq='MS')); [print(f, list(getattr(s.resample('QS'),f)())) for f in ('mean','sum','first','last')]"
'   /usr/bin/python3 -c "import numpy as np; from scipy.interpolate import CubicSpline; a=np.array([1.0,4.0,2.5,7.0]); q=np.arange(3,16)/4.0-0.75; print(list(np.interp(q,np.arange(4),a))); print(list(CubicSpline(np.arange(4),a,bc_type='natural')(q)))"
%tmp = @temppath
shell mkdir {%tmp}/store-fetch
dbcreate {%tmp}/store-fetch/mydb
wfcreate(wf=w, page=m) m 1990m01 1991m12
series x = (@trend + 1)^2 / 7 + 1
store(d={%tmp}/store-fetch/mydb) x
copy x xsingle
store(1, d={%tmp}/store-fetch/mydb) xsingle
copy x xpacked
store(c, d={%tmp}/store-fetch/mydb) xpacked
pagecreate(page=m2) m 1990m01 1991m12
fetch(d={%tmp}/store-fetch/mydb) x xsingle xpacked
smpl 1990m01 1990m06
write {%tmp}/store-fetch/m.txt x xsingle xpacked
shell cat {%tmp}/store-fetch/m.txt
pagecreate(page=q) q 1990q1 1991q4
copy(c=a) {%tmp}/store-fetch/mydb::x xa
copy(c=s) {%tmp}/store-fetch/mydb::x xs
copy(c=f) {%tmp}/store-fetch/mydb::x xf
copy(c=l) {%tmp}/store-fetch/mydb::x xl
write {%tmp}/store-fetch/q.txt xa xs xf xl
shell cat {%tmp}/store-fetch/q.txt
pagecreate(page=a) a 1990 1993
series y = @recode(@trend = 0, 1, @recode(@trend = 1, 4, @recode(@trend = 2, 2.5, 7)))
store(d={%tmp}/store-fetch/mydb) y
pagecreate(page=q2) q 1990q1 1993q4
copy(c=i) {%tmp}/store-fetch/mydb::y ylinear
copy(c=c) {%tmp}/store-fetch/mydb::y ycubic
smpl 1990q4 1993q4
write {%tmp}/store-fetch/a.txt ylinear ycubic
shell cat {%tmp}/store-fetch/a.txt
pagecreate(page=trim) q 1985q1 2005q4
series z = @recode(@date >= @dateval("1990-01-01") and @date < @dateval("2000-01-01"), @trend, na)
store(d={%tmp}/store-fetch/mydb) z
shell sqlite3 {%tmp}/store-fetch/mydb.odb "select name, freq, start, ""end"", obs from records where name = 'Z'"
