# Peer values of tests/programs/panel/nonlinear_ar.prg (R 4, plm's Grunfeld):
# Gauss-Newton with step halving on the formulas with firm dummies, iterated
# until the step is below 1e-14 relative (QR solves), the covariance
# s^2 (G'G)^-1 with n - 13 degrees of freedom; C is the mean of the firm
# intercepts and the effects their deviations. Run: Rscript nonlinear_ar_peer.R
fitstats <- function(y, e, firm, k) { n <- length(y); ssr <- sum(e^2); tss <- sum((y-mean(y))^2)
  ll <- -n/2*(1+log(2*pi)+log(ssr/n)); r2 <- 1-ssr/tss
  dw <- sum(unlist(tapply(e, firm, function(x) diff(x)^2)))/ssr
  pairs <- sum(tapply(e, firm, length)-1)
  cat("r2", r2, "adj", 1-(ssr/(n-k))/(tss/(n-1)), "s", sqrt(ssr/(n-k)), "ssr", ssr, "ll", ll,
      "aic", -2*ll/n+2*k/n, "sc", -2*ll/n+k*log(n)/n, "hq", -2*ll/n+2*k*log(log(n))/n,
      "F", (r2/(k-1))/((1-r2)/(n-k)), "dw", dw, "dwscaled", dw*n/(1+pairs), "mean", mean(y), "sd", sd(y), "\n") }

# INV = C(1) + C(2)*VALUE^C(3) + C(4)*CAPITAL with cross-section fixed effects
library(plm); data(Grunfeld); g <- Grunfeld; options(digits=15)
D <- model.matrix(~ factor(g$firm) - 1)
th <- c(rep(-50,10), 0.1, 1, 0.3)   # a_1..a_10, b, h, d
f <- function(th) D %*% th[1:10] + th[11]*g$value^th[12] + th[13]*g$capital
for (it in 1:2000) {
  r <- g$inv - f(th)
  G <- cbind(D, g$value^th[12], th[11]*g$value^th[12]*log(g$value), g$capital)
  st <- qr.coef(qr(G), r)
  lam <- 1; s0 <- sum(r^2)
  while (sum((g$inv - f(th + lam*st))^2) > s0 && lam > 1e-10) lam <- lam/2
  th <- th + lam*st
  if (max(abs(lam*st)/pmax(abs(th),1e-3)) < 1e-14) break
}
cat("iterations", it, "\n")
r <- g$inv - f(th); ssr <- sum(r^2); s2 <- ssr/(200-13)
G <- cbind(D, g$value^th[12], th[11]*g$value^th[12]*log(g$value), g$capital)
R <- qr.R(qr(G)); Ri <- backsolve(R, diag(13)); V <- s2*Ri %*% t(Ri); w <- c(rep(0.1,10),0,0,0)
cat("C1", sum(w*th), sqrt(t(w)%*%V%*%w), "\n")
for (j in 11:13) cat(j, th[j], sqrt(V[j,j]), "\n")
cat("effects", th[1]-mean(th[1:10]), th[10]-mean(th[1:10]), "ssr", ssr, "\n")
fitstats(g$inv, r, g$firm, 13)
cat("t", th[11]/sqrt(V[11,11]), th[12]/sqrt(V[12,12]), th[13]/sqrt(V[13,13]), sum(w*th)/sqrt(t(w)%*%V%*%w), "\n")

# INV C VALUE CAPITAL AR(1) with cross-section fixed effects
library(plm); data(Grunfeld); g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]; options(digits=15)
lagv <- function(x) ave(x, g$firm, FUN = function(v) c(NA, v[-length(v)]))
g$linv <- lagv(g$inv); g$lval <- lagv(g$value); g$lcap <- lagv(g$capital)
d <- g[!is.na(g$linv), ]; D <- model.matrix(~ factor(d$firm) - 1)
th <- c(rep(-50,10), 0.5, 0.1, 0.3)   # a_1..a_10, r, b, c
f <- function(th) { r <- th[11]; D %*% th[1:10]*(1-r) + r*d$linv + th[12]*(d$value - r*d$lval) + th[13]*(d$capital - r*d$lcap) }
for (it in 1:2000) {
  e <- d$inv - f(th); r <- th[11]
  G <- cbind(D*(1-r), -D %*% th[1:10] + d$linv - th[12]*d$lval - th[13]*d$lcap, d$value - r*d$lval, d$capital - r*d$lcap)
  st <- qr.coef(qr(G), e); lam <- 1; s0 <- sum(e^2)
  while (sum((d$inv - f(th + lam*st))^2) > s0 && lam > 1e-10) lam <- lam/2
  th <- th + lam*st
  if (max(abs(lam*st)/pmax(abs(th),1e-3)) < 1e-14) break
}
e <- d$inv - f(th); ssr <- sum(e^2); s2 <- ssr/(190-13); r <- th[11]
G <- cbind(D*(1-r), -D %*% th[1:10] + d$linv - th[12]*d$lval - th[13]*d$lcap, d$value - r*d$lval, d$capital - r*d$lcap)
R <- qr.R(qr(G)); Ri <- backsolve(R, diag(13)); V <- s2*Ri %*% t(Ri); w <- c(rep(0.1,10),0,0,0)
cat("iterations", it, "\n"); cat("C", sum(w*th), sqrt(t(w)%*%V%*%w), "\n")
for (j in c(12,13,11)) cat(j, th[j], sqrt(V[j,j]), "\n")
cat("effects", th[1]-mean(th[1:10]), th[10]-mean(th[1:10]), "ssr", ssr, "\n")
fitstats(d$inv, e, d$firm, 13)

# TSLS(CX=F) INV = C(1) + C(2)*VALUE + C(3)*CAPITAL^C(4) @ VALUE(-1) CAPITAL(-1) CAPITAL:
# Gauss-Newton on the gradient projected on the instruments (the firm
# dummies and the three instruments), whole steps, s^2 from the structural residuals
g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]
lagv <- function(x) ave(x, g$firm, FUN = function(v) c(NA, v[-length(v)]))
g$lval <- lagv(g$value); g$lcap <- lagv(g$capital)
d <- g[!is.na(g$lval), ]; D <- model.matrix(~ factor(d$firm) - 1)
Z <- cbind(D, d$lval, d$lcap, d$capital); P <- Z %*% solve(crossprod(Z), t(Z))
f <- function(th) D %*% th[1:10] + th[11]*d$value + th[12]*d$capital^th[13]
Gf <- function(th) cbind(D, d$value, d$capital^th[13], th[12]*d$capital^th[13]*log(d$capital))
th <- c(rep(-50,10), 0.1, 0.3, 1)
for (it in 1:200) { e <- d$inv - f(th); G <- Gf(th); PG <- P %*% G
  st <- qr.coef(qr(PG), P %*% e); th <- th + st
  if (max(abs(st)/pmax(abs(th),1e-3)) < 1e-14) break }
cat("iterations", it, "\n")
e <- d$inv - f(th); n <- nrow(d); s2 <- sum(e^2)/(n-13); PG <- P %*% Gf(th)
R <- qr.R(qr(PG)); Ri <- backsolve(R, diag(13)); V <- s2*Ri %*% t(Ri); w <- c(rep(0.1,10),0,0,0)
cat("C", sum(w*th), sqrt(t(w)%*%V%*%w), "\n"); for (j in 11:13) cat(j, th[j], sqrt(V[j,j]), "\n"); cat("effects", th[1]-mean(th[1:10]), th[10]-mean(th[1:10]), "\n")
cat("ssr", sum(e^2), "n", n, "\n")
fitstats(d$inv, e, d$firm, 13)

# INV C VALUE(-1) CAPITAL AR(1) with cross-section fixed effects: the lag of VALUE(-1) at a
# firm's first year is missing, so each firm starts in 1937
g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]
lagv <- function(x) ave(x, g$firm, FUN = function(v) c(NA, v[-length(v)]))
g$linv <- lagv(g$inv); g$lval <- lagv(g$value); g$lcap <- lagv(g$capital)
g$lval2 <- lagv(g$lval); d <- g[!is.na(g$lval2), ]; D <- model.matrix(~ factor(d$firm) - 1)
th <- c(rep(-50,10), 0.5, 0.1, 0.3)   # a_1..a_10, r, b, c
f <- function(th) { r <- th[11]; D %*% th[1:10]*(1-r) + r*d$linv + th[12]*(d$lval - r*d$lval2) + th[13]*(d$capital - r*d$lcap) }
for (it in 1:2000) {
  e <- d$inv - f(th); r <- th[11]
  G <- cbind(D*(1-r), -D %*% th[1:10] + d$linv - th[12]*d$lval2 - th[13]*d$lcap, d$lval - r*d$lval2, d$capital - r*d$lcap)
  st <- qr.coef(qr(G), e); lam <- 1; s0 <- sum(e^2)
  while (sum((d$inv - f(th + lam*st))^2) > s0 && lam > 1e-10) lam <- lam/2
  th <- th + lam*st
  if (max(abs(lam*st)/pmax(abs(th),1e-3)) < 1e-14) break
}
e <- d$inv - f(th); ssr <- sum(e^2); s2 <- ssr/(nrow(d)-13); r <- th[11]
G <- cbind(D*(1-r), -D %*% th[1:10] + d$linv - th[12]*d$lval2 - th[13]*d$lcap, d$lval - r*d$lval2, d$capital - r*d$lcap)
R <- qr.R(qr(G)); Ri <- backsolve(R, diag(13)); V <- s2*Ri %*% t(Ri); w <- c(rep(0.1,10),0,0,0)
cat("iterations", it, "\n"); cat("C", sum(w*th), sqrt(t(w)%*%V%*%w), "\n")
for (j in c(12,13,11)) cat(j, th[j], sqrt(V[j,j]), "\n")
cat("effects", th[1]-mean(th[1:10]), th[10]-mean(th[1:10]), "ssr", ssr, "\n")
fitstats(d$inv, e, d$firm, 13)

# EA.FIXEDTEST: the pooled AR(1) fit (one intercept) and the F and chi-square statistics
# against the firm-effects fit's sum of squares
g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]
lagv <- function(x) ave(x, g$firm, FUN = function(v) c(NA, v[-length(v)]))
g$linv <- lagv(g$inv); g$lval <- lagv(g$value); g$lcap <- lagv(g$capital)
d <- g[!is.na(g$linv), ]; D <- matrix(1, nrow(d), 1)
th <- c(-50, 0.5, 0.1, 0.3)
f <- function(th) { r <- th[2]; D %*% th[1]*(1-r) + r*d$linv + th[3]*(d$value - r*d$lval) + th[4]*(d$capital - r*d$lcap) }
for (it in 1:2000) {
  e <- d$inv - f(th); r <- th[2]
  G <- cbind(D*(1-r), -D %*% th[1] + d$linv - th[3]*d$lval - th[4]*d$lcap, d$value - r*d$lval, d$capital - r*d$lcap)
  st <- qr.coef(qr(G), e); lam <- 1; s0 <- sum(e^2)
  while (sum((d$inv - f(th + lam*st))^2) > s0 && lam > 1e-10) lam <- lam/2
  th <- th + lam*st
  if (max(abs(lam*st)/pmax(abs(th),1e-3)) < 1e-14) break
}
e <- d$inv - f(th); ssr <- sum(e^2); s2 <- ssr/(190-13); r <- th[2]
ssr <- sum((d$inv - f(th))^2); ru <- 299024.252722647
Fs <- ((ssr - ru)/9)/(ru/177); chi <- 190*log(ssr/ru)
cat("pooled ssr", ssr, "F", Fs, pf(Fs, 9, 177, lower.tail=FALSE), "chi", chi, pchisq(chi, 9, lower.tail=FALSE), "\n")
e <- d$inv - f(th); r <- th[2]; G <- cbind(D*(1-r), -D %*% th[1] + d$linv - th[3]*d$lval - th[4]*d$lcap, d$value - r*d$lval, d$capital - r*d$lcap); s2 <- sum(e^2)/(190-4); V <- s2*solve(crossprod(G))
print(cbind(th, sqrt(diag(V))), digits=10)
fitstats(d$inv, e, d$firm, 4)
