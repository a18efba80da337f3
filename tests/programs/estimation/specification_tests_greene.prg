' tolerance: 1e-6
' The specification tests of an equation on gretl's greene5_1.gdt: the
' quarterly growth of real consumption on a constant, the growth of real
' GDP and its own lag, 1950Q3-2000Q4 (n = 202). Each table is shown down
' to its test equation. Expected values from R 4 with lmtest on the same
' data (y <- diff(log(realcons)); x1 <- diff(log(realgdp)); x2 the lag of
' y; f <- lm(y ~ x1 + x2) over the 202 rows; e <- resid(f); s2 <-
' sum(e^2)/199; aux(d, X) the F, n R^2 and ESS of lm(d ~ X)):
'   bgtest(f, order=4, type="F") 4.79120595 (p 0.00104307813) and
'   bgtest(f, order=4) 18.0762384 (p 0.00119246889) (gretl modtest 4
'   --autocorr the same); order 2: 7.25171203 (p 0.000914448219) and
'   13.8517458 (p 0.00098204553)
'   ARCH(4): lm(e^2 ~ 4 lags of e^2) on 198 rows: F 5.0033636 (4, 193),
'   n R^2 18.6028811 (statsmodels het_arch(e, nlags=4) 18.60288)
'   resettest(f, power=2:3, type="fitted") 2.30649313 (p 0.102294149),
'   power=2: 0.0696624652 (p 0.792103366); 2 (logLik of the fit with the
'   powers of fitted(f) - logLik(f)): 4.67553671 and 0.0710572883
'   bptest(f) 11.8792483, aux(e^2, X) F 6.21702363, ESS/(2 s2^2)
'   59.9469187 = bptest(f, studentize=FALSE) 61.7679875 times (199/202)^2
'   bptest(f, ~ I(x1^2) + I(x2^2)) 47.8253538, F 30.8651443, ESS/(2 s2^2)
'   241.343772; with x1*x2 and the levels 51.2947344, F 13.3422915, 258.851503
'   Harvey aux(log(e^2), X): F 0.31771738, n R^2 0.642961115, ESS/(pi^2/2)
'   0.740562104; Glejser aux(abs(e), X): 1.35775065, 2.71933123,
'   ESS/((1-2/pi) s2) 3.96886444
'   anova and lrtest of lm(y ~ x1 + x2 + lag(x1)) against f: F 7.011141,
'   LR 7.029053; of lm(y ~ x1) against f: F 12.5181226, LR 12.3231829
'   ARCH(2) on 200 rows: F 38.0152682 (2, 197), n R^2 55.693797
%tmp = @temppath
include specification_tests_greene_data.txt
shell mkdir {%tmp}/spectests-greene
freeze(ta) eq1.auto(4)
ta.save(t=txt) {%tmp}/spectests-greene/a
shell tr -d "\r" < {%tmp}/spectests-greene/a.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(ta2) eq1.auto
ta2.save(t=txt) {%tmp}/spectests-greene/a2
shell tr -d "\r" < {%tmp}/spectests-greene/a2.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tb) eq1.archtest(4)
tb.save(t=txt) {%tmp}/spectests-greene/b
shell tr -d "\r" < {%tmp}/spectests-greene/b.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tc) eq1.reset(2)
tc.save(t=txt) {%tmp}/spectests-greene/c
shell tr -d "\r" < {%tmp}/spectests-greene/c.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tc1) eq1.reset
tc1.save(t=txt) {%tmp}/spectests-greene/c1
shell tr -d "\r" < {%tmp}/spectests-greene/c1.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(td) eq1.hettest
td.save(t=txt) {%tmp}/spectests-greene/d
shell tr -d "\r" < {%tmp}/spectests-greene/d.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(te) eq1.white
te.save(t=txt) {%tmp}/spectests-greene/e
shell tr -d "\r" < {%tmp}/spectests-greene/e.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tf) eq1.white(c)
tf.save(t=txt) {%tmp}/spectests-greene/f
shell tr -d "\r" < {%tmp}/spectests-greene/f.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tg) eq1.hettest(type=harvey)
tg.save(t=txt) {%tmp}/spectests-greene/g
shell tr -d "\r" < {%tmp}/spectests-greene/g.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(th) eq1.hettest(type=glejser)
th.save(t=txt) {%tmp}/spectests-greene/h
shell tr -d "\r" < {%tmp}/spectests-greene/h.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(ti) eq1.hettest @white(@regs)
ti.save(t=txt) {%tmp}/spectests-greene/i
shell tr -d "\r" < {%tmp}/spectests-greene/i.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tj) eq1.testadd dy(-1)
tj.save(t=txt) {%tmp}/spectests-greene/j
shell tr -d "\r" < {%tmp}/spectests-greene/j.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tk) eq1.testdrop dc(-1)
tk.save(t=txt) {%tmp}/spectests-greene/k
shell tr -d "\r" < {%tmp}/spectests-greene/k.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tl) eq1.hettest(type=arch, lags=2)
tl.save(t=txt) {%tmp}/spectests-greene/l
shell tr -d "\r" < {%tmp}/spectests-greene/l.txt | awk "/^Test Equation:/ {exit} {print}"
' An MA term estimated with backcasting: the nested tests warn that the
' backcasts differ (its statistics are left out here).
smpl 1950q3 2000q4
output(t) {%tmp}/spectests-greene-estimation
equation eq2.ls dc c dy ma(1)
output off
freeze(tm) eq2.testadd dc(-1)
tm.save(t=txt) {%tmp}/spectests-greene/m
shell tr -d "\r" < {%tmp}/spectests-greene/m.txt | grep -A2 "^WARNING"
