' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' mask: =+\nDependent Variable: INV2[\s\S]*\n=+\n(?=re 1)
' tolerance: 1e-6
' LS on Grunfeld's panel (plm's data set: firm, year, inv, value, capital)
' with cross-section fixed effects prints its panel header and the within
' fit; then (their tables masked, on a copy INV2 of INV) the coefficients and standard errors of cross-section random
' effects, period fixed effects, two-way fixed effects and the pooled fit,
' and a specification without C under CX=F, which gets C as its second
' word. Expected values from R (plm 2.6), with
'   library(plm); data(Grunfeld); p <- pdata.frame(Grunfeld, index = c("firm", "year"))
' fixed effects: f <- lm(inv ~ value + capital + factor(firm), Grunfeld);
'   s <- summary(f); ll <- logLik(f); n <- 200; k <- 12; coef(s)[2:3, ];
'   s$r.squared; s$adj.r.squared; s$sigma; sum(resid(f)^2); ll; s$fstatistic;
'   mean(Grunfeld$inv); sd(Grunfeld$inv); -2*ll/n + 2*k/n; -2*ll/n + k*log(n)/n;
'   -2*ll/n + 2*k*log(log(n))/n; the intercept and its s.e.:
'   within_intercept(plm(inv ~ value + capital, p, model = "within"));
'   Durbin-Watson over the within-firm pairs scaled by n/(1 + pairs):
'   e <- resid(f); sum(unlist(tapply(e, Grunfeld$firm, function(x) diff(x)^2))) / sum(e^2) * 200/191
' random effects: re <- plm(inv ~ value + capital, p, model = "random", random.dfcor = 3);
'   coef(re); sqrt(diag(vcov(re) * re$ercomp$sigma2[1] / (sum(resid(re)^2) / 197)))
' period effects: pe <- plm(inv ~ value + capital, p, model = "within", effect = "time");
'   within_intercept(pe); coef(pe); sqrt(diag(vcov(pe)))
' two-way: tw <- plm(inv ~ value + capital, p, model = "within", effect = "twoways");
'   coef(tw); sqrt(diag(vcov(tw)))
' pooled: coef(summary(lm(inv ~ value + capital, Grunfeld)))
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
equation fe.ls(cx=f) inv c value capital
series inv2 = inv
equation re.ls(cx=r) inv2 c value capital
equation pe.ls(per=f) inv2 c value capital
equation tw.ls(cx=f, per=f) inv2 c value capital
equation po.ls inv2 c value capital
equation nc.ls(cx=f) inv2 value capital
for %e re pe tw po nc
  vector b = {%e}.@coefs
  vector s = {%e}.@stderrs
  for !i = 1 to 3
    !b = b(!i)
    !s = s(!i)
    shell echo {%e} {!i} {!b} {!s}
  next
next
