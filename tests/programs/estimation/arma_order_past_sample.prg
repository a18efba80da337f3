' stdin
' An MA order as long as the estimation sample is refused as too few
' observations, as an AR order of that length is: no observation would
' inform its coefficient, and a huge order would exhaust memory in its
' back-cast. 100 observations hold MA(99) but not MA(100).
wfcreate u 100
rndseed 1
series x = nrnd
equation e1.ls x c ma(1000000)
equation e2.ls x c ma(100)
equation e3.ls x c sma(100)
equation e4.ls x c ar(100)
equation e5.ls x c ma(2147483647)
show e1
exit
