' tolerance: 1e-6
' RESET and the Breusch-Godfrey test of a weighted least-squares equation:
' the test equations (the powers of the fitted values added; the residuals
' on the regressors and their zero-filled lags) are fitted to the rows
' multiplied by the weights, as the equation was. The 120 quarters of
' breakpoint_weighted.prg.
' Expected values from R 4 (t, x1, x2, e, w, y as there; W <- (w/mean(w))^2,
' as R weighs squared residuals; f <- lm(y ~ x1 + x2, weights=W); fit <-
' fitted(f); fu the same with I(fit^2), and I(fit^3) for two terms):
'   one term: anova F 0.1811977005 (p 0.6711346953), 2 (logLik(fu) -
'   logLik(f)) 0.1872996495 (p 0.6651736633)
'   two terms: F 0.1163030305 (p 0.8903099949), LR 0.2424742289 (p
'   0.885823893)
'   Breusch-Godfrey: e <- resid(f); L the lags 1..p of e, 0 before the
'   start; aux <- lm(e ~ x1 + x2 + L, weights=W); F = (n - 3 - p)
'   (sum(W e^2) - deviance(aux)) / (p deviance(aux)), n R^2 of aux:
'   p = 2: F 3.79828639 (p 0.02527096767), 7.435678771 (p 0.02428638472)
'   p = 4: F 4.491422959 (p 0.002096854896), 16.46143345 (p 0.00245855862)
%tmp = @temppath
shell mkdir {%tmp}/spectests-weighted
wfcreate q 1980q1 2009q4
series t = @trend + 1
series x1 = sin(0.7*t) + 0.1*@mod(t*17, 7)
series x2 = cos(1.3*t) + 0.01*t
series e = (@mod(t*7919, 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
series w = 1 + @mod(t, 3)
series y = 1 + 0.5*x1 - 0.3*x2 + e/w + 0.4*(t >= 41)*x1
output(t) {%tmp}/spectests-weighted/fit
equation eqw.ls(w=w) y c x1 x2
output off
freeze(ta) eqw.reset(1)
ta.save(t=txt) {%tmp}/spectests-weighted/a
shell tr -d "\r" < {%tmp}/spectests-weighted/a.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tb) eqw.reset(2)
tb.save(t=txt) {%tmp}/spectests-weighted/b
shell tr -d "\r" < {%tmp}/spectests-weighted/b.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tc) eqw.auto(2)
tc.save(t=txt) {%tmp}/spectests-weighted/c
shell tr -d "\r" < {%tmp}/spectests-weighted/c.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(td) eqw.auto(4)
td.save(t=txt) {%tmp}/spectests-weighted/d
shell tr -d "\r" < {%tmp}/spectests-weighted/d.txt | awk "/^Weight series:/ {print} /^Test Equation:/ {p = 1} !p {print}"
