' Axis borders of graph views as a user types them: a scatter of a group
' with box plots along both axes, a line graph of a series with a histogram
' beside its axis, and a scatter with kernel densities, each frozen, written
' headless to PNG and read back by the independent image reader of the test
' support.
wfcreate u 120
rndseed 7
series x = @nrnd
series y = 2 + 0.8 * x + @nrnd
group g x y
freeze(b1) g.scat(ab=boxplot)
b1.save(t=png, w=600, h=450, u=pixels) borders_box
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" borders_box.png | grep -E "format|width|height"
freeze(b2) y.line(ab=hist)
b2.save(t=png, w=600, h=450, u=pixels) borders_hist
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" borders_hist.png | grep -E "format|width|height"
freeze(b3) g.scat(ab=kernel)
b3.save(t=png, w=600, h=450, u=pixels) borders_kernel
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" borders_kernel.png | grep -E "format|width|height"
shell rm -f borders_box.png borders_hist.png borders_kernel.png
