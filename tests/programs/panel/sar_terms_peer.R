# Peer values of tests/programs/panel/sar_terms.prg (R 4, plm's Grunfeld):
# INV C VALUE CAPITAL AR(1) SAR(3) with firm effects as the expanded
# quasi-differenced equation u(t) - r u(t-1) - s u(t-3) + r s u(t-4) with
# firm intercepts, by Gauss-Newton with step halving until the step is
# below 1e-14 relative (QR solves), V = s^2 (G'G)^-1 with n - 14 degrees of
# freedom; C is the mean of the firm intercepts and the effects their
# deviations; the static fit at firm 2's 1954 is INV less the residual.
# nls(inv ~ a[f]*(1-r)*(1-s) + r*i1 + s*i3 - r*s*i4 + b*(value - r*v1 - s*v3 + r*s*v4)
#     + c*(capital - r*k1 - s*k3 + r*s*k4)) agrees to the digits its stopping rule allows.
# Run: Rscript sar_terms_peer.R
library(plm); data(Grunfeld); g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]; options(digits=15)
L <- function(x, k) ave(x, g$firm, FUN = function(v) c(rep(NA, k), v[seq_len(length(v) - k)]))
for (k in c(1, 3, 4)) { g[[paste0("i", k)]] <- L(g$inv, k); g[[paste0("v", k)]] <- L(g$value, k); g[[paste0("k", k)]] <- L(g$capital, k) }
d <- g[!is.na(g$i4), ]; D <- model.matrix(~ factor(d$firm) - 1); n <- nrow(d)
# th: a_1..a_10, r, s, b, c; u(t-j) = inv(t-j) - a - b value(t-j) - c capital(t-j)
U <- function(th, j) { iv <- if (j == 0) d$inv else d[[paste0("i", j)]]; vv <- if (j == 0) d$value else d[[paste0("v", j)]]
  kv <- if (j == 0) d$capital else d[[paste0("k", j)]]; iv - D %*% th[1:10] - th[13]*vv - th[14]*kv }
X <- function(j, w) { if (j == 0) w else d[[paste0(substr(w, 1, 1), j)]] }
res <- function(th) { r <- th[11]; s <- th[12]; U(th,0) - r*U(th,1) - s*U(th,3) + r*s*U(th,4) }
Gf <- function(th) { r <- th[11]; s <- th[12]; q <- (1-r)*(1-s)
  gv <- function(a, a1, a3, a4) a - r*a1 - s*a3 + r*s*a4
  cbind(D*q, U(th,1) - s*U(th,4), U(th,3) - r*U(th,4),
        gv(d$value, d$v1, d$v3, d$v4), gv(d$capital, d$k1, d$k3, d$k4)) }
th <- c(rep(-60,10), 0.68, 0.05, 0.095, 0.35)
for (it in 1:5000) { e <- res(th); G <- Gf(th); st <- qr.coef(qr(G), e); lam <- 1; s0 <- sum(e^2)
  while (sum(res(th + lam*st)^2) > s0 && lam > 1e-10) lam <- lam/2
  th <- th + lam*st; if (max(abs(lam*st)/pmax(abs(th),1e-3)) < 1e-14) break }
e <- res(th); ssr <- sum(e^2); G <- Gf(th); R <- qr.R(qr(G)); Ri <- backsolve(R, diag(14)); V <- ssr/(n-14)*Ri %*% t(Ri)
w <- c(rep(0.1,10),0,0,0,0)
cat("it", it, "C", sum(w*th), sqrt(t(w)%*%V%*%w), "\n"); for (j in c(13,14,11,12)) cat(j, th[j], sqrt(V[j,j]), "\n")
cat("ssr", ssr, "s", sqrt(ssr/(n-14)), "effects", th[1]-mean(th[1:10]), th[10]-mean(th[1:10]), "\n")


cat("row32", d$firm[32], d$year[32], "resid", e[32], "fit", d$inv[32] - e[32], "\n")
# The static fit's standard error there: sqrt(x'Vx + s^2), x the
# derivatives of the fitted value with respect to C, value, capital, AR(1)
# and SAR(3) (the firm effects taken as known), V the covariance of those
# coefficients (C the mean of the firm intercepts)
J <- rbind(c(rep(0.1, 10), 0, 0, 0, 0), diag(14)[c(13, 14, 11, 12), ])
Vo <- J %*% V %*% t(J); r <- th[11]; s <- th[12]
x <- c((1 - r)*(1 - s), G[32, 13], G[32, 14], G[32, 11], G[32, 12])
cat("fit se", sqrt(t(x) %*% Vo %*% x + ssr/(n - 14)), "\n")
