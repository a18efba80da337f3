' A line graph names its series in a legend; a high-low graph of the same
' series draws none, nor does a line graph whose legend is switched off.
wfcreate u 1 10
series hi = @trend + 2
series lo = @trend
line(n=g1) hi lo
g1.save(t=eps, w=4, h=3) graph_legend_kinds_out
shell grep -c "(HI)" graph_legend_kinds_out.eps || true
hilo(n=g2) hi lo
g2.save(t=eps, w=4, h=3) graph_legend_kinds_out
shell grep -c "(HI)" graph_legend_kinds_out.eps || true
g1.legend -display
g1.save(t=eps, w=4, h=3) graph_legend_kinds_out
shell grep -c "(HI)" graph_legend_kinds_out.eps || true
shell rm -f graph_legend_kinds_out.eps
