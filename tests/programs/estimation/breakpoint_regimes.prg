' tolerance: 1e-4
' mask: \d\t\t\d\.\d{4}
' The breakpoint tests of a nonlinear least-squares equation, which
' re-estimate the whole equation on each regime, and of a linear one
' whose sample has an IF condition, which every test sample keeps.
' Expected values from R 4 on the same data (t <- 1:120; x1, x2 and e as
' in breakpoint_tests.prg; y2 <- 1 + 0.5*x1 + exp(0.3*x2) + e; st <-
' list(a=1, b=0.5, c=0.3); f <- nls(y2 ~ a + b*x1 + exp(c*x2), start=st);
' each regime the same nls with subset=; k = 3):
'   breaks 1990Q1 and 2000Q1 (t < 41, 41 <= t < 81, t >= 81): F = (n - 3k)
'     (SSR - sum SSR_j) / (2k sum SSR_j) 0.1702666898 with F(6, 111),
'     LR = 2 (-n/2 (1 + log 2 pi + log(sum SSR_j / n)) - logLik(f))
'     1.099381172, W = d' O^-1 d (n - 3k) / sum SSR_j with d the
'     differences of consecutive regimes' coefficients and O the band of
'     vcov(fit_j) / sigma_j^2: 1.03276541 (the fits' own convergence
'     differs in the fifth digit of W)
'   the same with White's covariance (ls(h)): W = d' O^-1 d (n - 3k)/n with
'     O the band of HC0_j n / (n - 3k), HC0_j = B (sum e^2 g g') B, B =
'     solve(crossprod(G)), G the gradient (1, x1, x2 exp(c x2)): 1.248428127
'     (an integer n div (n - 3k) would give 1.34965203)
'   Quandt-Andrews at 30%: candidates c = 36..84 (t <= c, t > c): max F
'     1.875746353 at c = 59 (1994Q4), exp 0.4109467368, mean 0.7392668654;
'     the Wald forms 5.63666553, 1.50905168, 2.22863307
'   the linear equation over 1980Q1 2009Q4 IF x2 > 0.3 (fc <- lm(y ~ x1 +
'     x2, subset = x2 > 0.3)): the Chow forecast test from 1995Q1 with the
'     condition kept, fb <- lm(y ~ x1 + x2, subset = x2 > 0.3 & t < 61):
'     ((SSR - SSR_b)/n_f)/(SSR_b/(n_b - 3)) and 2 (-n/2 (log(SSR_b/n) +
'     2.837877) - logLik(fc)): n = 73, n_b = 29, F 0.5666328642, LR
'     49.08460979; the Chow test at 1995Q1 over the same rows: anova F
'     1.726414719, lrtest 5.435573294; Quandt-Andrews at 25% over the 73
'     rows (u = 19, 36 candidates): max F 4.670226053 at 1990Q4, exp
'     1.204043121, mean 2.148389858
' The probabilities of the Quandt-Andrews statistics are checked against
' another implementation of the response surfaces in the unit tests; here
' they are masked (the mask takes the statistic's last digit with them).
%tmp = @temppath
shell mkdir {%tmp}/breakregimes
wfcreate q 1980q1 2009q4
series t = @trend + 1
series x1 = sin(0.7*t) + 0.1*@mod(t*17, 7)
series x2 = cos(1.3*t) + 0.01*t
series e = (@mod(t*7919, 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
series y = 1 + 0.5*x1 - 0.3*x2 + e + 0.4*(t >= 41)*x1
series y2 = 1 + 0.5*x1 + exp(0.3*x2) + e
c(1) = 1
c(2) = 0.5
c(3) = 0.3
output(t) {%tmp}/breakregimes/res
equation eq2.ls y2 = c(1) + c(2)*x1 + exp(c(3)*x2)
print eq2.chow 1990q1 2000q1
print eq2.ubreak 30
equation eq2h.ls(h) y2 = c(1) + c(2)*x1 + exp(c(3)*x2)
print eq2h.chow 1990q1 2000q1
smpl 1980q1 2009q4 if x2 > 0.3
equation eqc.ls y c x1 x2
print eqc.chow(f) 1995q1
print eqc.chow 1995q1
print eqc.ubreak 25
output off
shell tr -d "\r" < {%tmp}/breakregimes/res.txt | awk "/^Test Equation:|^print|^smpl|^equation/ {p = 0} /^Chow|^Factor|^Quandt/ {p = 1} p"
