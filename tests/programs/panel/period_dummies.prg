' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' Period dummies written @SYSPER in regressions that are not differenced,
' on Grunfeld's panel (plm's data set): one @ISPERIOD regressor per year
' of the sample (no C is added, the dummies hold it), as regressors and as
' instruments, and forecasts read each observation's year. Expected values
' from R 4:
'   g <- read.table("grunfeld_data.txt", col.names=c("firm","year","inv","value","capital"))
'   f <- lm(inv ~ value + capital + factor(year) - 1, g); coef(summary(f))
'     value 0.1167978 (0.006331302), capital 0.2197066 (0.032296107),
'     1935 -23.5749677 (31.254081582) ... 1954 -35.8898383 (35.726905590)
'   s0 <- summary(lm(inv ~ value + capital + factor(year), g))
'     R2 0.81698910, adjusted 0.79539793, F 37.839032, SSR 1712971.7
'   predict(f, newdata=g)[20]: 1106.56304722, its standard error
'   p <- predict(f, newdata=g[20,], se.fit=TRUE); sqrt(p$se.fit^2 + p$residual.scale^2)
'   111.575770438 (a third name, the variance of ARCH equations, is
'   ignored as ordinary equations ignore it; without a name a program's
'   FORECAST is incomplete, error 80).
'   Under firm fixed effects the dummies take the constant's place: the
'   slopes are the two-way ones and each year's coefficient is that year's
'   mean of inv - xb (the firm effects average 0):
'   t <- lm(inv ~ value + capital + factor(firm) + factor(year), g); b <- coef(t)[2:3]
'     value 0.1177158551, capital 0.3579162731
'   tapply(g$inv - b[1]*g$value - b[2]*g$capital, g$year, mean)[c(1, 20)]
'     1935 -32.83631669, 1954 -126.36253778
'   library(AER); h <- transform(g, lag_v=ave(value, firm, FUN=function(v) c(NA, head(v, -1))))
'   coef(summary(ivreg(inv ~ value + capital + factor(year) - 1 |
'     lag_v + capital + factor(year) - 1, data=h)))[1:3, ]
'     value 0.1203264 (0.006896283), capital 0.2105964 (0.033765225),
'     1936 -43.9207248 (32.346228217)
%tmp = @temppath
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
equation ep.ls inv value capital @sysper
smpl 1950 1954
ep.forecast yf yse yvar
smpl @all
!f = yf(20)
!s = yse(20)
shell echo forecast {!f} {!s}
output(t) {%tmp}/panel-period-dummies
equation eq.tsls inv value capital @sysper @ value(-1) capital @sysper
equation ef.ls(cx=f) inv value capital @sysper
output off
shell rm -f {%tmp}/panel-period-dummies*
vector b = eq.@coefs
vector s = eq.@stderrs
for !i = 1 to 3
  !b = b(!i)
  !s = s(!i)
  shell echo tsls {!i} {!b} {!s}
next
vector b = ef.@coefs
!b1 = b(1)
!b2 = b(2)
!b3 = b(3)
!b22 = b(22)
shell echo fixed {!b1} {!b2} {!b3} {!b22}
ep.forecast
