' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' Iterative panel least squares on Grunfeld's panel (plm's data set):
' a formula nonlinear in its coefficients with cross-section fixed
' effects, and a list with an AR(1) term and cross-section fixed effects.
' Expected values from R 4 (stats::nls), with
'   library(plm); data(Grunfeld); g <- Grunfeld; g$f <- factor(g$firm)
' formula: m <- nls(inv ~ a[f] + b*value^h + d*capital, data = g,
'     start = list(a = rep(-50, 10), b = 0.1, h = 1, d = 0.3));
'   coef(m); sqrt(diag(vcov(m))); w <- c(rep(0.1, 10), 0, 0, 0);
'   C(1) and its s.e.: sum(w * coef(m)); sqrt(t(w) %*% vcov(m) %*% w);
'   effects: coef(m)[1:10] - mean(coef(m)[1:10]); sum(resid(m)^2)
' AR(1): g <- g[order(g$firm, g$year), ];
'   lagv <- function(x) ave(x, g$firm, FUN = function(v) c(NA, v[-length(v)]));
'   g$linv <- lagv(g$inv); g$lval <- lagv(g$value); g$lcap <- lagv(g$capital);
'   d <- g[!is.na(g$linv), ]; d$f <- factor(d$firm);
'   m <- nls(inv ~ a[f]*(1 - r) + r*linv + b*(value - r*lval) + c*(capital - r*lcap),
'     data = d, start = list(a = rep(-50, 10), r = 0.5, b = 0.1, c = 0.3));
'   the same quantities, n = 190
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
c(1) = 0
c(2) = 0.1
c(3) = 1
c(4) = 0.3
equation nl.ls(cx=f, c=1e-12) inv = c(1) + c(2)*value^c(3) + c(4)*capital
equation ar.ls(cx=f, c=1e-12) inv c value capital ar(1)
for %e nl ar
  vector b = {%e}.@coefs
  vector s = {%e}.@stderrs
  !k = {%e}.@ncoef
  for !i = 1 to !k
    !b = b(!i)
    !s = s(!i)
    shell echo {%e} {!i} {!b} {!s}
  next
  !ssr = {%e}.@ssr
  shell echo {%e} ssr {!ssr}
  vector fx = {%e}.@effects
  !e1 = fx(1)
  !e10 = fx(10)
  shell echo {%e} effects {!e1} {!e10}
next
