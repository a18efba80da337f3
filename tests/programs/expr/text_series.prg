' Text series made by GENR from a text formula, read back in a sample
' condition and joined with their own lag: the missing text before the
' first observation joins as the empty text.
' Expected values: python3 -c "x=range(1,7); name=['big' if k>3 else 'small' for k in x]; y=[10*k if name[k-1]=='big' else None for k in x]; label=[name[t]+'-'+(name[t-1] if t>0 else '') for t in range(6)]; print('NA' if y[2] is None else y[2], y[3]); print(len(label[0]), len(label[3]))"
wfcreate(wf=w1) u 1 6
series x = @obsnum
genr name = @recode(x > 3, "big", "small")
smpl if name = "big"
series y = x * 10
smpl @all
vector(6) v
stom(y, v)
!a = v(3)
!b = v(4)
shell echo {!a} {!b}
genr label = name + "-" + name(-1)
series n = @len(label)
stom(n, v)
!a = v(1)
!b = v(4)
shell echo {!a} {!b}
