' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-5
' The redundant fixed effects test of a cross-section fixed-effects LS fit
' and the Hausman test of a cross-section random-effects fit on Grunfeld's
' panel, each with its test equation; then a test whose test estimation
' fails (capital made NA) leaves the tested equation's estimates and the
' coefficient vector C as they were. Expected values from R (plm 2.6):
'   library(plm); data(Grunfeld); p <- pdata.frame(Grunfeld, index = c("firm", "year"))
'   fe <- plm(inv ~ value + capital, p, model = "within"); po <- plm(inv ~ value + capital, p, model = "pooling")
'   pFtest(fe, po)                                     (F 49.17663 on 9 and 188)
'   lf <- logLik(lm(inv ~ value + capital + factor(firm), Grunfeld)); l0 <- logLik(lm(inv ~ value + capital, Grunfeld))
'   2*(lf - l0); pchisq(2*(lf - l0), 9, lower.tail = FALSE)
' the pooled test equation: f <- lm(inv ~ value + capital, Grunfeld); s <- summary(f); coef(s);
'   s$r.squared; s$adj.r.squared; s$sigma; sum(resid(f)^2); logLik(f); s$fstatistic; mean, sd of inv;
'   -2*ll/200 + 2*3/200; -2*ll/200 + 3*log(200)/200; -2*ll/200 + 2*3*log(log(200))/200;
'   the within-firm Durbin-Watson scaled by 200/191:
'   e <- resid(f); sum(unlist(tapply(e, Grunfeld$firm, function(x) diff(x)^2))) / sum(e^2) * 200/191
' the Hausman statistic with V_R = vcov(re) * sigma2_nu / (SSR / 197):
'   re <- plm(inv ~ value + capital, p, model = "random", random.dfcor = 3)
'   VR <- vcov(re)[2:3, 2:3] * re$ercomp$sigma2[1] / (sum(resid(re)^2) / 197)
'   d <- coef(fe) - coef(re)[2:3]; W <- vcov(fe) - VR; H <- t(d) %*% solve(W) %*% d
'   pchisq(H, 2, lower.tail = FALSE); diag(W); 2 * pnorm(-abs(d / sqrt(diag(W))))
' (plm's phtest gives 2.33037 with its own V_R); the fixed-effects test
' equation as in effects_grunfeld.
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
output(t) {%tmp}/panel-effects-tests
equation fe.ls(cx=f) inv c value capital
equation re.ls(cx=r) inv c value capital
output off
fe.fixedtest
re.ranhaus
run(2) effects_tests_body.txt
