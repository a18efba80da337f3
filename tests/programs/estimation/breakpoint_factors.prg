' tolerance: 1e-5
' The factor breakpoint test over an alpha series: its texts are the
' factor values, in byte order, on the linear route of a list equation and
' on the regime route of a nonlinear one (each regime's sample condition
' compares the text). 120 quarters of the data of breakpoint_tests.prg with
' g = "low", "mid" or "high" for (13 t mod 3) = 0, 1, 2. Expected values
' from R 4 with lmtest (t, x1, x2, e, y, y2 as in breakpoint_tests.prg and
' breakpoint_regimes.prg; sex <- (t*13) %% 3; g <- ifelse(sex == 0, "low",
' ifelse(sex == 1, "mid", "high"))):
'   f <- lm(y ~ x1 + x2), fu <- lm(y ~ x1*factor(g) + x2*factor(g)):
'     anova F 0.5983259291, lrtest 3.819594172, W = 6F 3.589955574 (the
'     numeric factor sex gives the same)
'   fn <- nls(y2 ~ a + b*x1 + exp(c*x2), start=list(a=1, b=0.5, c=0.3)),
'     the same nls on each group (subset = g == v), S the sum of their
'     deviances: F = (n - 3k)(deviance(fn) - S)/(2k S) 0.7351179763, LR =
'     2 (-n/2 (1 + log(2 pi) + log(S/n)) - logLik(fn)) 4.676032502, W =
'     d' O^-1 d (n - 3k) / S with d the differences of consecutive groups'
'     coefficients (groups in the order high, low, mid) and O the band of
'     vcov(fit_j) / sigma_j^2: 4.502459768
%tmp = @temppath
shell mkdir {%tmp}/breakfactors
wfcreate q 1980q1 2009q4
series t = @trend + 1
series x1 = sin(0.7*t) + 0.1*@mod(t*17, 7)
series x2 = cos(1.3*t) + 0.01*t
series e = (@mod(t*7919, 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
series sex = @mod(t*13, 3)
series y = 1 + 0.5*x1 - 0.3*x2 + e + 0.4*(t >= 41)*x1
series y2 = 1 + 0.5*x1 + exp(0.3*x2) + e
alpha g = @recode(sex = 0, "low", @recode(sex = 1, "mid", "high"))
c(1) = 1
c(2) = 0.5
c(3) = 0.3
output(t) {%tmp}/breakfactors/res
equation eq1.ls y c x1 x2
print eq1.facbreak g
equation eq2.ls y2 = c(1) + c(2)*x1 + exp(c(3)*x2)
print eq2.facbreak g
output off
shell tr -d "\r" < {%tmp}/breakfactors/res.txt | awk "/^Test Equation:|^print|^equation/ {p = 0} /^Factor Breakpoint/ {p = 1} p"
