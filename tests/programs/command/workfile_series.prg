' A workfile made by command, a series from a vector (MTOS), a series
' declared with its assignment over a sample, its values back in a vector
' (STOM over the whole page: NA outside the sample the assignment used),
' and GENR of a log that meets t = 0: the series is computed, error 64
' stays pending and stops the program.
' Expected values: python3 -c "import numpy as np; t=np.arange(21.); y=np.where((t>=10),2*t,np.nan); print(y[0],y[10],y[20])"
wfcreate(wf=w1) a 1980 2000
vector(21) v
for !i = 1 to 21
  v(!i) = !i - 1
next
mtos(v, t)
smpl 1990 2000
series y = t*2
smpl @all
stom(y, w)
!a = w(1)
!b = w(11)
!c = w(21)
shell echo {!a} {!b} {!c}
genr z = log(t)
shell echo never reached
