# Cross-section fixed and period random effects with instruments written
# from the formulas, the independent source of the mixed case in
# panel_random_iv_test.cpp (R 4, plm 2.6 for the data): the two-way within
# instrumental fit for q_W, the instrumental between fit over the period
# means centred at the overall means for q_B (its vanishing constant left
# out), the rows less 1 and N, then two-stage least squares on the firm
# demeaned data quasi-demeaned by period.
#   Rscript panel_random_iv_mixed.R
data("Grunfeld", package = "plm"); G <- Grunfeld
y <- G$inv; X <- cbind(1, G$value); Z <- cbind(1, G$capital, G$capital^2)
id <- G$firm; tt <- G$year; n <- length(y); N <- 10; TT <- 20
gmean <- function(M, g) apply(as.matrix(M), 2, function(v) ave(v, g))
cm <- function(M) matrix(colMeans(as.matrix(M)), n, ncol(as.matrix(M)), byrow = TRUE)
Q2 <- function(M) { M <- as.matrix(M); M - gmean(M, id) - gmean(M, tt) + cm(M) }
tr <- function(A) sum(diag(A))
iv <- function(y, X, Z) { W <- solve(crossprod(Z)); A <- solve(t(X) %*% Z %*% W %*% t(Z) %*% X)
  H <- A %*% t(X) %*% Z %*% W; list(b = H %*% t(Z) %*% y, A = A, H = H) }
addo <- function(M) Q2(M) + cm(M)
fw <- iv(addo(y), addo(X), addo(Z)); e <- y - X %*% fw$b; e <- e - mean(e)
qW <- sum(Q2(e)^2); H <- fw$H; QX <- Q2(X); QZ <- Q2(Z)
a0 <- (n - N - TT + 1) - 2*tr(H %*% t(QZ) %*% QX) + tr(H %*% t(QZ) %*% QZ %*% t(H) %*% t(QX) %*% QX)
first <- !duplicated(tt); Tt <- as.vector(table(tt)); w <- sqrt(Tt)
cen <- function(M) { M <- as.matrix(M); g <- gmean(M, tt)[first, , drop = FALSE]; sweep(g, 2, colMeans(M)) }
Xb <- cen(X) * w; Zb <- cen(Z) * w; yb <- cen(y) * w
Zb <- Zb[, -1]; Xb1 <- Xb  # the centred constant vanishes
fb <- iv(yb, Xb[, -1, drop = FALSE], Zb)
bB <- c(NA, fb$b); eb <- y - X[, 2] * fb$b[1]; eb <- eb - mean(eb)
qB <- sum(Tt * (tapply(eb, tt, mean))^2)
HB <- fb$H; xb <- Xb[, -1, drop = FALSE]
a1 <- TT - 2*tr(HB %*% t(Zb) %*% xb) + tr(HB %*% t(Zb) %*% Zb %*% t(HB) %*% t(xb) %*% xb) - 1
a2 <- n - 2*tr(HB %*% t(Zb) %*% diag(Tt) %*% xb) + tr(HB %*% t(Zb) %*% diag(Tt) %*% Zb %*% t(HB) %*% t(xb) %*% xb) - N
s <- solve(rbind(c(a0, 0), c(a1, a2)), c(qW, qB)); se <- s[1]; sl <- max(s[2], 0)
th <- 1 - sqrt(se / (se + N * sl))
tf <- function(M) { M <- as.matrix(M); W <- M - gmean(M, id); W - th * gmean(W, tt) + cm(M) }
f <- iv(tf(y), tf(X), tf(Z))
cat(sprintf("se %.17g sl %.17g theta %.17g value %.17g\n", se, sl, th, f$b[2]))
