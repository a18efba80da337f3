' A dated line graph saved with its workfile and opened again keeps the
' dates of its observation axis: the EPS of the reopened graph labels the
' axis by the periods of 1990, as the graph did before it was saved, and
' not by observation numbers.
wfcreate m 1990m1 1990m12
series y = @trend
line(n=g1) y
wfsave graph_dates_saved_out
wfclose
wfopen graph_dates_saved_out
g1.save(t=eps, w=4, h=3) graph_dates_saved_out
shell grep -o "(1990:[0-9]*)" graph_dates_saved_out.eps | paste -s -d " "
shell rm -f graph_dates_saved_out.eps graph_dates_saved_out.wf1
