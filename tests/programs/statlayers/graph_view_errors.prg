' The errors of graph view commands, each logged and the run going on: a
' scatter of one series (1767), a layer word that names no layer (1768), a
' contraction that names no statistic (1775), a seasonal graph on annual
' data (1119) and layer options that do not validate (1912).
run(20) graph_view_errors_body.txt
