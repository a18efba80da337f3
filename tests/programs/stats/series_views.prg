' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The descriptive statistics and the correlogram of 1, 2, 3, 4, printed
' through OUTPUT. Expected values from R 4.2:
'   x <- 1:4; mean(x); median(x); sd(x); e1071::skewness(x, type=1)
'   e1071::kurtosis(x, type=1) + 3; jb <- 4/6 * (0 + (1.64 - 3)^2 / 4)
'   pchisq(jb, 2, lower.tail=FALSE); sum(x); sum((x - mean(x))^2)
'   acf(x, 3); pacf(x, 3); Box.test(x, k, type="Ljung-Box") for k = 1..3
%tmp = @temppath
wfcreate u 4
series x
x.fill 1, 2, 3, 4
shell mkdir -p {%tmp}/stats-series
output(t) {%tmp}/stats-series/views
pon
x.stats
x.correl(3)
poff
output off
shell cat {%tmp}/stats-series/views.txt
