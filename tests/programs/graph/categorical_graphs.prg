' Categorical graphs of R's warpbreaks written headless to PNG: box plots of
' breaks by tension, the means of breaks within wool across tension as three
' titled panels on one scale, the raw lines of breaks by wool in each
' tension's panel, the means of an index against breaks by tension, and the
' histogram view of breaks. Each file is
' read back by the independent image reader of the test support.
wfcreate u 54
vector(54) vb
vb.fill 26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36, 36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44, 42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28
mtos(vb, breaks)
series wool = 1 + (@trend >= 27)
series tension = 1 + (@trend >= 9) + (@trend >= 18) - 2 * (@trend >= 27) + (@trend >= 36) + (@trend >= 45)
boxplot(n=gbox) breaks within(tension)
gbox.save(t=png, w=600, h=400, u=pixels) categorical_box
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" categorical_box.png | grep -E "format|width|height"
bar(n=gmeans, contract=mean) breaks within(wool) across(tension)
gmeans.save(t=png, w=900, h=300, u=pixels) categorical_means
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" categorical_means.png | grep -E "format|width|height"
bar(n=gsd, contract=sd) breaks within(tension, inctot) across(wool, iscale)
gsd.save(t=png, w=900, h=300, u=pixels) categorical_sd
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" categorical_sd.png | grep -E "format|width|height"
line(n=graw) breaks within(wool) across(tension)
graw.save(t=png, w=900, h=300, u=pixels) categorical_raw
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" categorical_raw.png | grep -E "format|width|height"
series id = @trend
xy(n=gxy, contract=mean) id breaks within(tension)
gxy.save(t=png, w=600, h=400, u=pixels) categorical_xy
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" categorical_xy.png | grep -E "format|width|height"
freeze(ghist) breaks.hist
ghist.save(t=png, w=600, h=400, u=pixels) histogram_view
shell python3 "$(readlink /proc/$PPID/cwd)/../../support/graphics_file_check.py" histogram_view.png | grep -E "format|width|height"
shell rm -f categorical_box.png categorical_means.png categorical_sd.png categorical_raw.png categorical_xy.png histogram_view.png
