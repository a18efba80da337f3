' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The correlogram of an equation's residuals. Expected values from R 4.2:
'   t <- 0:11; x <- sin(0.8*t) + t/4; y <- 1 + 0.5*x + cos(1.9*t)
'   e <- resid(lm(y ~ x)); acf(e, 11); pacf(e, 11)
'   Box.test(e, k, type="Ljung-Box") for k = 1..11
%tmp = @temppath
wfcreate u 12
series x = @sin(0.8 * @trend) + @trend / 4
series y = 1 + 0.5 * x + @cos(1.9 * @trend)
equation e.ls y c x
shell mkdir -p {%tmp}/stats-resid
output(t) {%tmp}/stats-resid/views
pon
e.correl
poff
output off
shell cat {%tmp}/stats-resid/views.txt
