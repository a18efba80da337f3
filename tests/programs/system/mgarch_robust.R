# The Bollerslev-Wooldridge covariance of mgarch_robust.prg written out:
# (1/T) A^-1 B A^-1 with A the sum of D'H^-1 D + 1/2 tr(H^-1 dH_i H^-1 dH_j)
# and B the outer products of the scores, D and dH numDeriv jacobians of the
# residual and covariance paths (through the backcast presample), at the
# estimates the program prints. Rscript mgarch_robust.R (R 4.2.2, numDeriv 2016.8-1.1)
source_lines <- readLines("mgarch_models.R")
eval(parse(text = source_lines[1:grep("^models <- list", source_lines) - 1]))
# CCC(1,1): residuals and vech H(t) = (h11, h21, h22) along the sample
path <- function(b) {
  e <- resid(b); Q <- backcast(e)$Q
  p <- matrix(b[4:9], 3); R <- b[10]
  out <- matrix(0, nT, 3); hp <- diag(Q); ep2 <- diag(Q)
  for (t in 1:nT) {
    h <- p[1, ] + p[2, ] * ep2 + p[3, ] * hp
    out[t, ] <- c(h[1], R * sqrt(h[1] * h[2]), h[2])
    ep2 <- e[t, ]^2; hp <- h
  }
  cbind(e, out)
}
b <- c(0.174610393838796, -0.147306060564343, 0.44689362030086, 0.0682011352080188, 0.124705826993164,
       0.798606405094136, 0.0476707313285035, 0.0962770991392655, 0.860674090575676, 0.402994133803324)
P <- path(b)
J <- numDeriv::jacobian(function(b) c(path(b)), b)   # (5 nT) x k, column-major over (t, column)
k <- length(b); A <- matrix(0, k, k); B <- matrix(0, k, k)
for (t in 1:nT) {
  rows <- t + (0:4) * nT
  D <- J[rows[1:2], ]; G3 <- J[rows[3:5], ]
  H <- matrix(c(P[t, 3], P[t, 4], P[t, 4], P[t, 5]), 2); Hi <- solve(H); e <- P[t, 1:2]; v <- Hi %*% e
  dH <- lapply(1:k, function(i) matrix(c(G3[1, i], G3[2, i], G3[2, i], G3[3, i]), 2))
  Y <- lapply(dH, function(m) Hi %*% m)
  s <- sapply(1:k, function(i) -sum(D[, i] * v) + 0.5 * (drop(t(v) %*% dH[[i]] %*% v) - sum(diag(Y[[i]]))))
  for (i in 1:k) for (j in 1:k) A[i, j] <- A[i, j] + sum(D[, i] * (Hi %*% D[, j])) + 0.5 * sum(diag(Y[[i]] %*% Y[[j]]))
  B <- B + s %o% s
}
V <- solve(A) %*% B %*% solve(A)
cat(sprintf("%.10g", sqrt(diag(V))), "\n")
