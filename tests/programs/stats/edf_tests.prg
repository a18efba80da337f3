' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The EDF tests of 20 values of a Weibull-like series: Weibull (scale and
' shape estimated, tested through -ln y as an extreme-value maximum),
' extreme value (minimum) with both parameters estimated, and normal with
' the mean given as 0. Expected values from scipy 1.10 and R 4.2 with MASS:
'   t = 1..20; y = 2 (-ln(1 - ((t - 0.5)/20 + 0.01 sin t)))^(1/1.5)
'   Weibull: the root of the profile score in R (uniroot of
'     sum(y^k ln y)/sum(y^k) - 1/k - mean(ln y)), scale mean(y^k)^(1/k);
'     fitdistr(y, "weibull")$sd; scipy cramervonmises(-ln y, "gumbel_r",
'     args=gumbel_r.fit(-ln y)) and A2 = -n - sum((2k-1) ln F + (2n+1-2k) ln(1-F))/n
'   Extreme (min): scipy gumbel_l.fit(y), logpdf sum; R optim(..., hessian=TRUE)
'     for the standard errors; W2 and A2 as above with gumbel_l.cdf
'   Normal, mu = 0: sigma = sqrt(mean(y^2)), standard error sigma/sqrt(2n),
'     cramervonmises(y, "norm", args=(0, sigma)); mean and sd(ddof=1) of y
' The adjusted values and probability bounds follow from these by the
' modifications and tables the view applies.
%tmp = @temppath
wfcreate u 20
series t = @trend + 1
series y = 2 * (-@log(1 - ((t - 0.5) / 20 + 0.01 * @sin(t))))^(1/1.5)
shell mkdir -p {%tmp}/stats-edf
output(t) {%tmp}/stats-edf/views
pon
y.edftest(type=weibull)
y.edftest(type=xmin)
y.edftest(type=normal, p1=0)
poff
output off
shell cat {%tmp}/stats-edf/views.txt
