' Formulas as a user types them on a quarterly page: season dummies, a lag
' chosen per observation by a series, row statistics of groups written in
' place, a sample object read as 0/1, and a new text series made by GENR
' whose text is compared and measured; a formula left open stops the
' program with the unmatched parenthesis.
' Expected values: /usr/bin/python3 -c "import numpy as np, pandas as pd; q=pd.period_range('2000Q1',periods=8,freq='Q').quarter.values; x=(q==2)+2*(q==4); i=np.where(q==1,1,-1); y=np.array([x[t+i[t]] if 0<=t+i[t]<8 else np.nan for t in range(8)]); yl=np.r_[np.nan,y[:-1]]; r=np.nansum(np.c_[x,yl],axis=1)+np.sum(~np.isnan(np.c_[x,y]),axis=1); s=np.isin(np.arange(8),range(2,6)).astype(float); sl=np.r_[0,s[:-1]]; print(y[0],y[4]); print(r[0],r[3]); print(s[2]+sl[2],s[6]+sl[6]); print(len('a'+'bc')*1)"
wfcreate(wf=w1) q 2000q1 2001q4
series x = @seas(2) + 2*@seas(4)
series i = @recode(@seas(1), 1, -1)
series y = x(i)
series r = @rsum(@grp(x, y(-1))) + @robs(@grp(x, y))
sample s 2000q3 2001q2
series inside = s + s(-1)
genr t = "a"
series n = @len(t + "bc") * (t = "a")
vector(8) v
stom(y, v)
!a = v(1)
!b = v(5)
shell echo {!a} {!b}
stom(r, v)
!a = v(1)
!b = v(4)
shell echo {!a} {!b}
stom(inside, v)
!a = v(3)
!b = v(7)
shell echo {!a} {!b}
stom(n, v)
!a = v(2)
shell echo {!a}
series bad = x(
shell echo never reached
