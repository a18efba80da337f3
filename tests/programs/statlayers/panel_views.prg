' Graph views of a group on a panel page of four cross-sections, asked for
' one graph per cross-section: a line graph for every cross-section and
' series, and a scatter matrix of each cross-section; then one graph per
' series of the mean over the cross-sections with its two-deviation band.
' Written headless to PNG and read back by the independent image reader of
' the test support.
wfcreate u 40
rndseed 5
series x = @nrnd
series y = x + @nrnd
series z = y - @nrnd
group g x y z
series firm = 1 + @floor((@trend) / 10)
series yr = 1990 + @trend - 10 * @floor((@trend) / 10)
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
freeze(p1) g.line(m, panel=individual)
p1.save(t=png, w=600, h=400, u=pixels) view_panel_lines
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" view_panel_lines.png | grep -E "format|width|height"
freeze(p2) g.scat(mult=m, panel=i)
p2.save(t=png, w=600, h=400, u=pixels) view_panel_matrices
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" view_panel_matrices.png | grep -E "format|width|height"
freeze(p3) g.line(m, panel=mean2sd)
p3.save(t=png, w=600, h=400, u=pixels) view_panel_means
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" view_panel_means.png | grep -E "format|width|height"
shell rm -f view_panel_lines.png view_panel_matrices.png view_panel_means.png
