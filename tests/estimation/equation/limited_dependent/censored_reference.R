# The fixture of censored_data.h and the peer values of censored_estimation_test.cpp:
# Rscript censored_reference.R (R 4.2.2 with AER 1.2-10, survival 3.5-3, maxLik 1.5-2,
# numDeriv 2016.8-1.1; the gretl lines are in the comment at the end).
set.seed(20261216)
n <- 50
x1 <- round(rnorm(n), 3)
x2 <- round(runif(n, 0, 2), 3)
ystar <- round(1.1 + 1.2*x1 - 0.5*x2 + rnorm(n), 3)
y <- pmax(ystar, 0)
y2 <- pmin(y, 2)
lim <- round(0.3*x2, 2)
yl <- pmax(ystar, lim)
d <- data.frame(x1, x2, y, y2, lim, yl)
write.csv(d, "data.csv", row.names=FALSE)
X <- cbind(1, d$x1, d$x2)
cat(sum(y==0), sum(y2==2), sum(yl==lim), "\n")
options(digits=15)
suppressMessages({library(AER); library(maxLik); library(numDeriv); library(survival)})
X <- cbind(1, d$x1, d$x2)
cdf <- list(n=pnorm, l=plogis, x=function(z) -expm1(-exp(z)))
pdf <- list(n=dnorm, l=dlogis, x=function(z) exp(z-exp(z)))
# per-observation log likelihood of a censored (tr=FALSE) or truncated model
llobs <- function(th, y, L, R, dist, tr=FALSE) {
  k <- ncol(X); b <- th[1:k]; s <- th[k+1]; xb <- drop(X %*% b)
  F <- cdf[[dist]]; f <- pdf[[dist]]
  FL <- ifelse(is.finite(L), F((L-xb)/s), 0); FR <- ifelse(is.finite(R), F((R-xb)/s), 1)
  SR <- ifelse(is.finite(R), 1-F((R-xb)/s), 1)
  l <- ifelse(y <= L, log(FL), ifelse(y >= R, log(SR), log(f((y-xb)/s)/s)))
  if (tr) l <- l - log(FR-FL)
  l
}
fit <- function(y, L, R, dist, start, tr=FALSE, rows=rep(TRUE, length(y))) {
  Xs <- X; X <<- X[rows,,drop=FALSE]
  ll <- function(th) sum(llobs(th, y[rows], L[rows], R[rows], dist, tr))
  llv <- function(th) llobs(th, y[rows], L[rows], R[rows], dist, tr)
  m <- maxLik(ll, start=start, method="NR", control=list(tol=1e-14, reltol=1e-16, gradtol=1e-12, iterlim=500))
  est <- m$estimate
  mb <- maxLik(llv, start=est, method="BHHH", control=list(tol=1e-14, reltol=1e-16, gradtol=1e-12, iterlim=500))
  H <- hessian(ll, est); J <- jacobian(llv, est); Hi <- solve(H)
  sand <- Hi %*% crossprod(J) %*% Hi
  cat("est", format(est, digits=15), "\n")
  cat("logLik", format(m$maximum, digits=17), "\n")
  cat("se NR", format(sqrt(diag(vcov(m))), digits=15), "\n")
  cat("se Hessian", format(sqrt(diag(solve(-H))), digits=15), "\n")
  # the same through maxLik with the numDeriv Hessian in place of its own
  mh <- maxLik(ll, hess=function(th) hessian(ll, th), start=est, method="NR",
               control=list(tol=1e-14, reltol=1e-16, gradtol=1e-12, iterlim=500))
  cat("se NR numDeriv", format(sqrt(diag(vcov(mh))), digits=15), "\n")
  cat("se BHHH", format(sqrt(diag(vcov(mb))), digits=15), "\n")
  cat("se sandwich", format(sqrt(diag(sand)), digits=15), "\n")
  X <<- Xs
  est
}
n <- nrow(d); inf <- rep(Inf, n); zero <- rep(0, n)
cat("== tobit left 0\n"); t1 <- tobit(y ~ x1 + x2, left=0, data=d)
cat("AER", format(c(coef(t1), t1$scale), digits=15), format(logLik(t1), digits=17), "\n")
e1 <- fit(d$y, zero, inf, "n", c(coef(t1), t1$scale))
cat("== tobit left 0 right 2\n"); t2 <- tobit(y2 ~ x1 + x2, left=0, right=2, data=d)
cat("AER", format(c(coef(t2), t2$scale), digits=15), format(logLik(t2), digits=17), "\n")
e2 <- fit(d$y2, zero, rep(2, n), "n", c(coef(t2), t2$scale))
cat("== limit series\n")
lo <- ifelse(d$yl <= d$lim, NA, d$yl)
s3 <- survreg(Surv(lo, d$yl, type="interval2") ~ x1 + x2, data=d, dist="gaussian")
cat("survreg", format(c(coef(s3), s3$scale), digits=15), format(logLik(s3), digits=17), "\n")
e3 <- fit(d$yl, d$lim, inf, "n", c(coef(s3), s3$scale))
for (dist in c("logistic", "extreme")) {
  cat("==", dist, "\n")
  s <- survreg(Surv(y, y > 0, type="left") ~ x1 + x2, data=d, dist=dist)
  cat("survreg", format(c(coef(s), s$scale), digits=15), format(logLik(s), digits=17), "\n")
  fit(d$y, zero, inf, c(logistic="l", extreme="x")[[dist]], c(coef(s), s$scale))
}
for (dist in c("n", "l", "x")) {
  cat("== truncated", dist, "\n")
  fit(d$y, zero, inf, dist, c(1, 1, -0.5, 1), tr=TRUE, rows=d$y > 0)
}

rows <- c(1, 2, 6, 7, 9, 12)
cat("y", d$y[rows], "\n"); cat("y2", d$y2[rows], "\n")
show <- function(label, th, y, L, R, dist, tr=FALSE) {
  b <- th[1:3]; s <- th[4]; F <- cdf[[dist]]; f <- pdf[[dist]]
  for (i in rows) {
    xb <- sum(X[i,]*b)
    dens <- function(v) f((v-xb)/s)/s
    P <- F((R-xb)/s) - F((L-xb)/s)
    m1 <- integrate(function(v) v*dens(v), L, R, rel.tol=1e-13)$value
    m2 <- integrate(function(v) v^2*dens(v), L, R, rel.tol=1e-13)$value
    if (tr) { e1 <- m1/P; e2 <- m2/P } else {
      e1 <- m1 + L*F((L-xb)/s) + (if (is.finite(R)) R*(1-F((R-xb)/s)) else 0)
      e2 <- m2 + L^2*F((L-xb)/s) + (if (is.finite(R)) R^2*(1-F((R-xb)/s)) else 0) }
    ll <- function(u) { l <- if (y[i] <= L) log(F((L-u)/s)) else if (y[i] >= R) log(1-F((R-u)/s)) else log(f((y[i]-u)/s)/s)
                        if (tr) l - log(F((R-u)/s) - F((L-u)/s)) else l }
    g <- grad(ll, xb, method.args=list(r=6))
    cat(label, i, format(c(y[i]-e1, (y[i]-e1)/sqrt(e2-e1^2), g), digits=15), "\n")
  }
}
show("normal", c(0.826010267287868, 1.134794808757926, -0.407276958454565, 0.882947593383515), d$y, 0, Inf, "n")
show("logistic", c(0.856850207955457, 1.141788956042857, -0.427928703891721, 0.515665710958054), d$y, 0, Inf, "l")
show("extreme", c(1.184301629790220, 1.100753039279560, -0.378844329670853, 0.917974246277299), d$y, 0, Inf, "x")
show("logistic R=100", c(0.856850207955457, 1.141788956042857, -0.427928703891721, 0.515665710958054), d$y, 0, 100, "l")
show("normal L0 R2", c(0.84945884491391, 1.18957173939007, -0.43538236410916, 0.92179385745124), d$y2, 0, 2, "n")
show("truncated normal", c(0.817532035484415, 1.191260127699831, -0.328040773031352, 0.812058781314273), d$y, 0, Inf, "n", TRUE)
# category statistics of the two-limit model
cat3 <- ifelse(d$y2 <= 0, 0, ifelse(d$y2 >= 2, 2, 1))
print(aggregate(cbind(y2, x1, x2) ~ cat3, data=d, FUN=function(v) c(n=length(v), mean=mean(v), sd=sd(v))), digits=15)
print(sapply(d[c("y2","x1","x2")], function(v) c(mean(v), sd(v))), digits=15)

# gretl 2022c (gretlcli -b) on data.csv:
#   open data.csv --quiet
#   tobit y2 0 x1 x2 --llimit=0 --rlimit=2
#   printf "%.15g %.15g %.15g %.15g %.17g\n", $coeff[1], $coeff[2], $coeff[3], $sigma, $lnl
#   tobit y 0 x1 x2 --llimit=0
#   printf "%.15g %.15g %.15g %.15g %.17g\n", $coeff[1], $coeff[2], $coeff[3], $sigma, $lnl

# The index as a formula with a part without coefficients (censored_estimation_test.cpp,
# FormulaIndex): survreg with an offset, the numDeriv Hessian, E[y] of row 1.
s <- survreg(Surv(y, y > 0, type="left") ~ x1 + offset(-0.4*x2), data=d, dist="gaussian")
est <- c(coef(s), s$scale)
llo <- function(th) { xb <- th[1] + th[2]*d$x1 - 0.4*d$x2; sg <- th[3]
  sum(ifelse(d$y <= 0, pnorm(-xb/sg, log.p=TRUE), dnorm((d$y-xb)/sg, log=TRUE) - log(sg))) }
cat(format(c(est, logLik(s)), digits=15), "\n")
cat(format(sqrt(diag(solve(-hessian(llo, est)))), digits=15), "\n")
xb <- est[1] + est[2]*d$x1[1] - 0.4*d$x2[1]; sg <- est[3]
cat(format(pnorm(xb/sg)*xb + sg*dnorm(xb/sg), digits=15), "\n")

# The partial moments (censored_estimation_test.cpp, PartialMoments):
# integrate() of t f(t) and t^2 f(t) over t <= z.
pdf <- list(n=dnorm, l=dlogis, x=function(z) exp(z-exp(z)))
for (dist in c("n","l","x")) for (z in c(-2, 0, 1.5)) {
  f <- pdf[[dist]]
  m1 <- integrate(function(t) t*f(t), -Inf, z, rel.tol=1e-12, abs.tol=1e-300)$value
  m2 <- integrate(function(t) t^2*f(t), -Inf, z, rel.tol=1e-12, abs.tol=1e-300)$value
  cat(dist, z, format(c(m1, m2), digits=16), "\n")
}
cat("l 40", format(-integrate(function(t) t*dlogis(t), 40, Inf, rel.tol=1e-12)$value, digits=16), "\n")
