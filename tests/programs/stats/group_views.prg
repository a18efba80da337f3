' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The statistics of a group over the common sample and over each member's
' own, the cross-correlogram and the pairwise Granger tests, each pair on
' its own common sample (X is missing at observation 6, Z at 21). Expected
' values from R 4.2 with t <- 0:29 and the series below (x[6] <- NA,
' z[21] <- NA):
'   statistics: mean, median, max, min, sd, e1071::skewness(v, type=1),
'   e1071::kurtosis(v, type=1) + 3, jb <- n/6 (S^2 + (K-3)^2/4),
'   pchisq(jb, 2, lower.tail=FALSE), sum, sum of squared deviations and n
'   of v[complete.cases(x, y, z)] and of each series without its NAs;
'   cross-correlations: ccf(y, w, lag.max=4) (lag i is R's lag i, lead i
'   R's lag -i);
'   Granger: for each pair, anova(lm(e ~ e1 + e2), lm(e ~ e1 + e2 + c1 + c2))
'   over the complete cases of e, c and their first two lags (the same as
'   lmtest::grangertest(e ~ c, order=2) on the pair's complete data).
%tmp = @temppath
wfcreate u 30
series x = @sin(1.3 * @trend) + 0.1 * @trend
series y = @cos(0.7 * @trend) + 0.5 * @sin(1.3 * (@trend - 1))
series z = @cos(2.1 * @trend) - 0.05 * @trend
series w = @sin(0.9 * @trend)^2
smpl 6 6
x = na
smpl 21 21
z = na
smpl @all
group g x y z
group h y w
shell mkdir -p {%tmp}/stats-group
output(t) {%tmp}/stats-group/views
pon
g.stats
g.stats(i)
h.cross(4)
g.cause(2)
poff
output off
shell cat {%tmp}/stats-group/views.txt
