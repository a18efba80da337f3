# plm's purtest over N = 1000 random walks of T = 50 (LLC, IPS, Maddala-Wu
# and Hadri, lags by SIC up to 6), the peer of panel_unit_root_timing.prg:
#   Rscript bench/panel_unit_root_peers.R
suppressMessages(library(plm)); set.seed(7)
N <- 1000; T <- 50
d <- data.frame(id = rep(1:N, each = T), t = rep(1:T, N))
d$y <- ave(rnorm(N * T), d$id, FUN = cumsum)
p <- pdata.frame(d, index = c("id", "t"))
t0 <- proc.time()[["elapsed"]]
for (test in c("levinlin", "ips", "madwu", "hadri"))
  invisible(suppressWarnings(purtest(p$y, test = test, exo = "intercept", lags = "SIC", pmax = 6)))
cat("plm purtest seconds", proc.time()[["elapsed"]] - t0, "\n")
