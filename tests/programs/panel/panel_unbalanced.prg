' tolerance: 1e-8
' An unbalanced panel (inv missing at every 13th observation of Grunfeld's
' panel, 15 rows): two-way fixed effects print "Total panel (unbalanced)
' observations: 185" (the rest of its output and representations masked),
' and their residuals (the projection on both sets of
' dummies) and coefficients equal R's, as the one-way random effects do.
' Expected values from R (plm 2.6):
'   library(plm); data(Grunfeld); g <- Grunfeld[-seq(13, 195, 13), ]
'   t <- lm(inv ~ value + capital + factor(firm) + factor(year), g); coef(t)[2:3]; sum(resid(t)^2)
'   p <- pdata.frame(g, index = c("firm", "year"))
'   re <- plm(inv ~ value + capital, p, model = "random", random.dfcor = 3); coef(re)
' The two-way equation's forecasts add the firm and year effects of that
' projection, also at the observations left out:
'   predict(t, newdata = Grunfeld)[c(1, 13, 96, 200)]; sum(predict(t, newdata = Grunfeld))
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' mask: =+\nVariable[\s\S]*?Substituted Coefficients:\n[^\n]*\n[^\n]*\n\n
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
smpl if @mod(@obsnum, 13) = 0
inv = na
smpl @all
output(t) {%tmp}/panel-unbalanced
equation tw.ls(cx=f, per=f) inv c value capital
equation re.ls(cx=r) inv c value capital
output off
tw.forecast yt
!f1 = yt(1)
!f13 = yt(13)
!f96 = yt(96)
!f200 = yt(200)
!fs = @sum(yt)
shell echo {!f1} {!f13} {!f96} {!f200} {!fs}
show tw
tw.makeresids rt
!q = @sumsq(rt)
!n = @obs(rt)
vector b = tw.@coefs
!b2 = b(2)
!b3 = b(3)
shell echo {!b2} {!b3} {!q} {!n}
vector r = re.@coefs
!r1 = r(1)
!r2 = r(2)
!r3 = r(3)
shell echo {!r1} {!r2} {!r3}
