# Cross-section random effects with instruments written from the formulas,
# the independent source of the expected values in panel_random_iv_test.cpp
# and tests/programs/panel/random_effects_iv.prg (R 4, plm 2.6 for the data):
# by method M, "SA" the within and between instrumental fits, "WH" the
# pooled two-stage fit, "WK" the within instrumental fit; the exact
# expectations of q_W and q_B in the two variances; then two-stage least
# squares on the quasi-demeaned data with Z transformed like X.
#   Rscript -e "M <- 'SA'; UNB <- FALSE; source('panel_random_iv.R')"
data("Grunfeld", package = "plm"); G <- Grunfeld
if (!exists("UNB")) UNB <- FALSE
if (UNB) { set.seed(1); G <- G[-sort(sample(200, 15)), ] }
y <- G$inv; X <- cbind(1, G$value); Z <- cbind(1, G$capital, G$capital^2)
id <- G$firm; n <- length(y); Tg <- as.vector(table(id)); N <- length(Tg)
gm <- function(M) apply(as.matrix(M), 2, function(v) ave(v, id))
Q <- function(M) as.matrix(M) - gm(M)
tr <- function(M) sum(diag(M))
addo <- function(M) Q(M) + matrix(colMeans(as.matrix(M)), n, ncol(as.matrix(M)), byrow=TRUE)
iv <- function(y, X, Z) { W <- solve(crossprod(Z)); A <- solve(t(X) %*% Z %*% W %*% t(Z) %*% X)
  H <- A %*% t(X) %*% Z %*% W; list(b = H %*% t(Z) %*% y, A = A, H = H) }
first <- !duplicated(id); w <- sqrt(Tg); TT <- diag(Tg)
Xg <- gm(X)[first,]; Zg <- gm(Z)[first,]
Xb <- Xg * w; Zb <- Zg * w; yb <- gm(y)[first] * w
B1 <- crossprod(Xb); B2 <- t(Xb) %*% TT %*% Xb
S1 <- crossprod(Zb); S2 <- t(Zb) %*% TT %*% Zb
ZX1 <- t(Zb) %*% Xb; ZX2 <- t(Zb) %*% TT %*% Xb
QX <- Q(X); QZ <- Q(Z)
qforms <- function(e) c(sum(Q(e)^2), sum(Tg * (tapply(e, id, mean))^2))
if (M == "SA" || M == "WK") {
  fw <- iv(addo(y), addo(X), addo(Z)); e <- y - X %*% fw$b; e <- e - mean(e)
  q <- qforms(e); H <- fw$H
  a0 <- (n - N) - 2*tr(H %*% t(QZ) %*% QX) + tr(H %*% t(QZ) %*% QZ %*% t(H) %*% t(QX) %*% QX)
  if (M == "SA") {
    fb <- iv(yb, Xb, Zb); eb <- y - X %*% fb$b; q[2] <- sum(Tg * (tapply(eb, id, mean))^2); HB <- fb$H
    C <- rbind(c(a0, 0), c(N - 2*tr(HB %*% ZX1) + tr(HB %*% S1 %*% t(HB) %*% B1),
                           n - 2*tr(HB %*% ZX2) + tr(HB %*% S2 %*% t(HB) %*% B1)))
  } else {
    s <- colMeans(X); m <- t(s) %*% fw$A %*% s
    C <- rbind(c(a0, 0), c(tr(fw$A %*% B1) + N - (n*m + 1), n - sum(Tg^2)/n))
  }
} else {
  fp <- iv(y, X, Z); e <- y - X %*% fp$b; q <- qforms(e); H <- fp$H; ZZ <- crossprod(Z)
  C <- rbind(c((n - N) - 2*tr(H %*% t(QZ) %*% QX) + tr(H %*% ZZ %*% t(H) %*% t(QX) %*% QX),
               tr(H %*% S2 %*% t(H) %*% t(QX) %*% QX)),
             c(N - 2*tr(H %*% ZX1) + tr(H %*% ZZ %*% t(H) %*% B1),
               n - 2*tr(H %*% ZX2) + tr(H %*% S2 %*% t(H) %*% B1)))
}
s2 <- solve(C, q); se <- s2[1]; su <- max(s2[2], 0)
theta <- 1 - sqrt(se / (se + Tg[match(id, unique(id))] * su))
qd <- function(M) as.matrix(M) - theta * gm(M)
f <- iv(qd(y), qd(X), qd(Z)); b <- f$b
cat(sprintf("%s unb=%d: se %.17g su %.17g theta1 %.17g\n  c %.17g value %.17g\n  sec %.17g sevalue %.17g\n",
  M, UNB, se, su, theta[1], b[1], b[2], sqrt(se*f$A[1,1]), sqrt(se*f$A[2,2])))
es <- qd(y) - qd(X) %*% b; mm <- t(qd(Z)) %*% es
cat(sprintf("  ssr %.17g J %.17g effect1 %.17g\n", sum(es^2),
  (t(mm) %*% solve(crossprod(qd(Z))) %*% mm) / (sum(es^2)/(n-2)), ((1 - (1-theta)^2) * ave(as.vector(y - X %*% b), id))[1]))
