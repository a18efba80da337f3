' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' The graph views of a VAR and the AR roots of a VEC as a user types them.
' A VAR(2) of the macrodata growth rates: its residual graph, its AR roots
' as a graph and its endogenous series as graphs, each frozen and saved
' as 4 x 3 inches at 72 dots per inch, and the response of y1 to y2 saved
' as PostScript, whose observation axis numbers the 10 periods 1 to 10
' (the texts it shows that are whole numbers). Then the VEC of the Danish money
' demand data (rank 1, case C, one lagged difference): its roots are those
' of the VAR in levels it implies, three of them the unit roots it imposes.
' Expected moduli: statsmodels 0.13.5, A = VECM(x, k_ar_diff=1,
' coint_rank=1, deterministic="co").fit().var_rep, C the companion matrix
' of A, sorted(abs(numpy.linalg.eigvals(C)), reverse=True): 1, 1, 1,
' 0.6611726247770879, 0.5177608126992708 (twice), 0.40045754437833003,
' 0.2293008175867039.
wfcreate(wf=v) u 202
read var_macro_data.txt y1 y2 y3
var v
v.ls 1 2 y1 y2 y3 @ c
freeze(gr) v.resids
gr.save(t=png, d=72, w=4, h=3) var_graphs_resids
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" var_graphs_resids.png | grep -E "width|height"
freeze(ga) v.arroots(graph)
ga.save(t=png, d=72, w=4, h=3) var_graphs_roots
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" var_graphs_roots.png | grep -E "width|height"
freeze(ge) v.endog(g)
ge.save(t=png, d=72, w=4, h=3) var_graphs_endog
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" var_graphs_endog.png | grep -E "width|height"
freeze(gi) v.impulse(g) y1 @ y2
gi.save(t=eps, w=4, h=3) var_graphs_impulse
shell grep -o "^([0-9]*) show" var_graphs_impulse.eps | cut -d" " -f1 | paste -s -d " "
shell rm -f var_graphs_resids.png var_graphs_roots.png var_graphs_endog.png var_graphs_impulse.eps
wfcreate(wf=dk) u 55
read denmark_data.txt lrm lry ibo ide
var w
w.ec(c, 1) 1 1 lrm lry ibo ide
freeze(tr) w.arroots(save=roots)
%title = tr(1,1)
%verdict = tr(18,1)
shell echo {%title}
shell echo {%verdict}
vector(8) moduli
for !j = 1 to 8
  moduli(!j) = @sqrt(roots(1, !j)^2 + roots(2, !j)^2)
next
show moduli
