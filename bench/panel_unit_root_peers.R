# plm's purtest over N = 1000 random walks of T = 50 (LLC, IPS, Maddala-Wu
# and Hadri, lags by SIC up to 6), a peer of panel_unit_root_timing.prg;
# prints "op size tool seconds" for each test and their sum:
#   Rscript bench/panel_unit_root_peers.R
suppressMessages(library(plm)); set.seed(7)
N <- 1000; T <- 50
d <- data.frame(id = rep(1:N, each = T), t = rep(1:T, N))
d$y <- ave(rnorm(N * T), d$id, FUN = cumsum)
p <- pdata.frame(d, index = c("id", "t"))
total <- 0
for (test in c("levinlin", "ips", "madwu", "hadri")) {
  t0 <- proc.time()[["elapsed"]]
  invisible(suppressWarnings(purtest(p$y, test = test, exo = "intercept", lags = "SIC", pmax = 6)))
  s <- proc.time()[["elapsed"]] - t0; total <- total + s
  cat(sprintf("purtest_%s 1000x50 plm %.4f\n", test, s))
}
cat(sprintf("uroot_sum 1000x50 plm %.4f\n", total))
