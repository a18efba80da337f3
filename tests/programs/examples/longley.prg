' program: ../../../examples/longley.prg
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' The sample program on Longley's data. Checked against R 4.2 (datasets::longley):
' lm(Employed ~ ., longley) gives the coefficients and standard errors of EQ_ALL
' (-3482.259 (890.4204), 0.015062 (0.084915), ..., 1.829151 (0.455478)); the
' certified values of NIST's copy are 1000 times these. Wald: anova of the
' small against the full model, F(3, 9) = 1.746495, p 0.2270.
