' mask: =+\nDependent Variable[\s\S]*?Prob\(F-statistic\)[^\n]*\n=+\n
' tolerance: 1e-6
' The ARMA structure view of LS(Z) Y C X AR(1) MA(1) as graphs, the form
' it takes without T: the roots against the unit circle, the actual and
' model correlograms, the impulse responses with their bands; each frozen
' and saved as a picture. SAVE stores the numbers of each view in matrices.
' Expected numbers from R (y, x the columns below, as in
' arma_structure_views.prg):
'   f <- arima(y, order=c(1,0,1), xreg=cbind(1,x), include.mean=FALSE,
'     method="CSS", optim.method="BFGS", optim.control=list(reltol=1e-16,
'     maxit=10000, ndeps=rep(1e-6,4))); b <- coef(f)
'   RR_AR, RR_MA: 1/polyroot(c(1,-b[1])), 1/polyroot(c(1,b[2])) with Mod()
'   CG rows 2 and 4: ARMAacf(b[1], b[2], 4), ARMAacf(b[1], b[2], 4, pacf=TRUE)
'   CG rows 1 and 3: u <- (y - b[3] - b[4]*x)[2:40]; acf(u, 4), pacf(u, 4)
'   IR row 1: sqrt(f$sigma2 * 39 / 35) * c(1, ARMAtoMA(b[1], b[2], 3))
wfcreate(wf=ar) u 40
vector(40) yv
yv.fill 8.013, 1.989, 7.617, 6.019, 7.219, 9.518, 7.306, 7.593, 7.211, 7.889, 13.726, 7.665, 6.791, 4.869, 5.529, 5.762, 4.168, 6.519, 3.247, 4.08, 4.349, 6.625, 7.229, 4.799, 4.38, 4.69, 6.869, 4.798, 4.179, 5.488, 8.07, 3.834, 6.975, 4.958, 4.824, 6.058, 4.744, 7.446, 5.047, 6.36
vector(40) xv
xv.fill 8.582, 0.394, 6.208, 3.649, 5.222, 8.212, 4.357, 5.91, 3.731, 5.603, 9.666, 8.275, 5.552, 3.782, 5.576, 5.335, 3.127, 7.181, 4.838, 5.182, 5.157, 4.943, 4.788, 4.575, 3.672, 4.925, 6.903, 3.934, 5.497, 5.159, 8.092, 4.358, 7.113, 1.337, 3.653, 5.377, 4.892, 4.209, 3.055, 5.04
series y
series x
mtos(yv, y)
mtos(xv, x)
equation e1.ls(z, c=1e-10) y c x ar(1) ma(1)
freeze(gr) e1.arma(type=roots, save=rr)
gr.save(t=png, d=72) arma_graphs_roots
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" arma_graphs_roots.png | grep -E "width|height"
freeze(gc) e1.arma(type=acf, hrz=4, save=cg)
gc.save(t=png, d=72) arma_graphs_acf
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" arma_graphs_acf.png | grep -E "width|height"
freeze(gi) e1.arma(type=imp, hrz=3, save=ir)
gi.save(t=png, d=72) arma_graphs_imp
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" arma_graphs_imp.png | grep -E "width|height"
shell rm -f arma_graphs_roots.png arma_graphs_acf.png arma_graphs_imp.png
show rr_ar
show rr_ma
show cg
show ir
