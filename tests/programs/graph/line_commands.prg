' LINE, DOT and SPIKE with a name make graph objects without a window,
' and freezing a series' line view makes one too: the three named graphs
' can be deleted, and the frozen one is a graph (its view has no text
' form on the terminal).
wfcreate q 1960q1 1999q4
rndseed 1
series y = @nrnd
y(10) = na
line(n=g1) y
dot(n=g2) y
spike(n=g3) y
freeze(gr) y.line
delete g1 g2 g3
show gr
