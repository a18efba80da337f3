' A series list naming no object is refused and makes no graph.
wfcreate u 10
line(n=g1) nosuch
