' Distribution and quantile-quantile layers by category over R's warpbreaks,
' written headless to PNG: kernel densities of breaks within wool in one
' panel per tension, and the empirical quantiles of an index against breaks
' within tension. A bar graph of means along tension grouped by wool is
' saved in a workfile, reopened and written again, its labels kept. Each
' file is read back by the independent image reader of the test support.
wfcreate u 54
vector(54) vb
vb.fill 26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36, 36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44, 42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28
mtos(vb, breaks)
series wool = 1 + (@trend >= 27)
series tension = 1 + (@trend >= 9) + (@trend >= 18) - 2 * (@trend >= 27) + (@trend >= 36) + (@trend >= 45)
freeze(gdist) breaks.distplot kernel within(wool) across(tension)
gdist.save(t=png, w=900, h=300, u=pixels) categorical_dist
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" categorical_dist.png | grep -E "format|width|height"
series id = @trend
group g id breaks
freeze(gq) g.qqplot empirical within(tension)
gq.save(t=png, w=600, h=400, u=pixels) categorical_qq
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" categorical_qq.png | grep -E "format|width|height"
bar(n=gbars, contract=mean, elemcommon=2) breaks within(wool) within(tension)
wfsave categorical_labels
wfclose
wfopen categorical_labels
gbars.save(t=png, w=600, h=400, u=pixels) categorical_bars
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" categorical_bars.png | grep -E "format|width|height"
shell rm -f categorical_dist.png categorical_qq.png categorical_bars.png categorical_labels.wf1
