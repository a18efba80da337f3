' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 2e-6
' The residual tests of equations with ARMA terms: the auxiliary
' regressions take the innovations and, for the serial correlation test and
' the standard White test, their derivatives in every coefficient (the AR
' and MA ones included); @REGS of the other tests and of the compatible
' White test stays the list's regressors. Expected values from R 4.2, with
'   t <- 1:80; x <- sin(0.7*t) + 0.1*((t*17) %% 7)
'   e0 <- (((t*7919) %% 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
'   y <- 1 + 0.5*x + e0 + 0.7*L(e0,1) + 0.4*L(e0,2)   (L the lag, NA first)
' AR(1) on rows 4..80, f(p) = y - b0 - b1 x - rho (y(-1) - b0 - b1 x(-1))
' minimised by optim and polished by Gauss-Newton (b0 1.022301115, b1
' 0.4495302521, rho 0.4088116344); e = f(p), s = sqrt(sum(e^2)/74),
' G = cbind(1 - rho, x - rho x(-1), y(-1) - b0 - b1 x(-1)):
'   AUTO(2): lm(e ~ 0 + G + lags 1, 2 of e, 0 before the first row), F =
'   (n - 5)(sum(e^2) - SSR)/(2 SSR) 15.60705905, n R^2 (centred) 23.28641796
'   HETTEST: lm(e^2 ~ x) F 1.362977124, n R^2 1.374347131, ESS/(2 s^4)
'   0.8046088835; TYPE=GLEJSER lm(abs(e) ~ x) F 0.9068535192, 0.9199132587,
'   ESS/((1 - 2/pi) s^2) 0.8218937992
'   WHITE: lm(e^2 ~ G2^2 + G3^2) F 2.518079874, 4.906416276, 2.872451969;
'   WHITE(C): G2, G2^2, G2*G3, G3, G3^2: F 1.487348357, 7.30052147,
'   4.274076248; WHITE(@COMP): x, x^2: F 0.7649178909, 1.559613549,
'   0.9130727512
'   ARCHTEST(1): lm(e^2 ~ its lag) F 0.4445609971, n R^2 0.4538496208
' MA(1) without backcast (option Z) on rows 3..80, e(t) = y - b0 - b1 x -
' theta e(t-1), e = 0 before; D(t) = (1, x, e(t-1)) - theta D(t-1) (minus
' the derivatives); estimates 1.02898652, 0.4965611552, 0.5828352282:
'   AUTO(2) on D: F 4.874582265, n R^2 9.18283955; s = sqrt(sum(e^2)/75):
'   HETTEST lm(e^2 ~ x) F 0.8818224877, n R^2 0.894647809, ESS/(2 s^4)
'   0.5737664263; WHITE (the MA filter makes the constant's derivative
'   vary, so it is a White regressor): lm(e^2 ~ D1^2 + D2^2 + D3^2) F
'   0.3685403501, n R^2 1.148228864, ESS/(2 s^4) 0.7363961161.
' TESTDROP Z of y c x z ar(1), z = cos(1.1 t) missing at 40: both fits on
' the rows 4..80 but 40 and 41 (z filtered by the AR term), each by
' Gauss-Newton on its AR(1) residuals: F (SSRr - SSRu)/(SSRu/71)
' 15.53723547, LR 75 log(SSRr/SSRu) 14.84211841.
%tmp = @temppath
shell mkdir {%tmp}/spectests-arma
wfcreate u 80
series t = @trend + 1
series x = sin(0.7*t) + 0.1*@mod(t*17, 7)
series e0 = (@mod(t*7919, 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
series y = 1 + 0.5*x + e0 + 0.7*e0(-1) + 0.4*e0(-2)
output(t) {%tmp}/spectests-arma/fit
equation eqa.ls(c=1e-10) y c x ar(1)
equation eqm.ls(z, c=1e-10) y c x ma(1)
output off
freeze(ta) eqa.auto(2)
ta.save(t=txt) {%tmp}/spectests-arma/a
shell tr -d "\r" < {%tmp}/spectests-arma/a.txt | awk "/^Variable/ {p = 1} /^R-squared/ {p = 0} p || NR < 12"
freeze(tb) eqa.hettest
tb.save(t=txt) {%tmp}/spectests-arma/b
shell tr -d "\r" < {%tmp}/spectests-arma/b.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tc) eqa.hettest(type=glejser) @regs
tc.save(t=txt) {%tmp}/spectests-arma/c
shell tr -d "\r" < {%tmp}/spectests-arma/c.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(td) eqa.white
td.save(t=txt) {%tmp}/spectests-arma/d
shell tr -d "\r" < {%tmp}/spectests-arma/d.txt | awk "/^Variable/ {p = 1} /^R-squared/ {p = 0} p || NR < 8"
freeze(te) eqa.white(c)
te.save(t=txt) {%tmp}/spectests-arma/e
shell tr -d "\r" < {%tmp}/spectests-arma/e.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tf) eqa.white(@comp)
tf.save(t=txt) {%tmp}/spectests-arma/f
shell tr -d "\r" < {%tmp}/spectests-arma/f.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tg) eqa.archtest(1)
tg.save(t=txt) {%tmp}/spectests-arma/g
shell tr -d "\r" < {%tmp}/spectests-arma/g.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(th) eqm.auto(2)
th.save(t=txt) {%tmp}/spectests-arma/h
shell tr -d "\r" < {%tmp}/spectests-arma/h.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tj) eqm.hettest
tj.save(t=txt) {%tmp}/spectests-arma/j
shell tr -d "\r" < {%tmp}/spectests-arma/j.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tk) eqm.white
tk.save(t=txt) {%tmp}/spectests-arma/k
shell tr -d "\r" < {%tmp}/spectests-arma/k.txt | awk "/^Variable/ {p = 1} /^R-squared/ {p = 0} p || NR < 8"
series z = cos(1.1*t)
smpl 40 40
z = na
smpl @all
output(t) {%tmp}/spectests-arma/fit2
equation eqd.ls(c=1e-10) y c x z ar(1)
output off
freeze(ti) eqd.testdrop z
ti.save(t=txt) {%tmp}/spectests-arma/i
shell tr -d "\r" < {%tmp}/spectests-arma/i.txt | awk "/^Test Equation:/ {exit} {print}"
