' tolerance: 1e-6
' mask: J-statistic +\S+
' (an exactly identified fit's J-statistic is round-off, about 1e-29)
' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' GMM in first differences on Grunfeld's panel with the regressors as their
' own instruments: least squares on the differenced data. The first year
' of every firm has no year before it in the page, so it only serves to
' difference from: 190 observations from 1936.
' Expected values from R (the standard errors those of the first-difference
' weighting, written from its formula: with H of each firm 1 on the
' diagonal and -0.5 beside it, the sandwich s2 (X'X)^-1 X'HX (X'X)^-1):
'   library(plm); data(Grunfeld); d <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]
'   di <- unlist(tapply(d$inv, d$firm, diff)); dv <- unlist(tapply(d$value, d$firm, diff))
'   dc <- unlist(tapply(d$capital, d$firm, diff)); f <- lm(di ~ 0 + dv + dc)
'   coef(f); sum(resid(f)^2); mean(di); sd(di); X <- cbind(dv, dc);
'   XHX <- sum over firms of t(X_i) %*% H %*% X_i; A <- solve(crossprod(X)) %*% XHX %*% solve(crossprod(X));
'   sqrt(diag(A * sum(resid(f)^2) / (190 - 2)))
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
equation fd.gmm(cx=fd) inv value capital @ value capital
vector b = fd.@coefs
vector s = fd.@stderrs
for !i = 1 to 2
  !b = b(!i)
  !s = s(!i)
  shell echo fd {!i} {!b} {!s}
next
