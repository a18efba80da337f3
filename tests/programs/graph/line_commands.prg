' mask: /\S*/(?=\w+\.png)
' LINE, DOT and SPIKE with a name make graph objects without a window,
' and freezing a series' line view makes one too: the three named graphs
' can be deleted, and the frozen one is a graph (its view is written as a
' picture, as the terminal writes it, and its path printed).
shell rm -f linecmd_gr_*.png
wfcreate q 1960q1 1999q4
rndseed 1
series y = @nrnd
y(10) = na
line(n=g1) y
dot(n=g2) y
spike(n=g3) y
freeze(linecmd_gr) y.line
delete g1 g2 g3
show linecmd_gr
shell head -c 4 linecmd_gr_graph.png | tail -c 3; echo
shell rm -f linecmd_gr_*.png
