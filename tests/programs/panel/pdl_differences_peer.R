# Peer values of tests/programs/panel/pdl_differences.prg (R 4, plm's
# Grunfeld), written from the transformations (no peer estimates these):
# the PDL variables of capital (3 lags, order 2) formed inside each firm,
# then first differences (FD) or forward orthogonal deviations (OD) of
# every variable within each firm over the rows where all are present
# (1938-1954); instruments value, the PDL variables and capital, so
# transformed; the weighting (Z'HZ)^-1 with H the first-difference matrix
# (1 on the diagonal, -0.5 beside it, by firm) for FD, (Z'Z)^-1 for OD;
# V = s2 (X'Z W Z'X)^-1, s2 = SSR / (n - 4); J = (Z'e)' W (Z'e) / s2.
# Run: Rscript pdl_differences_peer.R
library(plm); data(Grunfeld); g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]; options(digits=15)
L <- function(x, k) ave(x, g$firm, FUN = function(v) if (k == 0) v else c(rep(NA, k), v[seq_len(length(v) - k)]))
X <- sapply(0:3, function(k) L(g$capital, k)); i <- (0:3) - 1
g$z0 <- X %*% i^0; g$z1 <- X %*% i^1; g$z2 <- X %*% i^2
s <- g[!is.na(g$z0), ]
fd <- function(x) unlist(tapply(x, s$firm, diff))
fod <- function(x) unlist(tapply(x, s$firm, function(x) { m <- length(x); sapply(1:(m-1), function(k)
  sqrt((m-k)/(m-k+1)) * (x[k] - mean(x[(k+1):m]))) }))
H1 <- diag(16); for (k in 1:15) { H1[k, k+1] <- -0.5; H1[k+1, k] <- -0.5 }
for (tr in c("fd", "fod")) {
  f <- get(tr); y <- f(s$inv); Xt <- cbind(f(s$value), f(s$z0), f(s$z1), f(s$z2)); n <- length(y)
  Z <- cbind(Xt, f(s$capital))
  W <- if (tr == "fd") solve(t(Z) %*% kronecker(diag(10), H1) %*% Z) else solve(crossprod(Z))
  M <- t(Xt) %*% Z %*% W %*% t(Z) %*% Xt; b <- solve(M, t(Xt) %*% Z %*% W %*% t(Z) %*% y)
  e <- as.vector(y - Xt %*% b); s2 <- sum(e^2)/(n - 4); V <- s2 * solve(M); se <- sqrt(diag(V))
  cat(tr, "n", n, "\n"); print(cbind(b, se, b/se, 2*pt(-abs(b/se), n - 4)), digits=15)
  m <- t(Z) %*% e; cat("ssr", sum(e^2), "s", sqrt(s2), "mean", mean(y), "sd", sd(y), "J", t(m) %*% W %*% m / s2, "\n")
  A <- cbind(1, i, i^2); Vl <- V[2:4, 2:4]; l <- A %*% b[2:4]; ls <- sqrt(diag(A %*% Vl %*% t(A)))
  cs <- colSums(A); cat("lags", l, "se", ls, "t", l/ls, "sum", sum(l), sqrt(t(cs) %*% Vl %*% cs), sum(l)/sqrt(t(cs) %*% Vl %*% cs), "\n")
}
