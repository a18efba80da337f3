' PAGEAPPEND as a program uses it: the annual source's observations 2011
' to 2013 go to the end of the annual destination, X merging by name, the
' formula F keeping its formula while the source's F goes to F_A, Y new;
' OID holds each observation's date on its page of origin and WID 0 for
' old and 1 for appended rows; C is never copied by ALLOBJ, a matrix is
' (with its elements); an empty
' sample changes nothing and keeps the structure; a page appended to
' itself duplicates its rows; an alpha Z that cannot merge into the numeric
' Z goes to the series SUFFIX names; and the errors
' (pageappend_body.txt).
' Expected rows, from pandas:
'   /usr/bin/python3 -c "import pandas as pd; dest = pd.DataFrame({'x': [1, 2, 3]}); src = pd.DataFrame({'x': [100, 200, 300, 400, 500], 'f': [-1, -2, -3, -4, -5], 'y': [1, 2, 3, 4, 5]}); out = pd.concat([dest, src[(src.index >= 1) & (src.index <= 3)]], ignore_index=True); out['f_a'] = out.pop('f'); out['f'] = out.x * 10; out['wid'] = [0] * 3 + [1] * 3; print(out)"
'   /usr/bin/python3 -c "import datetime; print([datetime.date(y, 1, 1).toordinal() - 1 for y in (2001, 2002, 2003, 2011, 2012, 2013)])"  (OID)
'   /usr/bin/python3 -c "import pandas as pd; d = pd.DataFrame({'z': [1.5, 2.5]}); print(pd.concat([d, d], ignore_index=True))"
'   /usr/bin/python3 -c "import numpy as np; print(np.array([1, 2, 3, 4]).reshape(2, 2, order='F')[1, 1])"  (M filled by columns)
wfcreate(wf=appends, page=dest) a 2001 2003
series x = @obsnum
frml f = x * 10
pagecreate(page=src) a 2010 2014
series x = @obsnum * 100
series f = -@obsnum
series y = @obsnum
c(1) = 5
matrix(2, 2) m
m.fill 1, 2, 3, 4
pageselect dest
pageappend(smpl=2011 2013, obsid=oid, wfid=wid) src
group g oid wid x f f_a y
show g
pageappend(allobj) src
!c = c(1)
shell echo {!c}
!m = @isobject("m") * m(2, 2)
shell echo {!m}
pagecreate(page=twice) a 1990 1991
series z = @obsnum + 0.5
pageappend(smpl=if z > 100) twice
show z
pageappend twice
show z
pagecreate(page=other) u 1
alpha z = "nine"
pageselect twice
pageappend(suffix=_new) other
show z z_new
run(20) pageappend_body.txt
