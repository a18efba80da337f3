# The multivariate ARCH likelihoods of mgarch_models.prg and
# mgarch_models_ccc.prg written out from their recursions: backcast
# presample (lambda = 0.7), diagonal VECH,
# diagonal BEKK and constant-correlation variances, normal or t errors.
# maxLik's BHHH is started at the estimates printed by the program and its
# optimum is what mgarch_models.out and mgarch_models_ccc.out expect.
# Rscript mgarch_models.R  (R 4.2.2, maxLik 1.5-2)
library(maxLik)
d <- read.table("mgarch_data.txt"); y1 <- d[, 1]; y2 <- d[, 2]; x <- d[, 3]
nT <- length(y1); lambda <- 0.7
resid <- function(b) cbind(y1 - b[1], y2 - b[2] - b[3] * x)
backcast <- function(e) {
  S <- crossprod(e) / nT
  w <- lambda^(0:(nT - 1))
  Q <- (1 - lambda) * crossprod(e * sqrt(w)) + lambda^nT * S
  list(S = S, Q = Q)
}
sym <- function(p) matrix(c(p[1], p[2], p[2], p[3]), 2)          # lower packed (1,1) (2,1) (2,2)
density <- function(e, H, nu) {
  q <- drop(e %*% solve(H, e)); ld <- log(det(H))
  if (is.null(nu)) return(-0.5 * (ld + 2 * log(2 * pi) + q))
  K <- 2 * (log(nu - 2) + log(pi)) + 2 * (lgamma(nu / 2) - lgamma((nu + 2) / 2))
  -0.5 * (ld + K + (2 + nu) * log(1 + q / (nu - 2)))
}
vech <- function(b, M, A, B) {
  e <- resid(b); Q <- backcast(e)$Q
  l <- numeric(nT); Hp <- Q; Ep <- Q
  for (t in 1:nT) {
    H <- M + A * Ep + B * Hp
    if (det(H) <= 0 || H[1, 1] <= 0) return(rep(-1e100 / nT, nT))
    l[t] <- density(e[t, ], H, NULL)
    Ep <- tcrossprod(e[t, ]); Hp <- H
  }
  l
}
ccc <- function(b, common = FALSE, tarch = FALSE, tdist = FALSE) {
  e <- resid(b); Q <- backcast(e)$Q
  k <- if (tarch) 4 else 3
  p <- matrix(b[4:(3 + 2 * k)], k)
  at <- 4 + 2 * k
  E <- if (common) b[at] else 0; if (common) at <- at + 1
  R <- b[at]; nu <- if (tdist) b[at + 1] else NULL
  l <- numeric(nT); hp <- diag(Q); ep2 <- diag(Q); eneg <- c(0, 0)
  for (t in 1:nT) {
    h <- numeric(2)
    for (i in 1:2) {
      h[i] <- p[1, i] + p[2, i] * ep2[i] + p[k, i] * hp[i] + E * x[t]
      if (tarch) h[i] <- h[i] + p[3, i] * eneg[i]
    }
    if (any(h <= 0)) return(rep(-1e100 / nT, nT))
    H <- diag(h); H[1, 2] <- H[2, 1] <- R * sqrt(h[1] * h[2])
    l[t] <- density(e[t, ], H, nu)
    ep2 <- e[t, ]^2; eneg <- ifelse(e[t, ] < 0, e[t, ]^2, 0); hp <- h
  }
  l
}
models <- list(
  indef = function(b) vech(b, sym(b[4:6]), sym(b[7:9]), sym(b[10:12])),
  rank1 = function(b) vech(b, sym(b[4:6]), tcrossprod(b[7:8]), tcrossprod(b[9:10])),
  bekk = function(b) { L <- matrix(c(b[4], b[5], 0, b[6]), 2)
                       vech(b, tcrossprod(L), tcrossprod(b[7:8]), tcrossprod(b[9:10])) },
  cccexog = function(b) ccc(b, common = TRUE),
  ccctarch = function(b) ccc(b, tarch = TRUE),
  ccct = function(b) ccc(b, tdist = TRUE))
start <- list(
  indef = c(0.166938822580099, -0.158087713571244, 0.467898400833992, 0.0809606290124418, 0.123129978165448,
            0.062532763392631, 0.113170266289976, 0.0737968935750157, 0.0939418387330594, 0.791758145934825,
            0.577416972063655, 0.848244533551228),
  rank1 = c(0.169230806851835, -0.135345040329738, 0.423856710225711, 0.122128635443932, 0.0377996399893457,
            0.0576202423399143, 0.331679806075485, 0.310615830892093, 0.8645744791389, 0.924604926283615),
  bekk = c(0.169230806851961, -0.135345040335487, 0.423856710236137, 0.349469076521094, 0.108163046543668,
           0.214291851693452, 0.331679806074778, 0.310615830893174, 0.864574479138796, 0.924604926283397),
  cccexog = c(0.174608729641401, -0.146506916739071, 0.444415751792489, 0.0576509913399634, 0.123873444314682,
              0.796136072550863, 0.0319435836698898, 0.0940717824843481, 0.864580381429713, 0.0356595141995121,
              0.402503281644705),
  ccctarch = c(0.18202153817485, -0.137514678733079, 0.441621580627768, 0.0669593461260552, 0.142032091371359,
               -0.0442726237398622, 0.804753310355237, 0.0510514475701626, 0.110061138649009, -0.0247869225902826,
               0.856062864323067, 0.403376408996322),
  ccct = c(0.174965834062251, -0.148579253343453, 0.446982522229598, 0.0692071450792204, 0.124007116633922,
           0.798763927229403, 0.0532642687592761, 0.0919937401652915, 0.858086139393466, 0.40341519501577,
           30.0614747439929))
for (name in names(models)) {
  f <- models[[name]]
  cat("logl at our estimates", sprintf("%.12f", sum(f(start[[name]]))), "\n")
  fit <- maxLik(f, start = start[[name]], method = "BHHH", tol = 1e-14, reltol = 1e-14, iterlim = 200)
  cat("logl", sprintf("%.10f", logLik(fit)), "\n")
  cat(sprintf("%.10f", coef(fit)), sep = "\n")
  cat("largest move", max(abs(coef(fit) - start[[name]])), "\n")
}
