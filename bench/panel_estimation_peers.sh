#!/bin/sh
# Runs the benchmark of panel_estimation_bench.cpp and its peers on the same
# panel: 10^4 cross-sections by 20 periods, y = sum of x_1 .. x_10 + sin(r)
# + sin(c) with x_j = sin(0.37 r j) + 0.01 c (j - 1) + 0.1 t for row
# r = 20 c + t, balanced and with every row r %% 7 == 3 left out. plm: within and random
# (Swamy-Arora) fits; gretl: panel --fixed-effects, --random-effects and
# --unit-weights --iterate. Medians in milliseconds for Ostrel and plm, the
# fastest of the repetitions for gretl (its $stopwatch inside one session).
# Usage: panel_estimation_peers.sh BUILD_DIR [repetitions]
set -e
build=$1; reps=${2:-3}; work=$(mktemp -d)
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" --benchmark_filter='^PanelEstimation(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true | grep median
Rscript - "$reps" "$work" <<'RS'
suppressMessages(library(plm))
args <- commandArgs(TRUE); reps <- as.integer(args[1]); work <- args[2]
n <- 200000; r <- 0:(n - 1); cc <- r %/% 20; tt <- r %% 20
d <- data.frame(c = cc, t = tt); y <- sin(r) + sin(cc)
for (j in 1:10) { x <- sin(0.37 * r * j) + 0.01 * cc * (j - 1) + 0.1 * tt; d[[paste0("x", j)]] <- x; y <- y + x }
d$y <- y
write.csv(d, file.path(work, "balanced.csv"), row.names = FALSE)
write.csv(d[r %% 7 != 3, ], file.path(work, "unbalanced.csv"), row.names = FALSE)
f <- as.formula(paste("y ~", paste0("x", 1:10, collapse = " + ")))
for (unb in c(FALSE, TRUE)) {
  p <- pdata.frame(if (unb) d[r %% 7 != 3, ] else d, index = c("c", "t"))
  for (m in c("within", "random")) {
    run <- function() plm(f, data = p, model = m)
    ms <- median(sapply(seq_len(reps), function(i) system.time(run())[["elapsed"]])) * 1000
    cat(sprintf("plm unbalanced=%d %s %.0f ms\n", unb, m, ms))
  }
}
RS
for file in balanced unbalanced; do
cat > "$work/run.inp" <<GI
open $work/$file.csv --quiet
setobs c t --panel-vars
list X = x1 x2 x3 x4 x5 x6 x7 x8 x9 x10
scalar best1 = 1e10
scalar best2 = 1e10
scalar best3 = 1e10
loop i = 1..$reps --quiet
  set stopwatch
  panel y const X --fixed-effects --quiet
  best1 = xmin(best1, \$stopwatch)
  set stopwatch
  panel y const X --random-effects --quiet
  best2 = xmin(best2, \$stopwatch)
  set stopwatch
  panel y const X --unit-weights --iterate --quiet
  best3 = xmin(best3, \$stopwatch)
endloop
printf "gretl $file fixed %.0f ms, random %.0f ms, iterated unit weights %.0f ms\n", best1*1000, best2*1000, best3*1000
GI
gretlcli -b "$work/run.inp" | grep "^gretl"
done
rm -rf "$work"
