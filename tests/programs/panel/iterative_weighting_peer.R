# Peer values of tests/programs/panel/iterative_weighting.prg (R 4, plm's
# Grunfeld), written from the formulas. Run: Rscript iterative_weighting_peer.R
library(plm); data(Grunfeld); options(digits=15)
g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]
lagv <- function(x) ave(x, g$firm, FUN = function(v) c(NA, v[-length(v)]))
g$linv <- lagv(g$inv); g$lval <- lagv(g$value); g$lcap <- lagv(g$capital)
d <- g[!is.na(g$lval), ]; D <- model.matrix(~ factor(d$firm) - 1); n <- nrow(d)
fitstats <- function(y, e, firm, k) { ssr <- sum(e^2); tss <- sum((y-mean(y))^2); r2 <- 1-ssr/tss
  dw <- sum(unlist(tapply(e, firm, function(x) diff(x)^2)))/ssr
  pairs <- sum(tapply(e, firm, length)-1)
  cat("r2", r2, "adj", 1-(ssr/(n-k))/(tss/(n-1)), "s", sqrt(ssr/(n-k)), "ssr", ssr, "dw", dw*n/(1+pairs),
      "mean", mean(y), "sd", sd(y), "\n") }

# GMM(GMM=PERWHITE) INV = C(1) + C(2)*(VALUE + C(3)*CAPITAL) @ C VALUE(-1) CAPITAL(-1) CAPITAL:
# Gauss-Newton on the 2SLS objective, then the weighting from its residuals'
# moments clustered by firm, Gauss-Newton again; V = (G'Z W Z'G)^-1
Z <- cbind(1, d$lval, d$lcap, d$capital); y <- d$inv
f <- function(th) th[1] + th[2]*(d$value + th[3]*d$capital)
G <- function(th) cbind(1, d$value + th[3]*d$capital, th[2]*d$capital)
gn <- function(th, W) { for (it in 1:1000) { e <- y - f(th); A <- t(Z) %*% G(th)
  st <- solve(t(A) %*% W %*% A, t(A) %*% W %*% t(Z) %*% e); th <- th + as.vector(st)
  if (max(abs(st)/pmax(abs(th),1e-3)) < 1e-15) break }; th }
th1 <- gn(c(-50, 0.1, 1), solve(crossprod(Z))); e <- y - f(th1)
S <- Reduce(`+`, lapply(split(seq_len(n), d$firm), function(i) { m <- t(Z[i,,drop=FALSE]) %*% e[i]; m %*% t(m) }))
W <- solve(S); th2 <- gn(th1, W); e2 <- y - f(th2); m <- t(Z) %*% e2
A <- t(Z) %*% G(th2); V <- solve(t(A) %*% W %*% A)
cat("gmm", th2, "se", sqrt(diag(V)), "t", th2/sqrt(diag(V)), "J", t(m) %*% W %*% m, "\n")
fitstats(y, e2, d$firm, 3)

# TSLS(CX=F) INV = C(1) + C(2)*VALUE + C(3)*CAPITAL + [AR(1)=C(4)] @ VALUE CAPITAL VALUE(-1) INV(-1):
# Gauss-Newton on the projected gradient (the firm dummies among the
# instruments), whole steps; C the mean of the firm intercepts
Z <- cbind(D, d$value, d$capital, d$lval, d$linv); P <- Z %*% solve(crossprod(Z), t(Z))
f <- function(th) { r <- th[11]; D %*% th[1:10]*(1-r) + r*d$linv + th[12]*(d$value - r*d$lval) + th[13]*(d$capital - r*d$lcap) }
Gf <- function(th) { r <- th[11]; cbind(D*(1-r), -D %*% th[1:10] + d$linv - th[12]*d$lval - th[13]*d$lcap, d$value - r*d$lval, d$capital - r*d$lcap) }
th <- c(rep(-50,10), 0.5, 0.1, 0.3)
for (it in 1:500) { e <- d$inv - f(th); PG <- P %*% Gf(th)
  st <- qr.coef(qr(PG), P %*% e); th <- th + st
  if (max(abs(st)/pmax(abs(th),1e-3)) < 1e-14) break }
e <- as.vector(d$inv - f(th)); s2 <- sum(e^2)/(n-13); PG <- P %*% Gf(th)
R <- qr.R(qr(PG)); Ri <- backsolve(R, diag(13)); V <- s2*Ri %*% t(Ri); w <- c(rep(0.1,10),0,0,0)
cat("C", sum(w*th), sqrt(t(w)%*%V%*%w), sum(w*th)/sqrt(t(w)%*%V%*%w), "\n")
for (j in c(12,13,11)) cat(j, th[j], sqrt(V[j,j]), th[j]/sqrt(V[j,j]), "\n")
cat("effects", th[1]-mean(th[1:10]), th[10]-mean(th[1:10]), "\n")
fitstats(d$inv, e, d$firm, 13)
iv <- function(Z) { P <- Z %*% solve(crossprod(Z), t(Z)); th <- c(rep(-50,10), 0.5, 0.1, 0.3)
  for (it in 1:500) { e <- d$inv - f(th); PG <- P %*% Gf(th)
    st <- qr.coef(qr(PG), P %*% e); th <- th + st
    if (max(abs(st)/pmax(abs(th),1e-3)) < 1e-14) break }
  e <- as.vector(d$inv - f(th)); s2 <- sum(e^2)/(n-13); PG <- P %*% Gf(th)
  R <- qr.R(qr(PG)); Ri <- backsolve(R, diag(13)); V <- s2*Ri %*% t(Ri); w <- c(rep(0.1,10),0,0,0)
  cat("C", sum(w*th), sqrt(t(w)%*%V%*%w), "\n")
  for (j in c(12,13,11)) cat(j, th[j], sqrt(V[j,j]), "\n")
  fitstats(d$inv, e, d$firm, 13) }
# The same formula @ VALUE CAPITAL without NOEXINST: INV(-1), VALUE(-1) and
# CAPITAL(-1) join the instruments (rank 15)
iv(cbind(D, d$value, d$capital, d$linv, d$lval, d$lcap))

# MAKEGRADS of LS(CX=F, WGT=CXDIAG) INV C VALUE CAPITAL AR(1): the weighted
# fit (weights 1/s_i from the unweighted fit's residuals, one step), then
# -2 e~ x~ of the transformed linearised data (firm means out, x~ with the
# overall mean back, weights s/s_i, s^2 the first stage's mean square)
d <- g[!is.na(g$linv), ]; D <- model.matrix(~ factor(d$firm) - 1)
f <- function(th) { r <- th[11]; D %*% th[1:10]*(1-r) + r*d$linv + th[12]*(d$value - r*d$lval) + th[13]*(d$capital - r*d$lcap) }
Gf <- function(th) { r <- th[11]; cbind(D*(1-r), -D %*% th[1:10] + d$linv - th[12]*d$lval - th[13]*d$lcap, d$value - r*d$lval, d$capital - r*d$lcap) }
gnw <- function(th, w) { for (it in 1:5000) { e <- (d$inv - f(th))*w; G <- Gf(th)*w
  st <- qr.coef(qr(G), e); lam <- 1; s0 <- sum(e^2)
  while (sum(((d$inv - f(th + lam*st))*w)^2) > s0 && lam > 1e-10) lam <- lam/2
  th <- th + lam*st; if (max(abs(lam*st)/pmax(abs(th),1e-3)) < 1e-14) break }; th }
th <- gnw(c(rep(-50,10), 0.5, 0.1, 0.3), 1); e <- d$inv - f(th); s2i <- tapply(e^2, d$firm, mean)
w <- as.vector(1/sqrt(s2i[as.character(d$firm)])); th <- gnw(th, w)
e <- as.vector(d$inv - f(th)); G <- Gf(th); r <- th[11]
X <- cbind(rep(1 - r, nrow(d)), G[,12], G[,13], G[,11]); es <- e - ave(e, d$firm)
gr <- sapply(1:4, function(j) -2 * w^2 * es * (X[,j] - ave(X[,j], d$firm) + mean(X[,j]))) * mean(s2i)
print(gr[c(1, 96, 190),], digits=15)   # page observations 2, 102, 200

# MAKEGRADS of TSLS(CX=F) INV = C(1) + C(2)*VALUE + C(3)*CAPITAL^C(4) @ VALUE(-1) CAPITAL(-1) CAPITAL:
# -2 x^ e~, x^ the derivative columns projected on the instruments (firm
# means out, the overall mean back), e~ the residuals less their firm means
d <- g[!is.na(g$lval), ]; D <- model.matrix(~ factor(d$firm) - 1)
Z <- cbind(D, d$lval, d$lcap, d$capital); P <- Z %*% solve(crossprod(Z), t(Z))
f <- function(th) D %*% th[1:10] + th[11]*d$value + th[12]*d$capital^th[13]
Gf <- function(th) cbind(D, d$value, d$capital^th[13], th[12]*d$capital^th[13]*log(d$capital))
th <- c(rep(-50,10), 0.1, 0.3, 1)
for (it in 1:200) { e <- d$inv - f(th); PG <- P %*% Gf(th)
  st <- qr.coef(qr(PG), P %*% e); th <- th + st
  if (max(abs(st)/pmax(abs(th),1e-3)) < 1e-14) break }
e <- as.vector(d$inv - f(th)); G <- Gf(th)
sw <- function(x) x - ave(x, d$firm)
Zs <- apply(cbind(d$lval, d$lcap, d$capital), 2, sw); Pz <- Zs %*% solve(crossprod(Zs), t(Zs))
X <- cbind(1, G[,11], G[,12], G[,13])
Xhat <- sapply(1:4, function(j) mean(X[,j]) + Pz %*% sw(X[,j]))
gr <- -2 * Xhat * sw(e)
print(gr[c(1, 95, 190),], digits=15)   # page observations 2, 100, 200

# LS(CX=F, WGT=CXDIAG) INV C VALUE CAPITAL AR(1) with ITER=ONEB: the
# unweighted fit to convergence, the weights from its residuals, one
# weighted Gauss-Newton step (C the mean of the stepped firm intercepts);
# the standard errors with the firm intercepts concentrated out at the
# stepped coefficients. ITER=SEQ: the weights re-estimated from the current
# residuals (firm means out), the weighted fit to convergence, until the
# coefficients settle.
d <- g[!is.na(g$linv), ]; D <- model.matrix(~ factor(d$firm) - 1)
f <- function(th) { r <- th[11]; D %*% th[1:10]*(1-r) + r*d$linv + th[12]*(d$value - r*d$lval) + th[13]*(d$capital - r*d$lcap) }
Gf <- function(th) { r <- th[11]; cbind(D*(1-r), -D %*% th[1:10] + d$linv - th[12]*d$lval - th[13]*d$lcap, d$value - r*d$lval, d$capital - r*d$lcap) }
gnw <- function(th, w, steps = 5000) { for (it in 1:steps) { e <- (d$inv - f(th))*w; G <- Gf(th)*w
  st <- qr.coef(qr(G), e); lam <- 1; s0 <- sum(e^2)
  while (sum(((d$inv - f(th + lam*st))*w)^2) > s0 && lam > 1e-10) lam <- lam/2
  th <- th + lam*st; if (max(abs(lam*st)/pmax(abs(th),1e-3)) < 1e-14) break }; th }
se <- function(th, w) { e <- (d$inv - f(th))*w; G <- Gf(th)*w; R <- qr.R(qr(G)); Ri <- backsolve(R, diag(13))
  sqrt(diag(sum(e^2)/(190-13)*Ri %*% t(Ri))) }
th <- gnw(c(rep(-50,10), 0.5, 0.1, 0.3), 1); e <- d$inv - f(th); s2i <- tapply(e^2, d$firm, mean)
w <- as.vector(1/sqrt(s2i[as.character(d$firm)])); th <- gnw(th, w, 1)
cat("oneb C", mean(th[1:10]), "coefficients", th[12], th[13], th[11], "\n")
r <- th[11]; q <- d$inv - r*d$linv - th[12]*(d$value - r*d$lval) - th[13]*(d$capital - r*d$lcap)
th[1:10] <- tapply(q, d$firm, mean)/(1-r); cat("oneb se", se(th, w)[c(12, 13, 11)], "\n")
th <- gnw(c(rep(-50,10), 0.5, 0.1, 0.3), 1)
for (k in 1:500) { e <- d$inv - f(th); s2i <- tapply((e - ave(e, d$firm))^2, d$firm, mean)
  w <- as.vector(1/sqrt(s2i[as.character(d$firm)])); tn <- gnw(th, w)
  done <- max(abs(tn - th)/pmax(abs(tn) + abs(th), 0.1)) < 1e-13; th <- tn; if (done) break }
cat("seq C", mean(th[1:10]), "coefficients", th[12], th[13], th[11], "se", se(th, w)[c(12, 13, 11)], "\n")
