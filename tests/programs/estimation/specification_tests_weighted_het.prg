' tolerance: 1e-6
' The heteroskedasticity tests of a weighted least-squares equation: the
' residuals are tested as the estimation weighted them, and each test
' regressor carries the weights (WGT), unless @UW() takes it without them;
' the White terms carry the squared weights.
' The 120 quarters of breakpoint_weighted.prg. Expected values from R 4 (t,
' x1, x2, e, w, y as there; ww <- w/mean(w); f <- lm(y ~ x1 + x2,
' weights=ww^2); ew <- ww*resid(f); s <- sqrt(sum(ew^2)/117); aux(d, X)
' the F, n R^2 and explained SS of lm(d ~ X)):
'   Breusch-Pagan-Godfrey aux(ew^2, cbind(x1*ww, x2*ww)): F 5.935523809,
'   n R^2 11.0538848, ESS/(2 s^4) 10.10864632
'   Harvey aux(log(ew^2), the same): F 2.108215349, 4.174117988, ESS/(pi^2/2)
'   3.750637615
'   Glejser of @UW(X1) X2, aux(abs(ew), cbind(x1, x2*ww)): F 0.8000871025,
'   1.619060898, ESS/((1-2/pi) s^2) 1.503257233
'   ARCH(2), lm(ew^2 on its lags 1 and 2) over 118 rows: F 0.4940163706,
'   n R^2 1.005171488
'   White aux(ew^2, cbind(ww^2, x1^2*ww^2, x2^2*ww^2)): F 8.400253363, n R^2
'   21.41696127, ESS/(2 s^4) 19.58555664; with cross terms (ww^2, x1*ww^2,
'   x2*ww^2, x1^2*ww^2, x2^2*ww^2, x1*x2*ww^2): F 5.687550336, 27.83366413,
'   25.45355517
%tmp = @temppath
shell mkdir {%tmp}/spectests-whet
wfcreate q 1980q1 2009q4
series t = @trend + 1
series x1 = sin(0.7*t) + 0.1*@mod(t*17, 7)
series x2 = cos(1.3*t) + 0.01*t
series e = (@mod(t*7919, 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
series w = 1 + @mod(t, 3)
series y = 1 + 0.5*x1 - 0.3*x2 + e/w + 0.4*(t >= 41)*x1
output(t) {%tmp}/spectests-whet/fit
equation eqw.ls(w=w) y c x1 x2
output off
freeze(ta) eqw.hettest x1 x2
ta.save(t=txt) {%tmp}/spectests-whet/a
shell tr -d "\r" < {%tmp}/spectests-whet/a.txt | awk "/^Dependent Variable/ {print} /^Variable/ {p = 1} /^R-squared/ {p = 0} p || NR < 8"
freeze(tb) eqw.hettest(type=harvey) x1 x2
tb.save(t=txt) {%tmp}/spectests-whet/b
shell tr -d "\r" < {%tmp}/spectests-whet/b.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tc) eqw.hettest(type=glejser) @uw(x1) x2
tc.save(t=txt) {%tmp}/spectests-whet/c
shell tr -d "\r" < {%tmp}/spectests-whet/c.txt | awk "/^Dependent Variable/ {print} /^Variable/ {p = 1} /^R-squared/ {p = 0} p || NR < 8"
freeze(td) eqw.archtest(2)
td.save(t=txt) {%tmp}/spectests-whet/d
shell tr -d "\r" < {%tmp}/spectests-whet/d.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(te) eqw.white
te.save(t=txt) {%tmp}/spectests-whet/e
shell tr -d "\r" < {%tmp}/spectests-whet/e.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tf) eqw.white(c)
tf.save(t=txt) {%tmp}/spectests-whet/f
shell tr -d "\r" < {%tmp}/spectests-whet/f.txt | awk "/^Variable/ {p = 1} /^R-squared/ {p = 0} p || NR < 8"
