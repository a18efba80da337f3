' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' The redundant fixed effects test of two-way fixed effects on Grunfeld's
' panel runs three tests (cross-section, period, both), each with its F and
' chi-square rows, then the three test equations, each after its label (the
' second and third once printed as bare rules).
' Expected values from R (plm 2.6):
'   library(plm); data(Grunfeld); p <- pdata.frame(Grunfeld, index = c("firm", "year"))
'   tw <- plm(inv ~ value + capital, p, model = "within", effect = "twoways")
'   pFtest(tw, plm(inv ~ value + capital, p, model = "within", effect = "time"))   (52.36236, 9, 169)
'   pFtest(tw, plm(inv ~ value + capital, p, model = "within"))                    (1.403241, 19, 169; p 0.1309)
'   pFtest(tw, plm(inv ~ value + capital, p, model = "pooling"))                   (17.40315, 28, 169)
'   l <- function(f) logLik(lm(f, Grunfeld)); lt <- l(inv ~ value + capital + factor(firm) + factor(year))
'   2*(lt - l(inv ~ value + capital + factor(year))); 2*(lt - l(inv ~ value + capital + factor(firm)));
'   2*(lt - l(inv ~ value + capital)) and their pchisq(., 9 | 19 | 28, lower.tail = FALSE)
' The test equations' slopes, from numpy (least squares with year, firm or
' no dummies; C is the mean intercept, so only the slopes compare):
'   period only 0.11679779 0.21970658; firm only 0.1101238 0.31006534;
'   pooled 0.11556216 0.23067849
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
output(t) {%tmp}/panel-effects-twoway
equation tw.ls(cx=f, per=f) inv c value capital
output off
tw.fixedtest
