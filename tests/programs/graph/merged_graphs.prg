' A GRAPH declaration with a graph word makes that graph under the declared
' name; MERGE, reached only this way, joins named graphs into one multiple
' graph of their copies, which outlives the graphs it came from and takes
' the procedures of a graph. A list of graphs frozen makes the same
' multiple graph. A list that mixes a graph with a series is refused.
wfcreate u 20
series y = @trend
series z = y^2
graph g1.line y
graph g2.bar(s) y z
graph g3.merge g1 g2
freeze(g4) g1 g2
delete g1 g2
g3.addtext(t) "Merged"
g4.addtext(t) "Frozen"
graph g5.merge g3 y
