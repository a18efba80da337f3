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
# TSLS of the consumption equation with AR(1): u'Pu minimised by nls() of
# Q'u (Z = QR) over the INST list, the constant, and the dependent
# variable and the three regressors lagged once more; SEs from
# s^2 (J'PJ)^-1 with s^2 = u'u / (20 - 5) and J the filtered derivatives.
Z <- cbind(d$govexp, d$taxes, d$govwage, d$trend, d$capitallag, d$corpproflag, d$gnplag, 1)[cur, ]
Z <- cbind(Z, d$consump[lag], d$corpprof[lag], d$corpproflag[lag], d$wages[lag])
qz <- qr(Z); Q <- qr.Q(qz)[, 1:qz$rank]; z12 <- rep(0, qz$rank)  # CORPPROF(-1) is CORPPROFLAG
proj <- function(b, rho) as.vector(crossprod(Q, u(y1, x1, b, rho)))
ft <- nls(z12 ~ proj(c(b1, b2, b3, b4), r1), start = as.list(coef(f1)),
          control = nls.control(tol = 1e-9, nDcentral = TRUE, maxiter = 500, warnOnly = TRUE))
b <- coef(ft); e <- u(y1, x1, b[1:4], b[5]); J <- cbind(x1[cur, ] - b[5] * x1[lag, ], as.vector(y1 - x1 %*% b[1:4])[lag])
PJ <- Q %*% (t(Q) %*% J); s2 <- sum(e^2) / 15
cat("TSLS\n"); cat(sprintf("%.10g %.10g\n", b, sqrt(diag(s2 * solve(crossprod(PJ))))), sep = "")
v <- y1[cur]; ssr <- sum(e^2); tss <- sum((v - mean(v))^2)
cat(sprintf("R2 %.6f adjR2 %.6f mean %.6f sd %.6f se %.6f ssr %.6f dw %.6f\n", 1 - ssr/tss,
    1 - (ssr/15)/(tss/19), mean(v), sd(v), sqrt(ssr/15), ssr, sum(diff(e)^2)/ssr))
# 3SLS of both equations with AR(1) and the INST list: each equation's
# instruments as for TSLS (its own lagged variables), Sigma = U'U / T
# from the TSLS innovations, V = Z'(Sigma x I)Z over the two blocks, and
# g'V^-1 g minimised by nls() of R g with R'R = V^-1, g = (Z1'u1, Z3'u3);
# SEs from solve(crossprod(gradient)).
inst <- cbind(d$govexp, d$taxes, d$govwage, d$trend, d$capitallag, d$corpproflag, d$gnplag, 1)[cur, ]
Z1 <- cbind(inst, d$consump[lag], d$corpprof[lag], d$corpproflag[lag], d$wages[lag])
Z3 <- cbind(inst, d$privwage[lag], d$gnp[lag], d$gnplag[lag], d$trend[lag])
basis <- function(Z) { q <- qr(Z); Z[, q$pivot[1:q$rank]] }
Z1 <- basis(Z1); Z3 <- basis(Z3)
tsls <- function(y, x, Z, start) { Q <- qr.Q(qr(Z)); zq <- rep(0, ncol(Z))
  pr <- function(b, rho) as.vector(crossprod(Q, u(y, x, b, rho)))
  nls(zq ~ pr(c(b1, b2, b3, b4), r1), start = start,
      control = nls.control(tol = 1e-9, nDcentral = TRUE, maxiter = 500, warnOnly = TRUE)) }
t1 <- tsls(y1, x1, Z1, as.list(coef(f1))); t3 <- tsls(y3, x3, Z3, as.list(coef(f3)))
U <- cbind(u(y1, x1, coef(t1)[1:4], coef(t1)[5]), u(y3, x3, coef(t3)[1:4], coef(t3)[5])); S <- crossprod(U) / nrow(U)
V <- rbind(cbind(S[1, 1] * crossprod(Z1), S[1, 2] * crossprod(Z1, Z3)), cbind(S[2, 1] * crossprod(Z3, Z1), S[2, 2] * crossprod(Z3)))
RV <- chol(solve(V)); zg <- rep(0, nrow(V))
mom <- function(p) as.vector(RV %*% c(crossprod(Z1, u(y1, x1, p[1:4], p[5])), crossprod(Z3, u(y3, x3, p[6:9], p[10]))))
f3s <- nls(zg ~ mom(c(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10)), start = setNames(as.list(c(coef(t1), coef(t3))), paste0("a", 1:10)),
           control = nls.control(tol = 1e-9, nDcentral = TRUE, maxiter = 500, warnOnly = TRUE))
cat("3SLS\n"); cat(sprintf("%.10g %.10g\n", coef(f3s), sqrt(diag(solve(crossprod(f3s$m$gradient()))))), sep = "")
# Two AR lags on the private wage equation: rows 1923-1941, the first
# whose second lag (1921) can be evaluated.
c2 <- 4:22; a1 <- 3:21; a2 <- 2:20; yw <- y3[c2]
f2 <- function(b1, b2, b3, b4, r1, r2) { e <- y3 - x3 %*% c(b1, b2, b3, b4); yw - (e[c2] - r1 * e[a1] - r2 * e[a2]) }
m2 <- nls(yw ~ f2(b1, b2, b3, b4, r1, r2), start = list(b1 = 1, b2 = 0.4, b3 = 0.1, b4 = 0.1, r1 = 0, r2 = 0),
          control = nls.control(tol = 1e-9, nDcentral = TRUE, maxiter = 500, warnOnly = TRUE))
cat("AR(2)\n"); cat(sprintf("%.10g %.10g\n", coef(m2), sqrt(diag(vcov(m2)))), sep = "")
