# Pedroni's and Kao's panel cointegration statistics written from their
# formulas, the independent source of the expected values in
# panel_coint_test.cpp and tests/programs/panel/panel_coint.prg (R 4.2,
# plm 2.6 for Grunfeld's data only):
#   Rscript tests/estimation/panel/panel_coint_formulas.R
# Per cross-section: the cointegrating regression with an intercept, the
# PP step without one, Bartlett long-run variances with a fixed bandwidth
# (over T, and over T - 1 for L), the ADF step with p lagged differences;
# Kao: the within regression, the pooled test equation and the averaged
# second moments of the differences.
lrv <- function(u, b, div) { g <- function(j) sum(u[(1+j):length(u)] * u[1:(length(u)-j)]) / div
  v <- g(0); if (b >= 1) for (j in 1:floor(b)) v <- v + 2 * (1 - j/(b+1)) * g(j); v }
partial <- function(v, Z) if (is.null(Z)) v else resid(lm(v ~ 0 + Z))
pedroni_cs <- function(Y, p, b) {   # Y: T x n, first column dependent; intercept
  X <- Y[, -1, drop = FALSE]; e <- resid(lm(Y[, 1] ~ X)); T <- length(e)
  de <- diff(e); el <- e[-T]
  f <- lm(de ~ 0 + el); u <- resid(f); Ti <- length(u)
  s2 <- sum(u^2) / Ti; sig2 <- lrv(u, b, Ti)
  A <- sum(el^2); P <- sum(el * de); B <- P - (sig2 - s2) * (Ti + 1) / 2
  w <- resid(lm(diff(Y[, 1]) ~ 0 + diff(X))); L <- lrv(w, b, length(w) - 1)
  # ADF with p lags
  rows <- (p + 1):(T - 1)
  dy <- de[rows]; xl <- el[rows]
  Z <- if (p > 0) sapply(1:p, function(j) de[rows - j]) else NULL
  fa <- if (p > 0) lm(dy ~ 0 + xl + Z) else lm(dy ~ 0 + xl)
  sa <- sum(resid(fa)^2) / length(dy)
  vx <- partial(xl, Z); vy <- partial(dy, Z)
  list(rhoPp = coef(f)[1], rhoAdf = coef(fa)[1], s2 = s2, sig2 = sig2, A = A, B = B, L = L, T = Ti,
       sa = sa, C = sum(vx^2), D = sum(vx * vy))
}
pedroni <- function(panel, p, b, block, mom) {
  r <- lapply(panel, pedroni_cs, p = p, b = b); g <- function(k) sapply(r, `[[`, k)
  A <- g("A"); B <- g("B"); L <- g("L"); T <- g("T"); s <- g("sig2"); W <- A / L
  sa <- g("sa"); C <- g("C"); D <- g("D"); N <- length(r); Ts <- min(T) + 1
  st <- c(mean(L) * N^1.5 / sum(A / (T + 1)^2), sqrt(N) * Ts * sum(B) / sum(A),
          sum(B) / sqrt(mean(s) * sum(A)), (sum(D) / sqrt(sum(C))) / sqrt(mean(sa)),
          Ts / sqrt(N) * sum(B / A), sum(B / sqrt(s * A)) / sqrt(N), sum(D / sqrt(sa * C)) / sqrt(N))
  wt <- c(N^1.5 / sum(W / (T + 1)^2), sqrt(N) * Ts * sum(B / L) / sum(W),
          sum(B / L) / sqrt(mean(s / L) * sum(W)),
          (sum(D / L) / sqrt(sum(C / L))) / sqrt(mean(sa / L)))
  z <- (st - sqrt(N) * mom[, 1]) / sqrt(mom[, 2]); zw <- (wt - sqrt(N) * mom[1:4, 1]) / sqrt(mom[1:4, 2])
  list(z = z, zw = zw, cs = r)
}
kao <- function(panel, p, b) {
  dm <- lapply(panel, function(Y) sweep(Y, 2, colMeans(Y)))
  y <- unlist(lapply(dm, function(Y) Y[, 1])); X <- do.call(rbind, lapply(dm, function(Y) Y[, -1, drop = FALSE]))
  beta <- coef(lm(y ~ 0 + X)); N <- length(panel)
  res <- lapply(dm, function(Y) as.vector(Y[, 1] - Y[, -1, drop = FALSE] %*% beta))
  Tm <- min(sapply(res, length))
  dep <- c(); cols <- NULL
  for (e in res) { T <- length(e); rows <- (p + 2):T
    dep <- c(dep, e[rows] - e[rows - 1])
    cols <- rbind(cols, cbind(e[rows - 1], if (p > 0) sapply(1:p, function(j) e[rows - j] - e[rows - j - 1]) else NULL)) }
  f <- lm(dep ~ 0 + cols); rho <- coef(f)[1]; t <- rho / sqrt(vcov(f)[1, 1])
  # The test equation's summary statistics over the stacked rows (R-squared
  # about the mean, as with a constant).
  u <- resid(f); n <- length(dep); k <- ncol(cols); ssr <- sum(u^2); tss <- sum((dep - mean(dep))^2)
  ll <- -n / 2 * (1 + log(2 * pi) + log(ssr / n)); r2 <- 1 - ssr / tss
  cat(sprintf("equation: r2 %.9g adjr2 %.9g se %.9g ssr %.9g logl %.9g mean %.9g sd %.9g aic %.9g sc %.9g hq %.9g dw %.9g\n",
      r2, 1 - (1 - r2) * (n - 1) / (n - k), sqrt(ssr / (n - k)), ssr, ll, mean(dep), sd(dep), -2 * ll / n + 2 * k / n,
      -2 * ll / n + k * log(n) / n, -2 * ll / n + 2 * k * log(log(n)) / n, sum(diff(u)^2) / ssr))
  n <- ncol(panel[[1]]); Om <- matrix(0, n, n); Sg <- matrix(0, n, n)
  for (Y in panel) { D <- diff(Y); T <- nrow(D)
    G <- function(j) t(D[(1 + j):T, , drop = FALSE]) %*% D[1:(T - j), , drop = FALSE] / T
    S <- G(0); O <- S; if (b >= 1) for (j in 1:floor(b)) O <- O + (1 - j/(b+1)) * (G(j) + t(G(j)))
    Sg <- Sg + S; Om <- Om + O }
  Sg <- Sg / N; Om <- Om / N
  cond <- function(M) M[1, 1] - M[1, -1] %*% solve(M[-1, -1]) %*% M[-1, 1]
  sv2 <- as.numeric(cond(Sg)); s0v2 <- as.numeric(cond(Om)); R <- sqrt(0.5 * s0v2 / sv2 + 0.3 * sv2 / s0v2)
  c(rho = rho, t = t, sv2 = sv2, s0v2 = s0v2,
    DFrho = (sqrt(N) * Tm * rho + 3 * sqrt(N)) / sqrt(10.2), DFt = sqrt(1.25) * t + sqrt(1.875 * N),
    DFsrho = (sqrt(N) * Tm * rho + 3 * sqrt(N) * sv2 / s0v2) / sqrt(3 + 7.2 * (sv2 / s0v2)^2),
    DFst = (t + 0.5 * sqrt(6 * N * sv2 / s0v2)) / R, ADF = (t + 0.5 * sqrt(6 * N * sv2 / Om[1, 1])) / R)
}
# The simulated cointegrated panel: Park-Miller uniforms, shocks the sum of four less 2.
sim <- function(N = 6, T = 40, seed = 20231) {
  s <- seed; unif <- function() { s <<- (16807 * s) %% 2147483647; s / 2147483647 }
  shock <- function() unif() + unif() + unif() + unif() - 2
  lapply(1:N, function(i) { x1 <- 0; x2 <- 0; u <- 0; Y <- matrix(0, T, 3)
    for (t in 1:T) { x1 <- x1 + shock(); x2 <- x2 + shock(); u <- 0.4 * u + shock()
      Y[t, ] <- c(0.3 * i + 1.5 * x1 - 0.8 * x2 + u, x1, x2) }
    Y })
}
mom1 <- rbind(c(8.62, 60.75), c(-6.02, 31.27), c(-1.73, 0.93), c(-1.73, 0.93), c(-9.05, 35.98), c(-2.03, 0.66), c(-2.03, 0.66))
mom2 <- rbind(c(11.754, 104.546), c(-9.495, 57.61), c(-2.177, 0.964), c(-2.177, 0.964), c(-12.938, 51.49), c(-2.453, 0.618), c(-2.453, 0.618))
options(digits = 15)
suppressMessages(library(plm)); data("Grunfeld", package = "plm")
gp <- lapply(split(Grunfeld, Grunfeld$firm), function(d) cbind(log(d$inv), log(d$value)))
cat("Grunfeld Pedroni\n"); r <- pedroni(gp, 1, 2, 1, mom1); print(r$z); print(r$zw)
cat("Grunfeld Kao lag1\n"); print(kao(gp, 1, 2)); cat("Grunfeld Kao lag0\n"); print(kao(gp, 0, 2))
sp <- sim()
cat("sim first rows\n"); print(sp[[1]][1:2, ]); print(sp[[6]][40, ])
cat("sim Pedroni\n"); r <- pedroni(sp, 1, 3, 1, mom2); print(r$z); print(r$zw)
cat("sim Kao lag0\n"); print(kao(sp, 0, 3)); cat("sim Kao lag2\n"); print(kao(sp, 2, 3))
