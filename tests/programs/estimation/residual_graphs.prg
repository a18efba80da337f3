' tolerance: 1e-9
' The residual graphs of an equation as a user freezes and saves them:
' RESIDS(G) the actual, fitted and residual graph (actual and fitted on
' the right scale, the residual on the left with lines at plus and minus
' the S.E. of regression), RESIDS(N) the residuals alone, RESIDS(S) the
' standardized residuals with lines at plus and minus 1, and RESIDS
' without an option, which is the first graph; each picture's size is
' read back by an independent reader. An equation without estimates has
' no residual graph (error 53). The S.E. of the lines from R 4.2:
'   t <- 0:23; x <- sin(0.8*t) + t/4; y <- 1 + 0.5*x + cos(1.9*t)
'   sigma(lm(y ~ x))   # 0.752882931790464
' (tests/estimation/equation/views/resid_graph_test.cpp checks the graphs'
' series, scales and lines against R.)
%tmp = @temppath
wfcreate q 1990 1995
series x = @sin(0.8 * @trend) + @trend / 4
series y = 1 + 0.5 * x + @cos(1.9 * @trend)
output(t) {%tmp}/residual-graphs-ls
equation e.ls y c x
output off
shell rm -f {%tmp}/residual-graphs-ls.txt
!s = e.@se
shell echo {!s}
freeze(gaf) e.resids(g)
gaf.save(t=png, d=72) residual_graphs_af
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" residual_graphs_af.png | grep -E "format|width|height"
freeze(gn) e.resids(n)
gn.save(t=png, d=72) residual_graphs_n
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" residual_graphs_n.png | grep -E "width|height"
freeze(gs) e.resids(s)
gs.save(t=png, d=72) residual_graphs_s
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" residual_graphs_s.png | grep -E "width|height"
freeze(gd) e.resids
gd.save(t=png, d=72) residual_graphs_d
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" residual_graphs_d.png | grep -E "width|height"
shell rm -f residual_graphs_af.png residual_graphs_n.png residual_graphs_s.png residual_graphs_d.png
equation un
freeze(gu) un.resids(g)
