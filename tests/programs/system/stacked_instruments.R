# The numbers of stacked_instruments.prg from the stacked regression on
# klein_data.txt (run from this folder: Rscript stacked_instruments.R):
# both equations' rows stacked, one instrument column per stacked
# instrument shared by the two equations, then each equation's own
# instruments (zero in the other's rows). 2SLS b = (X'PX)^-1 X'Py with the
# pooled variance sum SSR / (sum n - k) (c(2) is shared); 3SLS with
# Sigma = E'E / T from the 2SLS residuals and V = Z'(Sigma x I)Z.
d <- read.table("klein_data.txt", col.names=c("consump","corpprof","corpproflag","privwage","invest",
  "capitallag","gnp","gnplag","govwage","govexp","taxes","wages","trend"))
d <- d[-1, ]; n <- nrow(d); o <- rep(0, n); one <- rep(1, n)
y <- c(d$consump, d$invest)
X <- rbind(cbind(one, d$corpprof, d$corpproflag, d$wages, o, o, o),
           cbind(o, d$corpprof, o, o, one, d$corpproflag, d$capitallag))
own <- cbind(d$trend, d$capitallag, d$corpproflag, d$gnplag, one)
Z <- rbind(cbind(d$govexp, d$taxes, own, own * 0), cbind(d$govexp, d$govwage, own * 0, own))
P <- Z %*% solve(crossprod(Z), t(Z))
A <- t(X) %*% P %*% X
b2 <- solve(A, t(X) %*% P %*% y); e <- as.vector(y - X %*% b2)
s2 <- sum(e^2) / (2 * n - 7)
cat("2SLS\n"); cat(sprintf("%.10g %.10g\n", b2, sqrt(diag(s2 * solve(A)))), sep = "")
E <- matrix(e, n); S <- crossprod(E) / n
V <- t(Z) %*% kronecker(S, diag(n)) %*% Z
G <- t(X) %*% Z %*% solve(V, t(Z) %*% X)
b3 <- solve(G, t(X) %*% Z %*% solve(V, t(Z) %*% y))
cat("3SLS\n"); cat(sprintf("%.10g %.10g\n", b3, sqrt(diag(solve(G)))), sep = "")
# The 2SLS statistics of each equation in the output table.
E2 <- matrix(e, n); Y <- matrix(y, n)
for (i in 1:2) { u <- E2[, i]; v <- Y[, i]; ssr <- sum(u^2); tss <- sum((v - mean(v))^2)
  cat(sprintf("R2 %.6f adjR2 %.6f mean %.6f sd %.6f se %.6f ssr %.6f dw %.6f\n", 1 - ssr/tss,
      1 - (ssr/(n - 4))/(tss/(n - 1)), mean(v), sd(v), sqrt(ssr/(n - 4)), ssr, sum(diff(u)^2)/ssr)) }
cat(sprintf("det %.6f\n", det(crossprod(E2)/n)))
