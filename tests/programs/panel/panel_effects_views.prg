' tolerance: 1e-6
' The effects views of equations on Grunfeld's panel (plm's data set:
' firm, year, inv, value, capital): the cross-section fixed effects, the
' period fixed effects (EFFECTS(PERIOD)) and the cross-section random
' effects, each a table of the identifier and the effect; the @EFFECTS
' member of two-way fixed effects, the cross-section effects followed by
' the period effects; then the errors
' of the views (the body file): an equation without estimates, period
' effects of an equation with cross-section effects only, and a pooled
' equation without effects. Expected values from R (plm 2.6):
'   library(plm); data(Grunfeld); p <- pdata.frame(Grunfeld, index = c("firm", "year"))
'   fixef(plm(inv ~ value + capital, p, model = "within"), type = "dmean")
'   fixef(plm(inv ~ value + capital, p, model = "within", effect = "time"), type = "dmean")
'   ranef(plm(inv ~ value + capital, p, model = "random"))
'   tw <- plm(inv ~ value + capital, p, model = "within", effect = "twoways")
'   fixef(tw, effect = "individual", type = "dmean")[c(1, 10)]   # -54.0639132553030 72.7732095507643
'   fixef(tw, effect = "time", type = "dmean")[c(1, 20)]         # 47.3274785591915 -46.1987425384836
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
output(t) {%tmp}/panel-effects-views-ls
equation fe.ls(cx=f) inv c value capital
equation pe.ls(per=f) inv c value capital
equation re.ls(cx=r) inv c value capital
equation po.ls inv c value capital
equation tw.ls(cx=f, per=f) inv c value capital
output off
shell rm -f {%tmp}/panel-effects-views-ls.txt
pon
fe.effects
pe.effects(period)
re.effects
poff
vector ev = tw.@effects
!n = @rows(ev)
!c1 = ev(1)
!c10 = ev(10)
!p1 = ev(11)
!p20 = ev(30)
shell echo {!n} {!c1} {!c10} {!p1} {!p20}
run(9) panel_effects_views_body.txt
