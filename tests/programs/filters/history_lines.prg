' mask: \d\d/\d\d/\d\d - \d\d:\d\d
' The history lines of the filter procedures' outputs, in lower case: an
' HPF trend stored into an existing series keeps that series and gains its
' line; BPF names its type, periods, lag, detrending, order and outputs;
' SMOOTH its method and parameters. The values shown agree with
' /usr/bin/python3 (statsmodels 0.13.5), y = t^1.5 + cos(t), t = 1 .. 8:
'   hpfilter(y, lamb=100)[1]; cffilter(y, 2, 8, drift=True)[0];
'   b = (y[4] - y[0]) / 4; ExponentialSmoothing(y, trend="add",
'     initialization_method="known", initial_level=y[0] - b, initial_trend=b)
'     .fit(smoothing_level=0.5, smoothing_trend=0.2, optimized=False).fittedvalues
wfcreate a 2001 2008
series y = @obsnum ^ 1.5 + @cos(@obsnum)
series tr = 0
y.hpf(lambda=100) tr
show tr.label
show tr
y.bpf(type=cfasym,iorder=1,detrend=d,w=wm) cyc
show cyc.label
show cyc
y.smooth(n,0.5,0.2) sm
show sm.label
show sm
