' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' The quantile process of a median regression at 0.25, 0.5 and 0.75 with
' the Siddiqui sandwich, and its slope and symmetry tests, against R:
'   fits <- lapply(c(0.25, 0.5, 0.75), function(t) rq(y ~ x, tau=t, method="br"))
'   with the joint covariance V_ij = (min(t_i, t_j) - t_i t_j) H_i^-1 X'X H_j^-1,
'   H_i^-1 = solve(crossprod(X * sqrt(f_i))), f_i = pmax(0, 2h/(X (b(t+h) - b(t-h)) - eps^(2/3))),
'   h = bandwidth.rq(t, 60, hs=TRUE); W = (Rb)' solve(R V R') Rb:
'   slopes 6.909975463 (p 0.03158769188), restrictions 0.3262530332 (se
'   0.1248352702) and -0.1046759535 (0.1591496079); symmetry 4.172110629
'   (p 0.1241760063), intercept only 3.751044776. anova.rq(..., test="Wald",
'   joint=TRUE, se="nid", iid=FALSE) reports Tn = 3.454988 = W / 2.
' The saved quantiles, coefficients and joint covariance (the slope of
' 0.5 and its standard error); the process as a graph, saved as 4 x 3
' inches at 72 dots per inch, with its coefficients at three quantiles.
' Then the refusals: a quantile list holding 1, a save name of a series,
' an option the view does not read, an equation without an intercept, and
' a view of a least-squares equation.
include qreg_data.txt
equation eq1.qreg(spmethod=fit) y c x
show eq1.qrprocess(n=4)
show eq1.qrslope
show eq1.qrsymm
show eq1.qrsymm(incpt)
eq1.qrslope(quantout=qv,coefout=cm,covout=cv)
!n = @rows(qv)
!b = cm(2,2)
!v = @sqrt(cv(4,4))
shell echo {!n} {!b} {!v}
freeze(gp) eq1.qrprocess(graph,size=0.9,coefout=gm) 0.25 0.75
gp.save(t=png, d=72, w=4, h=3) qreg_process_graph
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" qreg_process_graph.png | grep -E "width|height"
shell rm -f qreg_process_graph.png
!g = @rows(gm)
shell echo {!g}
run(9) qreg_process_body.txt
