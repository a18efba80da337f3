# Peer values of tests/programs/panel/formula_instruments.prg (R 4): 2SLS of a formula with
# firm dummies among regressors and instruments, the instruments the lagged value, the span
# of PDL(capital,4,3) (i = L - 2) and the year dummies (collinear with the firm dummies: the
# projection by QR drops one). Run: Rscript formula_instruments_peer.R
library(plm); data(Grunfeld); g <- Grunfeld[order(Grunfeld$firm, Grunfeld$year), ]; options(digits=15)
L <- function(x, k) ave(x, g$firm, FUN = function(v) if (k == 0) v else c(rep(NA, k), v[seq_len(length(v) - k)]))
X4 <- sapply(0:4, function(k) L(g$capital, k)); i4 <- (0:4) - 2
for (p in 0:3) g[[paste0("w", p)]] <- X4 %*% i4^p
g$lval <- L(g$value, 1)
d <- g[complete.cases(g[, c("w0", "lval")]), ]
D <- model.matrix(~ factor(d$firm) - 1); Y <- model.matrix(~ factor(d$year) - 1)
X <- cbind(D, d$value, d$capital); Z <- cbind(D, Y, d$lval, d$w0, d$w1, d$w2, d$w3)
q <- qr(Z); PX <- qr.fitted(q, X)
b <- solve(crossprod(PX, X), crossprod(PX, d$inv)); e <- d$inv - X %*% b; n <- nrow(d); k <- ncol(X)
V <- sum(e^2)/(n - k) * solve(crossprod(PX, X))
w <- c(rep(0.1, 10), 0, 0); cat("n", n, "rankZ", q$rank, "\n")
cat("c1", sum(w*b), sqrt(t(w) %*% V %*% w), "\n")
for (j in 11:12) cat(j, b[j], sqrt(V[j, j]), "\n")
cat("ssr", sum(e^2), "\n")
