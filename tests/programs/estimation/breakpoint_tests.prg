' tolerance: 1e-6
' mask: \d\t\t\d\.\d{4}
' The breakpoint tests of a least-squares equation by its linear routes,
' on 120 quarters (1980Q1-2009Q4) of closed-formula data with a break in
' the slope of x1 at 1990Q1. Expected values from R 4 with lmtest, car and
' sandwich on the same data (t <- 1:120; x1 <- sin(0.7*t) +
' 0.1*((t*17) %% 7); x2 <- cos(1.3*t) + 0.01*t; e <- (((t*7919) %% 1013)/1013
' - 0.5) + 0.3*sin(5.1*t*t); sex <- (t*13) %% 3; y <- 1 + 0.5*x1 - 0.3*x2 +
' e + 0.4*(t >= 41)*x1; f <- lm(y ~ x1 + x2); D <- as.numeric(t >= 41);
' fu <- lm(y ~ (x1 + x2)*D)):
'   anova(f, fu) F 5.063395054, lrtest(f, fu) 15.01046086, W = 3F 15.19018516
'   fv <- lm(y ~ x1 + x2 + D:x1): F 15.05220428, LR 14.64066704
'   three regimes (D2 <- t >= 81; lm(y ~ (x1 + x2)*factor(D + D2))):
'     F 2.514112869, LR 15.29082256
'   linearHypothesis(fu, c("D=0","x1:D=0","x2:D=0"), vcov.=vcovHC(fu,
'     type="HC1"), test="Chisq") 16.12572712
'   lm(y ~ x1*factor(sex) + x2*factor(sex)) against f: F 0.5983259291,
'     LR 3.819594172, W = 6F 3.589955574
'   Chow forecast from 1995Q1: fb <- lm(y ~ x1 + x2, subset = t < 61);
'     ((SSR - SSR_b)/60)/(SSR_b/57) 0.6582363601 (p 0.9442246),
'     2 (-60 (log(SSR_b/120) + 2.837877) - logLik(f)) 63.1717813 (p 0.3649586)
'   Quandt-Andrews at 15%: candidates c = 18..102 (the first observation
'     of the second regime, 0-based), F_c of lm(y ~ (x1 + x2)*(t > c))
'     against f: max 5.063922627 at c = 41 (1990Q2), log(mean(exp(F/2)))
'     1.073113802, mean 1.767169712; 3 F_c: 15.19176788, 4.747516969,
'     5.301509135; the HC1 Wald statistics as above: max 16.21799871 at
'     c = 41, exp 5.245773414, mean 6.734800834
' The probabilities of the Quandt-Andrews statistics are checked against
' another implementation of the response surfaces in the unit tests; here
' they are masked (the mask takes the statistic's last digit with them).
%tmp = @temppath
shell mkdir {%tmp}/breakpoints
wfcreate q 1980q1 2009q4
series t = @trend + 1
series x1 = sin(0.7*t) + 0.1*@mod(t*17, 7)
series x2 = cos(1.3*t) + 0.01*t
series e = (@mod(t*7919, 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
series sex = @mod(t*13, 3)
series y = 1 + 0.5*x1 - 0.3*x2 + e + 0.4*(t >= 41)*x1
output(t) {%tmp}/breakpoints/res
equation eq1.ls y c x1 x2
equation eqn.ls(n) y c x1 x2
print eq1.chow 1990q1
print eq1.chow 1990q1 @ x1
print eq1.chow 1990q1 @ c x1 x2
print eq1.chow 2000q1 1990q1
print eq1.chow(h) 1990q1
print eqn.chow 1990q1
print eq1.facbreak sex
print eq1.chow(f) 1995q1
print eq1.ubreak 15
print eq1.ubreak(h, lfname=lf, wfname=x1) 15
output off
shell tr -d "\r" < {%tmp}/breakpoints/res.txt | awk "/^Test Equation:|^print/ {p = 0} /^Chow|^Factor|^Quandt/ {p = 1} p"
' The LR series holds the statistics at the candidates, NA elsewhere; the
' Wald series took a free name, as X1 is taken.
vector(3) check
check(1) = @max(lf)
check(2) = @obs(lf)
check(3) = @max(x101)
show check
