' FORECAST typed without an equation's name in a workfile just opened
' forecasts from its equation, the page's first: the mean of 0, 1, ..., 50
' is 25.
%tmp = @temppath
wfcreate a 1950 2000
series y = @trend
output(t) {%tmp}/estimation
equation eq.ls y c
output off
wfsave {%tmp}/saved
close saved
wfopen {%tmp}/saved
forecast yf
!f = @mean(yf)
shell echo {!f}
