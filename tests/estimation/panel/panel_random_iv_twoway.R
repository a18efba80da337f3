# Two-way random effects with instruments from the formulas, the
# independent source of the two-way expected values in
# panel_random_iv_test.cpp (R 4, plm 2.6 for the data): the two-way within
# instrumental fit for q_W, the between instrumental fits over firms and
# years for the centred q_B of each (M = "SA"; with M = "WK" the within
# residuals give both), every expectation an explicit trace
# tr(M' P M S_k) over the group means (P centres by the size weights, S_k
# the covariance of the weighted group means of each component). With
# Z <- X the script gives plm's two-way components (random.dfcor = 3). With
# M = "WH" the pooled two-stage fit gives all three forms, their
# expectations written with n x n matrices.
#   Rscript -e "M <- 'SA'; source('panel_random_iv_twoway.R')"
data("Grunfeld", package = "plm"); G <- Grunfeld
if (!exists("M")) M <- "SA"
y <- G$inv; X <- cbind(1, G$value); Z <- cbind(1, G$capital, G$capital^2)
id <- G$firm; tt <- G$year; n <- length(y)
N <- length(unique(id)); TT <- length(unique(tt))
gmean <- function(M, g) apply(as.matrix(M), 2, function(v) ave(v, g))
Q2 <- function(M) { M <- as.matrix(M); M - gmean(M, id) - gmean(M, tt) + matrix(colMeans(M), n, ncol(M), byrow = TRUE) }
tr <- function(A) sum(diag(A))
iv <- function(y, X, Z) { W <- solve(crossprod(Z)); A <- solve(t(X) %*% Z %*% W %*% t(Z) %*% X)
  H <- A %*% t(X) %*% Z %*% W; list(b = H %*% t(Z) %*% y, A = A, H = H) }
addo <- function(M) { M <- as.matrix(M); Q2(M) + matrix(colMeans(M), n, ncol(M), byrow = TRUE) }
fw <- iv(addo(y), addo(X), addo(Z)); e <- y - X %*% fw$b; e <- e - mean(e)
qW <- sum(Q2(e)^2)
QX <- Q2(X); QZ <- Q2(Z); H <- fw$H
a0 <- (n - N - TT + 1) - 2*tr(H %*% t(QZ) %*% QX) + tr(H %*% t(QZ) %*% QZ %*% t(H) %*% t(QX) %*% QX)
Cm <- matrix(0, 3, 3); q <- c(qW, 0, 0); Cm[1, ] <- c(a0, 0, 0)
s.fixed <- function(g) { # for grouping g: sizes, incidence with the other dimension
  levels <- sort(unique(g)); other <- if (identical(g, id)) tt else id
  Tg <- as.vector(table(g)); inc <- table(g, other) > 0
  list(Tg = Tg, inc = inc * 1, levels = levels) }
for (d in 1:2) {
  g <- if (d == 1) id else tt; s <- s.fixed(g); Tg <- s$Tg; Gd <- length(Tg)
  first <- !duplicated(g); ord <- order(g[first])
  w <- sqrt(Tg)
  Xb <- gmean(X, g)[first, ][ord, ] * w; Zb <- gmean(Z, g)[first, ][ord, ] * w
  yb <- gmean(y, g)[first][ord] * w
  fb <- iv(yb, Xb, Zb); eb <- y - X %*% fb$b
  mb <- tapply(eb, g, mean); qB <- sum(Tg * (mb - sum(Tg * mb) / n)^2)
  Mm <- diag(Gd) - Xb %*% fb$H %*% t(Zb)
  P <- diag(Gd) - w %*% t(w) / n
  R <- s$inc / w   # rows: groups, cols: other-dimension groups; 1/sqrt(T_g)
  Sown <- diag(Tg); Sother <- R %*% t(R); Snu <- diag(Gd)
  cf <- function(S) tr(t(Mm) %*% P %*% Mm %*% S)
  row <- numeric(3); row[1] <- cf(Snu); row[1 + d] <- cf(Sown); row[1 + (3 - d)] <- cf(Sother)
  Cm[1 + d, ] <- row; q[1 + d] <- qB
}
if (M == "WK") {
  # within residuals for both between forms; the one-way rows with the IV inverse
  q[2] <- sum(as.vector(table(id)) * (tapply(e, id, mean))^2); q[3] <- sum(as.vector(table(tt)) * (tapply(e, tt, mean))^2)
  xbar <- colMeans(X); m <- t(xbar) %*% fw$A %*% xbar
  B1 <- function(g) { Tg <- as.vector(table(g)); first <- !duplicated(g); ord <- order(g[first])
    Xg <- gmean(X, g)[first, ][ord, ]; t(Xg) %*% diag(Tg) %*% Xg }
  Ti <- as.vector(table(id)); Tt <- as.vector(table(tt))
  Cm[2, ] <- c(tr(fw$A %*% B1(id)) + N - (n*m + 1), n - sum(Ti^2)/n, N - sum(Tt^2)/n)
  Cm[3, ] <- c(tr(fw$A %*% B1(tt)) + TT - (n*m + 1), TT - sum(Ti^2)/n, n - sum(Tt^2)/n)
}
qd <- function(M) { M <- as.matrix(M); M - th1*gmean(M, id) - th2*gmean(M, tt) + th3*matrix(colMeans(M), n, ncol(M), byrow = TRUE) }
if (M != "WH") {
v <- solve(Cm, q); se <- v[1]; su <- max(v[2], 0); sl <- max(v[3], 0)
th1 <- 1 - sqrt(se/(se + TT*su)); th2 <- 1 - sqrt(se/(se + N*sl)); th3 <- th1 + th2 + sqrt(se/(se + TT*su + N*sl)) - 1
f <- iv(qd(y), qd(X), qd(Z))
cat(sprintf("%s: se %.17g su %.17g sl %.17g\n  th %.17g %.17g %.17g\n  c %.17g value %.17g\n", M, v[1], v[2], v[3], th1, th2, th3, f$b[1], f$b[2]))
}
if (M == "WH") {
  # The pooled two-stage fit's residuals e = (I - X H Z') u; each quadratic
  # form e'Ae has the expectation sum_k s_k tr(M'AM S_k), written with
  # n x n matrices.
  fp <- iv(y, X, Z); e <- y - X %*% fp$b
  Mm <- diag(n) - X %*% fp$H %*% t(Z)
  D1 <- outer(id, unique(id), "==") * 1; D2 <- outer(tt, unique(tt), "==") * 1
  Qm <- diag(n) - D1 %*% t(D1) / TT - D2 %*% t(D2) / N + 1 / n
  J <- matrix(1 / n, n, n)
  P1 <- D1 %*% diag(1 / colSums(D1)) %*% t(D1) - J; P2 <- D2 %*% diag(1 / colSums(D2)) %*% t(D2) - J
  S <- list(diag(n), D1 %*% t(D1), D2 %*% t(D2))
  A <- list(Qm, P1, P2)
  for (r in 1:3) { q[r] <- t(e) %*% A[[r]] %*% e
    for (k in 1:3) Cm[r, k] <- tr(t(Mm) %*% A[[r]] %*% Mm %*% S[[k]]) }
  v <- solve(Cm, q); se <- v[1]; su <- max(v[2], 0); sl <- max(v[3], 0)
  th1 <- 1 - sqrt(se/(se + TT*su)); th2 <- 1 - sqrt(se/(se + N*sl)); th3 <- th1 + th2 + sqrt(se/(se + TT*su + N*sl)) - 1
  f <- iv(qd(y), qd(X), qd(Z))
  cat(sprintf("%s: se %.17g su %.17g sl %.17g\n  th %.17g %.17g %.17g\n  c %.17g value %.17g\n", M, v[1], v[2], v[3], th1, th2, th3, f$b[1], f$b[2]))
}
