' tolerance: 1e-9
' What system estimation and the members refuse inside a program, each
' error logged while the run goes on: results asked of an unestimated
' system (635), identity weighting with SUR (730), a member without an
' equation index or with one out of range (804), an index where none is
' taken (638), a coefficient that was not estimated (105), no equations
' (84), an equation without observations (464), no instrument list (86),
' an identity (176), MA terms (85), AR terms with FIML (31), stacked
' instruments with GMM (876) or badly written (878, 877); the failed
' estimation keeps the earlier results.
' The R-squared of the consumption equation by least squares, in R:
' summary(lm(consump ~ corpProf + corpProfLag + wages, data = KleinI))$r.squared
' = 0.98100819206489 (systemfit's KleinI), and UPDATECOEFS puts the least-squares
' constant back into C(1): coef(lm(...))[1] = 16.2366002719046. The
' members C(1) and C(2) of the least-squares system are the first two of
' coef(lm(consump ~ corpProf + corpProfLag + wages, data = KleinI)):
' 16.2366002719046 and 0.192934381311943 (their sum 16.4295346532165).
%tmp = @temppath
run(20) system_errors_body.txt
