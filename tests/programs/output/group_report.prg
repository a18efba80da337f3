' The formatted table of a quarterly group (DTABLE): each year a block
' headed by its year, the quarters and the annual average, under the
' automatic format (one decimal for values in the hundreds, none for whole
' numbers). Expected values:
'   /usr/bin/python3 -c 'import numpy as np, pandas as pd; t=np.arange(12.); i=pd.period_range("1990Q1",periods=12,freq="Q").to_timestamp(); s1=pd.Series(100+t+5*np.sin(t),i); s2=pd.Series(50+2*t,i); print(s1.round(1).values, s1.resample("A").mean().round(1).values, s2.resample("A").mean().values)'
wfcreate q 1990 1992
series s1 = 100 + @trend + 5*sin(@trend)
series s2 = 50 + 2*@trend
group g s1 s2
g.dtable
smpl 1991q1 1992q4
show g.dtable
