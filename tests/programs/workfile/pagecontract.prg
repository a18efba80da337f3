' PAGECONTRACT as a program uses it: a quarterly page cut to four
' consecutive quarters stays regular through the OBSID series that holds
' its dates; a monthly page whose series DT already holds the dates is
' restructured by DT (no OBSID is made); a dated panel cut to one
' cross-section loses the
' constant cross-section identifier and is annual again; an undated page
' renumbers from 1; a condition on a text series compares with the quoted
' text as typed, in lower case (the first two of five rows stay); and the
' errors (pagecontract_body.txt).
' Expected rows, from pandas:
'   /usr/bin/python3 -c "import pandas as pd; s = pd.Series(range(1, 13), index=pd.period_range('2000Q1', '2002Q4', freq='Q')); print(s['2000Q3':'2001Q2'])"
'   /usr/bin/python3 -c "import pandas as pd; s = pd.Series(range(1, 13), index=pd.period_range('2000-01', '2000-12', freq='M')); print(s['2000-03':'2000-05'])"
'   /usr/bin/python3 -c "import pandas as pd; df = pd.DataFrame({'crossid': [1]*4 + [2]*4 + [3]*4, 'year': list(range(2000, 2004)) * 3, 'x': range(1, 13)}); print(df[df.crossid == 2])"
'   /usr/bin/python3 -c "import numpy as np; x = np.arange(1, 11) * 2; print(x[2:5])"
wfcreate(wf=quarters) q 2000q1 2002q4
series x = @obsnum
pagecontract 2000q3 2001q2
show x
wfcreate(wf=months) m 2000m1 2000m12
series dt = @date
series y = @obsnum
pagecontract 2000m3 2000m5
show y
wfcreate(wf=panel) a 2000 2003 3
series x = @obsnum
pagecontract if crossid = 2
show x
wfcreate(wf=plain) u 10
series x = @obsnum * 2
pagecontract 3 5
show x
wfcreate(wf=texts) u 5
alpha who = @iif(@obsnum < 3, "yes", "no")
series v = @obsnum
pagecontract if who = "yes"
show v
run(20) pagecontract_body.txt
