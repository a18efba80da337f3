' tolerance: 1e-6
' The nested tests of a panel equation: TESTADD and TESTDROP estimate the
' test equation with the equation's effects, so the pair compares two
' within fits (the residual tests stay refused on a panel, error 1302).
' Grunfeld's panel as in ../panel/effects_grunfeld.prg. Expected values
' from R 4.2, with
'   fr <- lm(inv ~ value + factor(firm), d); fu <- lm(inv ~ value + capital + factor(firm), d)
'   anova(fr, fu): F 319.2141231, Pr 2.2e-42; 2*(logLik(fu) - logLik(fr)): 198.498257
%tmp = @temppath
shell mkdir {%tmp}/spectests-panel
wfcreate(wf=grunfeld) u 200
read ../panel/grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
output(t) {%tmp}/spectests-panel/fit
equation fr.ls(cx=f) inv c value
equation fu.ls(cx=f) inv c value capital
output off
freeze(ta) fr.testadd capital
ta.save(t=txt) {%tmp}/spectests-panel/a
shell tr -d "\r" < {%tmp}/spectests-panel/a.txt | awk "/^Test Equation:/ {exit} {print}"
freeze(tb) fu.testdrop capital
tb.save(t=txt) {%tmp}/spectests-panel/b
shell tr -d "\r" < {%tmp}/spectests-panel/b.txt | awk "/^Test Equation:/ {exit} {print}"
