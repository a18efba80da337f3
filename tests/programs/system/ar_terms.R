# The numbers of ar_terms.prg on klein_data.txt (run from this folder:
# Rscript ar_terms.R): each equation with AR(1) errors quasi-differenced,
# u(t) = e(t) - rho e(t-1), e = y - x'b, over 1922-1941 (the lag of 1921
# is the first valid one). LS: nls() of each equation alone, SEs from
# vcov(). SUR: Sigma = U'U / T from the LS innovations, then nls() of the
# stacked R u(t) with R'R = Sigma^-1 (a zero response), SEs from
# solve(crossprod(gradient)) without rescaling.
d <- read.table("klein_data.txt", col.names=c("consump","corpprof","corpproflag","privwage","invest",
  "capitallag","gnp","gnplag","govwage","govexp","taxes","wages","trend"))
cur <- 3:22; lag <- 2:21; z40 <- rep(0, 40)
y1 <- d$consump; x1 <- cbind(1, d$corpprof, d$corpproflag, d$wages)
y3 <- d$privwage; x3 <- cbind(1, d$gnp, d$gnplag, d$trend)
u <- function(y, x, b, rho) { e <- y - x %*% b; as.vector(e[cur] - rho * e[lag]) }
fit <- function(y, x, b, rho) y[cur] - u(y, x, b, rho)
c1 <- y1[cur]; c3 <- y3[cur]
ols <- function(y, x) { b <- qr.solve(x[cur, ], y[cur]); list(b1 = b[1], b2 = b[2], b3 = b[3], b4 = b[4], r1 = 0) }
f1 <- nls(c1 ~ fit(y1, x1, c(b1, b2, b3, b4), r1), start = ols(y1, x1),
          control = nls.control(tol = 1e-9, nDcentral = TRUE, maxiter = 500, warnOnly = TRUE))
f3 <- nls(c3 ~ fit(y3, x3, c(b1, b2, b3, b4), r1), start = ols(y3, x3),
          control = nls.control(tol = 1e-9, nDcentral = TRUE, maxiter = 500, warnOnly = TRUE))
cat("LS\n"); for (f in list(f1, f3)) cat(sprintf("%.10g %.10g\n", coef(f), sqrt(diag(vcov(f)))), sep = "")
U <- cbind(resid(f1), resid(f3)); S <- crossprod(U) / nrow(U); R <- chol(solve(S))
stacked <- function(p) { U <- cbind(u(y1, x1, p[1:4], p[5]), u(y3, x3, p[6:9], p[10])); as.vector(R %*% t(U)) }
p0 <- c(coef(f1), coef(f3))
fs <- nls(z40 ~ stacked(c(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10)), start = setNames(as.list(p0), paste0("a", 1:10)),
          control = nls.control(tol = 1e-9, nDcentral = TRUE, maxiter = 500, warnOnly = TRUE))
cat("SUR\n"); cat(sprintf("%.10g %.10g\n", coef(fs), sqrt(diag(solve(crossprod(fs$m$gradient()))))), sep = "")
