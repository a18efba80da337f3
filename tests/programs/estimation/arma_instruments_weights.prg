' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' mask: after \d+ iterations
' (the iteration counts follow the processor's last bits, as the BLAS kernels round)
' ARMA terms with instruments and with weights on the 40 rows of
' tests/estimation/equation/equation_data.h: TSLS with an AR term (the
' lagged dependent variable and regressor join the instruments), the same
' with NOEXINST, LS with W=, and FREEZE of the ARMA roots table. Expected
' numbers from R, the objectives written out and minimised by nlminb (d
' the four columns, L(v, k) v lagged by k, P the projection on Z):
'   TSLS: r <- 2:40; Z <- cbind(1, z, L(y,1), L(x,1))[r,]; e the AR(1)
'     innovations of y - c - b x; nlminb(c(1,1,0.1), function(b) t(e) %*% P
'     %*% e, control=list(rel.tol=1e-15)): 1.48334981282919
'     0.90422758105919 0.362653263434394, standard errors sqrt(diag(
'     sum(e^2)/36 solve(crossprod(P %*% D)))) with D = -de/db:
'     0.843956157344282 0.152853391724217 0.16088672300971, sum(e^2)
'     63.8693198356392
'   W=WT: wn <- w[r]/mean(w[r]); nlminb of sum((wn e)^2): 2.1389691092259
'     0.786164618417338 0.294205126264481, standard errors
'     0.642747006293129 0.1116394929323 0.158415122787256, weighted SSR
'     78.3706093151683 (nls(..., weights=wn^2) agrees to 1e-6)
'   the statistics, N <- 39, tss <- sum((y[r] - mean(y[r]))^2): TSLS R2 1 -
'     sum(e^2)/tss 0.586665301665132, adjusted 0.56370226286875, F (tss -
'     sum((e - P e)^2)) 36/(2 sum(e^2)) 25.7397121002327, second-stage SSR
'     sum((e - P e)^2) 63.1899318808057, Durbin-Watson 2.10886361870828,
'     mean(y[r]) 6.06253846153846, sd 2.01652409183611; W=WT weighted R2
'     0.607531417206912 (tss about the wn^2-weighted mean), F
'     27.8635437055855, DW 2.09637080875628, mean(wn y) 6.12934321453435,
'     sd(wn y) 3.14726452940557, log L -N/2 (1 + log(2 pi) + log(wssr/N))
'     -68.9474057252461, AIC 3.68961055001262, SC 3.81757683048413, HQ
'     3.73552375025718; unweighted R2 0.597565079153279, adjusted
'     0.575207583550684, SSR 62.1850640077779, DW 1.89647504650288
'   NOEXINST with the same instruments written out gives the same estimates.
wfcreate(wf=ar) u 40
vector(40) yv
yv.fill 8.013, 1.989, 7.617, 6.019, 7.219, 9.518, 7.306, 7.593, 7.211, 7.889, 13.726, 7.665, 6.791, 4.869, 5.529, 5.762, 4.168, 6.519, 3.247, 4.08, 4.349, 6.625, 7.229, 4.799, 4.38, 4.69, 6.869, 4.798, 4.179, 5.488, 8.07, 3.834, 6.975, 4.958, 4.824, 6.058, 4.744, 7.446, 5.047, 6.36
vector(40) xv
xv.fill 8.582, 0.394, 6.208, 3.649, 5.222, 8.212, 4.357, 5.91, 3.731, 5.603, 9.666, 8.275, 5.552, 3.782, 5.576, 5.335, 3.127, 7.181, 4.838, 5.182, 5.157, 4.943, 4.788, 4.575, 3.672, 4.925, 6.903, 3.934, 5.497, 5.159, 8.092, 4.358, 7.113, 1.337, 3.653, 5.377, 4.892, 4.209, 3.055, 5.04
vector(40) zv
zv.fill 7.178, 0.288, 5.074, 1.686, 4.187, 6.275, 2.903, 3.848, 0.454, 2.373, 5.342, 4.119, 5.185, 3.504, 4.686, 2.757, 3.565, 4.466, 3.079, 2.168, 3.304, 3.311, 3.434, 1.155, 4.456, 2.704, 3.715, 2.869, 2.197, 0.722, 6.219, 1.537, 4.405, 3.788, 1.159, 4.991, 2.465, 2.881, 2.78, 3.668
vector(40) wv
wv.fill 1.101, 1.283, 0.51, 1.027, 0.743, 1.12, 1.546, 1.12, 1.115, 0.526, 1.412, 1.631, 1.592, 1.48, 1.344, 1.174, 1.818, 1.297, 1.657, 1.059, 0.73, 1.232, 1.384, 0.522, 0.548, 0.619, 1.598, 1.343, 0.885, 1.269, 1.651, 0.766, 0.651, 1.088, 1.428, 0.627, 1.037, 1.429, 1.239, 1.029
series y
mtos(yv, y)
series x
mtos(xv, x)
series z
mtos(zv, z)
series wt
mtos(wv, wt)
equation e1.tsls(c=1e-12) y c x ar(1) @ z
equation e2.tsls(noexinst, c=1e-10) y c x ar(1) @ z x(-1) y(-1)
!same = @abs(e2.@coefs(3) - e1.@coefs(3)) < 1e-7
shell echo {!same}
equation e3.ls(w=wt, c=1e-12) y c x ar(1)
freeze(rt) e3.arma(type=roots, t)
show rt
