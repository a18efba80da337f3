' mask: Date: \d\d/\d\d/\d\d   Time: \d\d:\d\d
' tolerance: 1e-6
' A polynomial distributed lag of capital (3 lags, order 2) with
' cross-section fixed effects on Grunfeld's panel (plm's data set): the
' lags stay inside each firm, so the sample starts in 1938. Then the same
' by TSLS with PDL(*) (the regressors' PDL variables as instruments: the
' least squares numbers), and with a PDL term of its own among the
' instruments (Rscript pdl_terms_peer.R, beside this file).
' Expected values from R 4, with
'   library(plm); data(Grunfeld); g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]
'   L <- function(x, k) ave(x, g$firm, FUN = function(v) if (k == 0) v else c(rep(NA, k), v[seq_len(length(v) - k)]))
'   X <- sapply(0:3, function(k) L(g$capital, k)); i <- (0:3) - 1
'   g$z0 <- X %*% i^0; g$z1 <- X %*% i^1; g$z2 <- X %*% i^2
'   m <- lm(inv ~ value + z0 + z1 + z2 + factor(firm), g); coef(summary(m))[1:5, ]; sum(resid(m)^2)
' (the C row is the mean of the firm intercepts:
'   w <- c(1, 0, 0, 0, 0, rep(0.1, 9)); sum(w * coef(m)); sqrt(t(w) %*% vcov(m) %*% w));
' the lag distribution: b <- coef(m)[3:5]; V <- vcov(m)[3:5, 3:5]; A <- cbind(1, i, i^2);
'   A %*% b; sqrt(diag(A %*% V %*% t(A))); s <- colSums(A); sum(A %*% b); sqrt(t(s) %*% V %*% s)
wfcreate(wf=grunfeld) u 200
read grunfeld_data.txt firm yr inv value capital
series year = @makedate(yr, "yyyy")
pagestruct firm @date(year)
equation ep.ls(cx=f) inv c value pdl(capital,3,2)
vector b = ep.@coefs
vector s = ep.@stderrs
for !i = 1 to 5
  !b = b(!i)
  !s = s(!i)
  shell echo ep {!i} {!b} {!s}
next
equation es.tsls(cx=f) inv c value pdl(capital,3,2) @ value pdl(*)
equation et.tsls(cx=f) inv c value pdl(capital,3,2) @ value(-1) pdl(capital,4,3)
vector b = et.@coefs
vector s = et.@stderrs
for !i = 1 to 5
  !b = b(!i)
  !s = s(!i)
  shell echo et {!i} {!b} {!s}
next
