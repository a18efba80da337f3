# The bandwidth rules, kernels and prewhitening of system GMM written out
# from their formulas (Andrews AR(1) fits without a constant, unlike
# sandwich::bwAndrews), on gmm_data.txt: two-step estimates and T*J, one
# line per case of gmm_bandwidths.prg (run from this folder).
d <- read.table("gmm_data.txt", col.names=c("y","x","z1","z2"))
n <- nrow(d); X <- cbind(1, d$x); Z <- cbind(d$z1, d$z2, 1); y <- d$y
b1 <- solve(t(X) %*% Z %*% solve(t(Z) %*% Z) %*% t(Z) %*% X, t(X) %*% Z %*% solve(t(Z) %*% Z) %*% t(Z) %*% y)
e <- as.vector(y - X %*% b1); g <- Z * e
qs <- function(x) { a <- 6*pi*x/5; 25/(12*pi^2*x^2)*(sin(a)/a - cos(a)) }
gam <- function(j) crossprod(g[(j+1):n,,drop=FALSE], g[1:(n-j),,drop=FALSE]) / n
lrv <- function(B, J, w) { S <- crossprod(g)/n; for (j in 1:J) { G <- gam(j); S <- S + w(j/B) * (G + t(G)) }; S }
ar1 <- apply(g, 2, function(s) { r <- sum(s[2:n]*s[1:(n-1)])/sum(s[1:(n-1)]^2); u <- s[2:n] - r*s[1:(n-1)]; c(r, sum(u^2)/(n-1)) })
rho <- ar1[1,]; s2 <- ar1[2,]
a1 <- sum(4*rho^2*s2^2/((1-rho)^6*(1+rho)^2)) / sum(s2^2/(1-rho)^4)
a2 <- sum(4*rho^2*s2^2/(1-rho)^8) / sum(s2^2/(1-rho)^4)
gmm2 <- function(S) { W <- solve(S); G <- t(Z) %*% X / n; b <- solve(t(G) %*% W %*% G, t(G) %*% W %*% (t(Z) %*% y / n)); gb <- colMeans(Z * as.vector(y - X %*% b)); c(b, n * t(gb) %*% W %*% gb) }
B <- 1.1447 * (a1 * n)^(1/3)
cat(sprintf("%.15g ", c(gmm2(lrv(B, floor(B), function(x) 1 - x)), B)), "\n")
Bq <- 1.3221 * (a2 * n)^(1/5)
cat(sprintf("%.15g ", c(gmm2(lrv(Bq, n - 1, qs)), Bq)), "\n")
# variable Newey-West, Bartlett: sigma_q = sum of the entries of S_q, lag-power weights j^q with Gamma0 included
J <- floor(4*(n/100)^(2/9))
sq <- function(q) { S <- crossprod(g)/n; for (j in 1:J) { G <- gam(j); S <- S + j^q * (G + t(G)) }; sum(S) }
Bv <- 1.1447 * ((sq(1)/sq(0))^2 * n)^(1/3)
cat(sprintf("%.15g ", c(gmm2(lrv(floor(Bv) + 1, floor(floor(Bv) + 1), function(x) 1 - x)), Bv)), "\n")
# prewhitened, fixed Newey-West Bartlett: each moment series replaced by its AR(1) residuals from the second row on
gp <- g; for (m in 1:3) gp[2:n, m] <- g[2:n, m] - rho[m] * g[1:(n-1), m]
gamp <- function(j) crossprod(gp[(j+1):n,,drop=FALSE], gp[1:(n-j),,drop=FALSE]) / n
Bn <- floor(4*(n/100)^(2/9)) + 1
Sp <- crossprod(gp)/n; for (j in 1:floor(Bn)) { G <- gamp(j); Sp <- Sp + (1 - j/Bn) * (G + t(G)) }
dd <- 1 - rho
cat(sprintf("%.15g ", gmm2(Sp / outer(dd, dd))), "\n")
