' tolerance: 1e-5
' RESET of equations estimated by other methods than least squares: the
' test equation names the powers of the fitted values of a scratch series
' and is estimated by the equation's own method, two-stage least squares
' (F from the second-stage sums of squares) and quantile regression (the
' quasi-likelihood-ratio statistics). 120 quarters of closed-formula data.
' Expected values from R 4 with quantreg (t <- 1:120; x1 <- sin(0.7*t) +
' 0.1*((t*17) %% 7); x2 <- cos(1.3*t) + 0.01*t; e <- (((t*7919) %%
' 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t); z1 <- sin(0.7*t); z2 <-
' ((t*17) %% 7)/10; y <- 1 + 0.5*x1 - 0.3*x2 + e + 0.2*x1^2):
'   two-stage least squares on the instruments Z = (1, x2, z1, z2): with P
'   the projection on Z, b = solve(X'PX, X'Py), SSR = |y - Xb|^2 and the
'   second-stage SSR2 = |y - PXb|^2 of X = (1, x1, x2) and of X with
'   (Xb)^2 added: ((SSR2_R - SSR2_U)(120 - 4))/SSR_U 0.02654491939 (p
'   0.8708601022)
'   quantile regression at the median: fr <- rq(y ~ x1 + x2), d2 <-
'   fitted(fr)^2, fu <- rq(y ~ x1 + x2 + d2); the sparsity of fu from
'   fitted quantiles (h <- bandwidth.rq(0.5, 120, hs=TRUE), the mean
'   regressor row times the coefficient difference at 0.5 +- h, over 2h)
'   0.8502773873; L 9.662137308 (p 0.001881046477), Lambda 9.385984365
'   (p 0.002186506168)
%tmp = @temppath
shell mkdir {%tmp}/spectests-reset
wfcreate q 1980q1 2009q4
series t = @trend + 1
series x1 = sin(0.7*t) + 0.1*@mod(t*17, 7)
series x2 = cos(1.3*t) + 0.01*t
series e = (@mod(t*7919, 1013)/1013 - 0.5) + 0.3*sin(5.1*t*t)
series z1 = sin(0.7*t)
series z2 = @mod(t*17, 7)/10
series y = 1 + 0.5*x1 - 0.3*x2 + e + 0.2*x1^2
output(t) {%tmp}/spectests-reset/fits
equation eqt.tsls y c x1 x2 @ c x2 z1 z2
equation eqq.qreg(spmethod=fit) y c x1 x2
output off
freeze(ta) eqt.reset(1)
ta.save(t=txt) {%tmp}/spectests-reset/a
shell tr -d "\r" < {%tmp}/spectests-reset/a.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tb) eqq.reset(1)
tb.save(t=txt) {%tmp}/spectests-reset/b
shell tr -d "\r" < {%tmp}/spectests-reset/b.txt | awk "/^Test Equation:/ {exit} {print}"
' The scratch series is gone again.
!o = @isobject("fitted")
shell echo {!o}
