#!/bin/sh
# Runs the benchmark of dynamic_panel_bench.cpp and its peers on the same
# panel: 2,000 cross-sections by 10 periods, row r = 10 c + t, noise
# h(v) = frac(43758.5453 sin(v)) - 0.5, x = sin(0.37 r) + 0.1 t + h(r + 0.5),
# y_0 = sin(c), y_t = 0.5 y_(t-1) + x + sin(c) + h(r).
# Arellano-Bond one-step and two-step of y on y(-1) and x, instruments every
# lag of y from two back and x: gretl dpanel 1 ; y x [--two-step], plm
# pgmm(y ~ lag(y, 1) + x | lag(y, 2:99), effect = "individual",
# model = "onestep" | "twosteps"). Medians in milliseconds for Ostrel and
# plm, the fastest of the repetitions for gretl (its $stopwatch inside one
# session). Each peer prints its y(-1) coefficient, which must agree.
# Usage: dynamic_panel_peers.sh BUILD_DIR [repetitions]
set -e
build=$1; reps=${2:-3}; work=$(mktemp -d)
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" --benchmark_filter='^ArellanoBond(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true | grep median
Rscript - "$reps" "$work" <<'RS'
suppressMessages(library(plm))
args <- commandArgs(TRUE); reps <- as.integer(args[1]); work <- args[2]
n <- 20000; r <- 0:(n - 1); cc <- r %/% 10; tt <- r %% 10
h <- function(v) { s <- 43758.5453 * sin(v); s - floor(s) - 0.5 }
x <- sin(0.37 * r) + 0.1 * tt + h(r + 0.5); y <- numeric(n)
for (i in seq_len(n)) y[i] <- if (tt[i] == 0) sin(cc[i]) else 0.5 * y[i - 1] + x[i] + sin(cc[i]) + h(r[i])
d <- data.frame(c = cc, t = tt, y = y, x = x)
write.csv(format(d, digits = 17), file.path(work, "panel.csv"), row.names = FALSE, quote = FALSE)
p <- pdata.frame(d, index = c("c", "t"))
for (m in c("onestep", "twosteps")) {
  run <- function() pgmm(y ~ lag(y, 1) + x | lag(y, 2:99), data = p, effect = "individual", model = m)
  ms <- median(sapply(seq_len(reps), function(i) system.time(fit <<- run())[["elapsed"]])) * 1000
  cat(sprintf("plm %s %.0f ms, y(-1) %.6f\n", m, ms, coef(fit)[1]))
}
RS
cat > "$work/run.inp" <<GI
open $work/panel.csv --quiet
setobs c t --panel-vars
scalar best1 = 1e10
scalar best2 = 1e10
loop i = 1..$reps --quiet
  set stopwatch
  dpanel 1 ; y x --quiet
  best1 = xmin(best1, \$stopwatch)
  scalar b1 = \$coeff[1]
  set stopwatch
  dpanel 1 ; y x --two-step --quiet
  best2 = xmin(best2, \$stopwatch)
  scalar b2 = \$coeff[1]
endloop
printf "gretl one-step %.0f ms, y(-1) %.6f; two-step %.0f ms, y(-1) %.6f\n", best1*1000, b1, best2*1000, b2
GI
gretlcli -b "$work/run.inp" | grep "^gretl"
rm -rf "$work"
