# Peer values of tests/programs/panel/ar_instruments.prg (R 4, plm's Grunfeld):
# TSLS(CX=F) INV C VALUE AR(1) @ CAPITAL, whose instruments are the firm
# dummies, CAPITAL and the lagged INV and VALUE: Gauss-Newton on the
# quasi-differenced formula with firm intercepts, its gradient projected on
# the instruments, whole steps; s^2 from the residuals with n - 12 degrees of
# freedom. C is the mean of the firm intercepts. Run: Rscript ar_instruments_peer.R
library(plm); data(Grunfeld); g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]; options(digits=15)
lagv <- function(x) ave(x, g$firm, FUN = function(v) c(NA, v[-length(v)]))
g$linv <- lagv(g$inv); g$lval <- lagv(g$value)
d <- g[!is.na(g$linv), ]; D <- model.matrix(~ factor(d$firm) - 1)
Z <- cbind(D, d$capital, d$linv, d$lval); P <- Z %*% solve(crossprod(Z), t(Z))
f <- function(th) { r <- th[11]; D %*% th[1:10]*(1-r) + r*d$linv + th[12]*(d$value - r*d$lval) }
Gf <- function(th) { r <- th[11]; cbind(D*(1-r), -D %*% th[1:10] + d$linv - th[12]*d$lval, d$value - r*d$lval) }
th <- c(rep(-50,10), 0.5, 0.1)
for (it in 1:500) { e <- d$inv - f(th); PG <- P %*% Gf(th)
  st <- qr.coef(qr(PG), P %*% e); th <- th + st
  if (max(abs(st)/pmax(abs(th),1e-3)) < 1e-14) break }
e <- d$inv - f(th); n <- nrow(d); s2 <- sum(e^2)/(n-12); PG <- P %*% Gf(th)
R <- qr.R(qr(PG)); Ri <- backsolve(R, diag(12)); V <- s2*Ri %*% t(Ri); w <- c(rep(0.1,10),0,0)
cat("iterations", it, "\n")
cat("C", sum(w*th), sqrt(t(w)%*%V%*%w), "\n"); for (j in c(12,11)) cat(j, th[j], sqrt(V[j,j]), "\n")
cat("ssr", sum(e^2), "effects", th[1]-mean(th[1:10]), th[10]-mean(th[1:10]), "\n")
