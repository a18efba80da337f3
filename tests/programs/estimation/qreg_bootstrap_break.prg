' interrupt: 4
' Ctrl-C during a long bootstrap ends the estimation with "User Break":
' no estimate with a missing covariance is reported, and the lines after
' never run.
wfcreate(wf=b) u 20000
series x = nrnd
series y = 1 + x + nrnd
equation eq1.qreg(cov=boot,btreps=100000,btseed=1) y c x
shell echo finished
