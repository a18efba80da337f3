# The numbers of gmm_ar_equation.prg from the formulas on gmm_data.txt
# (run from this folder: Rscript gmm_ar_equation.R): y = b1 + b2 x with
# AR(1) errors quasi-differenced, u(t) = e(t) - rho e(t-1) over rows
# 2..100; instruments z1, z2, the constant, y(-1) and x(-1). Nonlinear
# 2SLS (u'Pu by nls() of Q'u), then S from g = Z u with Bartlett weights
# 1 - j/4 up to lag 3 (the Newey-West rule for 99 rows), W = S^-1, and
# g(b)'W g(b), g = Z'u / n, minimised by nls() of chol(W) g; SEs from
# (G'WG)^-1 / n with G = Z'D / n, D the filtered derivatives of the fit.
d <- read.table("gmm_data.txt", col.names = c("y", "x", "z1", "z2"))
cur <- 2:100; lag <- 1:99; n <- length(cur)
u <- function(b, rho) { e <- d$y - b[1] - b[2] * d$x; e[cur] - rho * e[lag] }
Z <- cbind(d$z1[cur], d$z2[cur], 1, d$y[lag], d$x[lag])
Q <- qr.Q(qr(Z)); z5 <- rep(0, ncol(Z))
pr <- function(b, rho) as.vector(crossprod(Q, u(b, rho)))
ctl <- nls.control(tol = 1e-9, nDcentral = TRUE, maxiter = 500, warnOnly = TRUE)
t1 <- nls(z5 ~ pr(c(b1, b2), r1), start = list(b1 = 0, b2 = 0, r1 = 0), control = ctl)
g <- Z * u(coef(t1)[1:2], coef(t1)[3])
gam <- function(j) crossprod(g[(j+1):n, , drop = FALSE], g[1:(n-j), , drop = FALSE]) / n
S <- crossprod(g) / n; for (j in 1:3) { G <- gam(j); S <- S + (1 - j/4) * (G + t(G)) }
W <- solve(S); R <- chol(W)
mom <- function(b, rho) as.vector(R %*% crossprod(Z, u(b, rho)) / n)
f <- nls(z5 ~ mom(c(b1, b2), r1), start = as.list(coef(t1)), control = ctl)
b <- coef(f); e <- d$y - b[1] - b[2] * d$x
D <- cbind(1 - b[3], d$x[cur] - b[3] * d$x[lag], e[lag]); G <- crossprod(Z, D) / n
gb <- crossprod(Z, u(b[1:2], b[3])) / n
cat(sprintf("%.10g %.10g\n", b, sqrt(diag(solve(t(G) %*% W %*% G) / n))), sep = "")
cat(sprintf("J %.10g\n", t(gb) %*% W %*% gb))
v <- d$y[cur]; w <- u(b[1:2], b[3]); ssr <- sum(w^2); tss <- sum((v - mean(v))^2)
cat(sprintf("R2 %.6f adjR2 %.6f mean %.6f sd %.6f se %.6f ssr %.10g dw %.6f\n", 1 - ssr/tss,
    1 - (ssr/(n - 3))/(tss/(n - 1)), mean(v), sd(v), sqrt(ssr/(n - 3)), ssr, sum(diff(w)^2)/ssr))
