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
' nothing.
run(20) pool_variable_tests_body.txt
