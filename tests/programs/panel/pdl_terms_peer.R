# Peer values of the TSLS case of tests/programs/panel/pdl_terms.prg (R 4): 2SLS with the
# firm dummies among regressors and instruments, PDL(capital,3,2) regressors (i = L - 1) and
# PDL(capital,4,3) instruments (i = L - 2). Run: Rscript pdl_terms_peer.R
library(plm); data(Grunfeld); g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]; options(digits=15)
L <- function(x, k) ave(x, g$firm, FUN = function(v) if (k == 0) v else c(rep(NA, k), v[seq_len(length(v) - k)]))
X3 <- sapply(0:3, function(k) L(g$capital, k)); i3 <- (0:3) - 1
X4 <- sapply(0:4, function(k) L(g$capital, k)); i4 <- (0:4) - 2
g$z0 <- X3 %*% i3^0; g$z1 <- X3 %*% i3^1; g$z2 <- X3 %*% i3^2
for (p in 0:3) g[[paste0("w", p)]] <- X4 %*% i4^p
g$lval <- L(g$value, 1)
d <- g[complete.cases(g[, c("z0", "w0", "lval")]), ]; D <- model.matrix(~ factor(d$firm) - 1)
X <- cbind(D, d$value, d$z0, d$z1, d$z2); Z <- cbind(D, d$lval, d$w0, d$w1, d$w2, d$w3)
P <- Z %*% solve(crossprod(Z), t(Z)); b <- solve(t(X) %*% P %*% X, t(X) %*% P %*% d$inv)
e <- d$inv - X %*% b; n <- nrow(d); V <- sum(e^2)/(n - 14) * solve(t(X) %*% P %*% X)
w <- c(rep(0.1, 10), 0, 0, 0, 0); cat("n", n, "C", sum(w*b), sqrt(t(w) %*% V %*% w), "\n")
for (j in 11:14) cat(j, b[j], sqrt(V[j, j]), "\n")
ssr <- sum(e^2); tss <- sum((d$inv - mean(d$inv))^2); k <- 14
Xh <- P %*% X; ssr2 <- sum((d$inv - Xh %*% b)^2)
# the second stage with its firm dummies: its regression F against the dummies-only fit
fstat <- ((tss - ssr2)/(k - 1))/(ssr2/(n - k))
dw <- sum(unlist(tapply(as.vector(e), d$firm, function(x) diff(x)^2)))/ssr
cat("r2", 1 - ssr/tss, "adj", 1 - (ssr/(n-k))/(tss/(n-1)), "s", sqrt(ssr/(n-k)), "ssr", ssr, "ssr2", ssr2,
    "F", fstat, "dw", dw*n/(1+150), "mean", mean(d$inv), "sd", sd(d$inv), "\n")
A <- cbind(1, i3, i3^2); bb <- b[12:14]; VV <- V[12:14, 12:14]; s <- colSums(A)
cat("lags", A %*% bb, "se", sqrt(diag(A %*% VV %*% t(A))), "sum", sum(A %*% bb), sqrt(t(s) %*% VV %*% s), "\n")
