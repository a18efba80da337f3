' Graph views of series and groups made by view commands with statistical
' layers, written headless to PNG and read back by the independent image
' reader of the test support: a distribution plot with a histogram, a kernel
' density and a fitted normal density; a scatter of a group with a
' regression line and a local regression; an empirical quantile-quantile
' plot of the group's two series in one graph; and on a panel page of 20
' cross-sections the mean over the cross-sections with a two-standard-
' deviation band.
wfcreate u 200
rndseed 11
series x = @nrnd
series y = 1 + 0.5 * x + @nrnd
group g x y
freeze(g1) x.distplot hist kernel theory(dist=normal)
g1.save(t=png, w=600, h=400, u=pixels) view_distplot
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" view_distplot.png | grep -E "format|width|height"
freeze(g2) g.scat(m) linefit nnfit(d=2)
g2.save(t=png, w=600, h=400, u=pixels) view_scatfits
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" view_scatfits.png | grep -E "format|width|height"
freeze(g3) g.qqplot(s) empirical
g3.save(t=png, w=600, h=400, u=pixels) view_qqplot
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" view_qqplot.png | grep -E "format|width|height"
series firm = 1 + @floor((@trend) / 10)
series yr = 1990 + @trend - 10 * @floor((@trend) / 10)
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
freeze(g4) x.line(panel=mean2sd)
g4.save(t=png, w=600, h=400, u=pixels) view_panelmean
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" view_panelmean.png | grep -E "format|width|height"
shell rm -f view_distplot.png view_scatfits.png view_qqplot.png view_panelmean.png
