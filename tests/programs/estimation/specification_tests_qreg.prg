' tolerance: 1e-6
' The omitted and redundant variable tests of a quantile regression report
' the quasi-likelihood-ratio statistics of the two objectives, scaled by
' the unrestricted fit's sparsity, in place of F and the likelihood
' ratio. The sixty observations of qreg_data.txt and z = 7 (t - 1) mod 5.
' Expected values from R 4 with quantreg (the data as qreg_estimation.prg
' makes them; z <- ((0:59)*7) %% 5; tau <- 0.5; X <- cbind(1, x, z); fu
' <- rq(y ~ x + z); fr <- rq(y ~ x); the sparsity of fitted quantiles, h
' <- bandwidth.rq(tau, 60, hs=TRUE), s <- sum(colMeans(X) * (coef(rq(y ~
' x + z, tau=tau+h)) - coef(rq(y ~ x + z, tau=tau-h))))/(2h) 2.841538018;
' w <- s tau (1 - tau)):
'   rho 22.7928705 and 22.79887901; L = 2 (rho_R - rho_U) / w 0.01691623414
'   (p 0.8965170388), Lambda = 2 rho_U log(rho_R / rho_U) / w
'   0.01691400485 (p 0.8965238194)
%tmp = @temppath
include qreg_data.txt
series z = @mod((@trend)*7, 5)
shell mkdir {%tmp}/spectests-qreg
output(t) {%tmp}/spectests-qreg/fits
equation eqr.qreg(spmethod=fit) y c x
equation equ.qreg(spmethod=fit) y c x z
output off
freeze(ta) eqr.testadd z
ta.save(t=txt) {%tmp}/spectests-qreg/a
shell tr -d "\r" < {%tmp}/spectests-qreg/a.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tb) equ.testdrop z
tb.save(t=txt) {%tmp}/spectests-qreg/b
shell tr -d "\r" < {%tmp}/spectests-qreg/b.txt | awk "/^Test Equation:/ {exit} {print}"
