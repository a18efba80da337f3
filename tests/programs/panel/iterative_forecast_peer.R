# Peer values of tests/programs/panel/iterative_forecast.prg (R 4, plm's
# Grunfeld): the estimates by Gauss-Newton on the formulas with firm
# dummies (as nonlinear_ar_peer.R), then the forecasts, derivatives and
# gradients written from their formulas. Run: Rscript iterative_forecast_peer.R
library(plm); data(Grunfeld); g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]; options(digits=15)
lagv <- function(x) ave(x, g$firm, FUN = function(v) c(NA, v[-length(v)]))
g$linv <- lagv(g$inv); g$lval <- lagv(g$value); g$lcap <- lagv(g$capital)

# INV C VALUE CAPITAL AR(1) with cross-section fixed effects
d <- g[!is.na(g$linv), ]; D <- model.matrix(~ factor(d$firm) - 1)
th <- c(rep(-50,10), 0.5, 0.1, 0.3)   # a_1..a_10, r, b, c
f <- function(th) { r <- th[11]; D %*% th[1:10]*(1-r) + r*d$linv + th[12]*(d$value - r*d$lval) + th[13]*(d$capital - r*d$lcap) }
Gm <- function(th) { r <- th[11]; cbind(D*(1-r), -D %*% th[1:10] + d$linv - th[12]*d$lval - th[13]*d$lcap, d$value - r*d$lval, d$capital - r*d$lcap) }
for (it in 1:2000) {
  e <- d$inv - f(th); G <- Gm(th)
  st <- qr.coef(qr(G), e); lam <- 1; s0 <- sum(e^2)
  while (sum((d$inv - f(th + lam*st))^2) > s0 && lam > 1e-10) lam <- lam/2
  th <- th + lam*st
  if (max(abs(lam*st)/pmax(abs(th),1e-3)) < 1e-14) break
}
a <- th[1:10]; r <- th[11]; b <- th[12]; cc <- th[13]
m <- a[g$firm] + b*g$value + cc*g$capital; u <- g$inv - m
# FIT (static): m + r u(t-1), the lag in the firm's own years
fit <- m + r*lagv(u)
cat("ar fit", fit[c(2, 96, 200)], "sum", sum(fit, na.rm=TRUE), "nas", sum(is.na(fit)), "\n")
# FORECAST over 1950-1954: the recursion restarts at each firm's 1950 from its 1949 residual
dyn <- rep(NA, 200)
for (i in 1:10) { rows <- which(g$firm == i); uh <- u[rows[g$year[rows] == 1949]]
  for (t in rows[g$year[rows] >= 1950]) { uh <- r*uh; dyn[t] <- m[t] + uh } }
cat("structural", m[16], "\n")
cat("ar forecast", dyn[c(16, 20, 196, 200)], "sum", sum(dyn, na.rm=TRUE), "\n")
# Forecast standard errors: V of (C, VALUE, CAPITAL, AR(1)) from the covariance
# s^2 (G'G)^-1 of the 13 parameters (C the mean of the firm intercepts), the
# coefficient part x'Vx with x = (1 - r, value - r value(-1), capital - r capital(-1),
# u(t-1)), u(t-1) the forecast's own residual after 1950; the variance at
# horizon h is the sum over j of r^(2j) (c + s^2) at horizon h - j; FIT: h = 0.
e <- as.vector(d$inv - f(th)); s2 <- sum(e^2)/(190-13); G <- Gm(th)
Ri <- backsolve(qr.R(qr(G)), diag(13)); V13 <- s2*Ri %*% t(Ri)
A <- rbind(c(rep(0.1,10),0,0,0), c(rep(0,11),1,0), c(rep(0,12),1), c(rep(0,10),1,0,0)); V <- A %*% V13 %*% t(A)
uf <- u; for (t in which(g$year >= 1950)) uf[t] <- dyn[t] - m[t]
cpart <- function(t, uu) { x <- c(1 - r, g$value[t] - r*g$value[t-1], g$capital[t] - r*g$capital[t-1], uu[t-1]); sum(x * (V %*% x)) }
se <- rep(NA, 200)
for (i in 1:10) { rows <- which(g$firm == i & g$year >= 1950)
  for (h in seq_along(rows)) se[rows[h]] <- sqrt(sum(sapply(1:h, function(q) r^(2*(h-q)) * (cpart(rows[q], uf) + s2)))) }
cat("ar forecast se", se[c(16, 20, 196, 200)], "\n")
cat("ar fit se", sqrt(cpart(2, u) + s2), sqrt(cpart(200, u) + s2), "\n")
# MAKEDERIVS: -de/db, the quasi-differenced regressors and u(t-1); GRADS: -2 e~ x~, both within-firm demeaned
e <- as.vector(d$inv - f(th)); dm <- function(x) x - ave(x, d$firm)
X <- cbind(1 - r, d$value - r*d$lval, d$capital - r*d$lcap, lagv(u)[!is.na(g$linv)])
cat("ar derivs", X[1, ], X[190, ], "\n")
cat("ar gradients", colSums(-2*dm(e)*apply(X, 2, dm)), "obs1", (-2*dm(e)*apply(X, 2, dm))[1, ], "\n")

# INV = C(1) + C(2)*VALUE^C(3) + C(4)*CAPITAL with cross-section fixed effects
D <- model.matrix(~ factor(g$firm) - 1)
th <- c(rep(-50,10), 0.1, 1, 0.3)
fn <- function(th) D %*% th[1:10] + th[11]*g$value^th[12] + th[13]*g$capital
for (it in 1:2000) {
  e <- g$inv - fn(th)
  G <- cbind(D, g$value^th[12], th[11]*g$value^th[12]*log(g$value), g$capital)
  st <- qr.coef(qr(G), e); lam <- 1; s0 <- sum(e^2)
  while (sum((g$inv - fn(th + lam*st))^2) > s0 && lam > 1e-10) lam <- lam/2
  th <- th + lam*st
  if (max(abs(lam*st)/pmax(abs(th),1e-3)) < 1e-14) break
}
nf <- fn(th)
cat("formula fit", nf[c(1, 96, 200)], "sum", sum(nf), "\n")
dv <- cbind(1, g$value^th[12], th[11]*g$value^th[12]*log(g$value), g$capital)
cat("formula derivs", dv[96, ], "\n")
# Forecast standard errors: sqrt(x'Vx + s^2), x the derivatives of the formula,
# V of (C(1), C(2), C(3), C(4)) with C(1) the mean of the firm intercepts
e <- as.vector(g$inv - nf); s2 <- sum(e^2)/(200-13)
G <- cbind(D, g$value^th[12], th[11]*g$value^th[12]*log(g$value), g$capital)
Ri <- backsolve(qr.R(qr(G)), diag(13)); V13 <- s2*Ri %*% t(Ri)
A <- rbind(c(rep(0.1,10),0,0,0), c(rep(0,10),1,0,0), c(rep(0,11),1,0), c(rep(0,12),1)); V <- A %*% V13 %*% t(A)
cat("formula se", sapply(c(1, 96, 200), function(t) sqrt(sum(dv[t, ] * (V %*% dv[t, ])) + s2)), "\n")
