' tolerance: 1e-6
' mask: \d\t\t\d\.\d{4}
' The breakpoint tests of a weighted least-squares equation: the linear
' routes fit the unrestricted model to the rows multiplied by the weights
' the equation was estimated with, and the Chow forecast test keeps the
' full-sample scaling of the weights in its test equation, so that both
' sums of squares are on one scale. 120 quarters (1980Q1-2009Q4) of
' closed-formula data with a break in the slope of x1 at 1990Q1; the
' weight w = 1 + (t mod 3) over its mean. Expected values from R 4 with
' lmtest, car and sandwich (t <- 1:120; x1, x2 and e as in
' breakpoint_tests.prg; w <- 1 + (t %% 3); y <- 1 + 0.5*x1 - 0.3*x2 + e/w +
' 0.4*(t >= 41)*x1; W <- (w/mean(w))^2, as R weighs squared residuals;
' f <- lm(y ~ x1 + x2, weights=W); D <- as.numeric(t >= 41); fu <- lm(y ~
' (x1 + x2)*D, weights=W); ssr(m) the weighted sum of squared residuals;
' ll(s, n) = -n/2 (1 + log(2 pi) + log(s/n))):
'   anova(f, fu) F 27.17113752 (p 2.48e-13), 2 (ll(ssr(fu), 120) -
'   ll(ssr(f), 120)) 64.73166422 (= lrtest(f, fu)), W = 3F 81.51341256
'   linearHypothesis(fu, c("D=0","x1:D=0","x2:D=0"), vcov.=vcovHC(fu,
'     type="HC1"), test="Chisq") 83.46838466
'   Chow forecast from 1995Q1: fb <- lm(y ~ x1 + x2, weights=W, subset =
'     t < 61), sb = ssr(fb): ((ssr(f) - sb)/60)/(sb/57) 0.7935998328
'     (p 0.8111526669), 2 (-60 (log(sb/120) + 2.837877) - ll(ssr(f), 120))
'     72.86942475 (p 0.1230518002)
'   Quandt-Andrews at 15%: F_c of lm(y ~ (x1 + x2)*(t > c), weights=W)
'     against f for c = 18..102: max 27.20440033 at c = 41 (1990Q2),
'     log(mean(exp(F/2))) 10.60571501, mean 9.93585997; 3 F_c: 81.613201,
'     37.39100885, 29.80757991
' The probabilities of the Quandt-Andrews statistics are checked against
' another implementation of the response surfaces in the unit tests; here
' they are masked (the mask takes the statistic's last digit with them).
%tmp = @temppath
shell mkdir {%tmp}/breakweighted
wfcreate q 1980q1 2009q4
series t = @trend + 1
series x1 = sin(0.7*t) + 0.1*@mod(t*17, 7)
series x2 = cos(1.3*t) + 0.01*t
series e = (@mod(t*7919, 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
series w = 1 + @mod(t, 3)
series y = 1 + 0.5*x1 - 0.3*x2 + e/w + 0.4*(t >= 41)*x1
output(t) {%tmp}/breakweighted/res
equation eqw.ls(w=w) y c x1 x2
print eqw.chow 1990q1
print eqw.chow(h) 1990q1
print eqw.chow(f) 1995q1
print eqw.ubreak 15
output off
shell tr -d "\r" < {%tmp}/breakweighted/res.txt | awk "/^Test Equation:|^print/ {p = 0} /^Chow|^Quandt/ {p = 1} p"
