' tolerance: 1e-6
' Panel estimates survive WFSAVE and WFOPEN: on Grunfeld's panel (plm's
' data set: firm, year, inv, value, capital) the cross-section fixed and
' random effects views, @NCROSS and @NPERS, and the @EFFECTS of two-way
' fixed effects are read back from the saved effects records rather than
' re-estimated (the data are cleared before the views), and an equation
' without period effects still refuses EFFECTS(PERIOD) (body file). The
' workfile dumper reads the counts and the weights' state of each record
' on its own. Expected values from R (plm 2.6):
'   library(plm); data(Grunfeld); p <- pdata.frame(Grunfeld, index = c("firm", "year"))
'   fixef(plm(inv ~ value + capital, p, model = "within"), type = "dmean")
'   ranef(plm(inv ~ value + capital, p, model = "random"))
'   tw <- plm(inv ~ value + capital, p, model = "within", effect = "twoways")
'   fixef(tw, effect = "individual", type = "dmean")[c(1, 10)]   # -54.0639132553030 72.7732095507643
'   fixef(tw, effect = "time", type = "dmean")[c(1, 20)]         # 47.3274785591915 -46.1987425384836
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
output(t) {%tmp}/panel-effects-saved-ls
equation fe.ls(cx=f) inv c value capital
equation re.ls(cx=r) inv c value capital
equation tw.ls(cx=f, per=f) inv c value capital
output off
shell rm -rf {%tmp}/panel-effects-saved {%tmp}/panel-effects-saved-ls.txt && mkdir -p {%tmp}/panel-effects-saved
wfsave {%tmp}/panel-effects-saved/grunfeld.wf1
wfclose
wfopen {%tmp}/panel-effects-saved/grunfeld.wf1
inv = na
value = na
pon
fe.effects
re.effects
poff
!nc = fe.@ncross
!np = tw.@npers
vector ev = tw.@effects
!n = @rows(ev)
!c1 = ev(1)
!c10 = ev(10)
!p1 = ev(11)
!p20 = ev(30)
shell echo {!nc} {!np} {!n} {!c1} {!c10} {!p1} {!p20}
shell /usr/bin/python3 ../../../tools/wf1_dump.py {%tmp}/panel-effects-saved/grunfeld.wf1 | grep -o "object [A-Z]* type=3 record=19 ncross=[0-9]* nperiods=[0-9]* weights=[0-9]* dimension=[0-9]*"
shell rm -rf {%tmp}/panel-effects-saved
run(9) panel_effects_saved_body.txt
