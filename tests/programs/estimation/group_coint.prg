' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-5
' The Johansen test as a group's COINT view and as the COINT command on a
' list, with the Osterwald-Lenum values, on the Danish money demand data
' (LRM LRY IBO IDE, gretl's denmark.gdt written out as denmark_data.txt).
' Expected values: eigenvalues, trace and maximum-eigenvalue statistics of
' the restricted-constant case (B): gretl 2022c `coint2 2 LRM LRY IBO IDE
' --rc` (0.46968 0.17424 0.11808 0.042249; trace 52.711 19.095 8.9477
' 2.2878; max 33.616 10.147 6.6598 2.2878), and urca 1.3-3 `ca.jo(x, K=2,
' spec="transitory", ecdet="const")` @lambda, @teststat and the rank-1
' normalised vector V[,1]/V[1,1] (1, -0.9691164, 5.4027719, -4.1403255,
' -6.4780511 for the constant); the 5% and 1% columns are the built-in
' Osterwald-Lenum values. The second table runs without lags typed: the
' group kept "1 1" from the first. The restricted-trend case (D) with no
' lags, typed as the COINT command on the list: gretl `coint2 1 LRM LRY IBO IDE --crt` (eigenvalues 0.45102
' 0.32613 0.22309 0.071913; trace 71.360 38.976 17.662 4.0300; max 32.384
' 21.315 13.632 4.0300). The linear-trend case (C) with the integer
' option 2 on a group: statsmodels 0.13.5 (/usr/bin/python3)
' coint_johansen(numpy.loadtxt("denmark_data.txt"), 0, 2): eig 0.42749967
' 0.22951838 0.10896668 0.02213128, lr1 (trace) 49.72420696 20.72162498
' 7.16317216 1.16375251, lr2 (max) 29.00258198 13.55845282 5.99941964
' 1.16375251. Then what the view refuses, each error logged while the
' run goes on: a group without members (29), a member that is not a
' numeric series, and a test without a trend assumption.
wfcreate(wf=dk) u 55
read denmark_data.txt lrm lry ibo ide
group g lrm lry ibo ide
group g2 lrm lry ibo ide
freeze(tb) g.coint(b, cvtype=ol) 1 1
show tb
freeze(again) g.coint(b, cvtype=ol)
show again
coint(d, cvtype=ol) lrm lry ibo ide 0 0
' An integer option gives a group's test its lags as it does a VAR's:
' here 1 to 2, where a new group's default for 55 observations is 1 to 1.
freeze(t2) g2.coint(c, 2)
%lags = t2(6, 1)
shell echo {%lags}
for !i = 13 to 16
  %e = t2(!i, 2)
  %t = t2(!i, 3)
  %m = t2(!i + 14, 3)
  shell echo {%e} {%t} {%m}
next
run(10) group_coint_errors.txt
