# The tables of gmm_equation.prg written out from the formulas on
# gmm_data.txt (run from this folder): two-step GMM whose weighting comes
# from the 2SLS residuals, the coefficient covariance (G' W G)^-1 / T at
# that weighting, and the regression statistics of the residuals. Andrews
# AR(1) fits are without a constant, as in gmm_bandwidths.R. One block per
# estimated equation of the program, in its order.
d <- read.table("gmm_data.txt", col.names=c("y","x","z1","z2"))
n <- nrow(d); X <- cbind(1, d$x); y <- d$y
fit <- function(Z, long) {
  b1 <- solve(t(X) %*% Z %*% solve(t(Z) %*% Z) %*% t(Z) %*% X, t(X) %*% Z %*% solve(t(Z) %*% Z) %*% t(Z) %*% y)
  e <- as.vector(y - X %*% b1); g <- Z * e
  W <- solve(long(g)); G <- t(Z) %*% X / n
  A <- t(G) %*% W %*% G
  b <- solve(A, t(G) %*% W %*% (t(Z) %*% y / n)); V <- solve(A) / n
  u <- as.vector(y - X %*% b); gb <- colMeans(Z * u); k <- 2
  se <- sqrt(diag(V)); t <- b / se; p <- 2 * pt(-abs(t), n - k)
  ssr <- sum(u^2); tss <- sum((y - mean(y))^2)
  cat(sprintf("%.6f %.6f %.6f %.4f\n", b, se, t, p))
  cat(sprintf("R2 %.6f adjR2 %.6f mean %.6f sd %.6f se %.6f ssr %.4f dw %.6f J %.6f\n", 1 - ssr/tss,
      1 - (n - 1)/(n - k) * ssr/tss, mean(y), sd(y), sqrt(ssr/(n - k)), ssr, sum(diff(u)^2)/ssr,
      t(gb) %*% W %*% gb))
}
gam <- function(g, j) crossprod(g[(j+1):n,,drop=FALSE], g[1:(n-j),,drop=FALSE]) / n
lrv <- function(g, B, J, w) { S <- crossprod(g)/n; if (J > 0) for (j in 1:J) { G <- gam(g, j); S <- S + w(j/B) * (G + t(G)) }; S }
bart <- function(x) 1 - x
qs <- function(x) { a <- 6*pi*x/5; 25/(12*pi^2*x^2)*(sin(a)/a - cos(a)) }
ar1 <- function(g) apply(g, 2, function(s) { r <- sum(s[2:n]*s[1:(n-1)])/sum(s[1:(n-1)]^2); u <- s[2:n] - r*s[1:(n-1)]; c(r, sum(u^2)/(n-1)) })
andrews <- function(g) { a <- ar1(g); rho <- a[1,]; s2 <- a[2,]
  B <- 1.1447 * (sum(4*rho^2*s2^2/((1-rho)^6*(1+rho)^2)) / sum(s2^2/(1-rho)^4) * n)^(1/3); lrv(g, B, floor(B), bart) }
andrewsQS <- function(g) { a <- ar1(g); rho <- a[1,]; s2 <- a[2,]
  B <- 1.3221 * (sum(4*rho^2*s2^2/(1-rho)^8) / sum(s2^2/(1-rho)^4) * n)^(1/5); lrv(g, B, n - 1, qs) }
vnw <- function(g) { J <- floor(4*(n/100)^(2/9))
  sq <- function(q) { S <- crossprod(g)/n; for (j in 1:J) { G <- gam(g, j); S <- S + j^q * (G + t(G)) }; sum(S) }
  B <- floor(1.1447 * ((sq(1)/sq(0))^2 * n)^(1/3)) + 1; lrv(g, B, B, bart) }
prewhite <- function(g) { rho <- ar1(g)[1,]; gp <- g
  for (m in 1:ncol(g)) gp[2:n, m] <- g[2:n, m] - rho[m] * g[1:(n-1), m]
  dd <- 1 - rho; lrv(gp, 5, 5, bart) / outer(dd, dd) }
white <- function(g) crossprod(g) / n
nw <- function(g) lrv(g, 5, 4, bart)
Z <- cbind(d$z1, d$z2, 1)
fit(Z, white); fit(Z, nw); fit(Z, nw); fit(cbind(d$z1, 1), white)
fit(Z, andrews); fit(Z, andrewsQS); fit(Z, vnw); fit(Z, prewhite); fit(Z, white); fit(Z, nw); fit(Z, nw)
