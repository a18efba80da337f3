' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' The omitted and redundant variables tests of a pool on Grunfeld's ten
' firms: adding K? to I? C F? and dropping it from I? C F? K? give the F
' and likelihood ratio of R's two fits on the stacked sample, and each
' test equation is the other fit:
'   library(plm); data(Grunfeld); r <- lm(inv ~ value, Grunfeld)
'   u <- lm(inv ~ value + capital, Grunfeld); anova(r, u)  # F 81.98955
'   2 * (logLik(u) - logLik(r))                            # LR 69.59412
'   summary(u), summary(r) for the test equations' numbers.
' Then the errors: a word not in the equation, and a test that adds
' nothing. Last the Wald test of C(2) = C(3) with cross-section fixed
' effects, R's:
'   f <- lm(inv ~ value + capital + factor(firm), Grunfeld); b <- coef(f)[2:3]
'   V <- vcov(f)[2:3, 2:3]; d <- b[1] - b[2]; v <- V[1,1] + V[2,2] - 2*V[1,2]
'   d^2 / v (66.99663, F(1, 188) and chi-square(1)), d, sqrt(v)
%tmp = @temppath
run(20) pool_variable_tests_body.txt
