#!/bin/sh
# One run of the seasonal benchmark beside R's decompose() on the same
# 10^4 monthly series of 240 observations (the multiplicative
# decomposition, whose factors SEAS equals up to their normalisation).
# Prints milliseconds for the whole set: ours (median of the repetitions),
# then R's.
#   bench/seasonal_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
OPENBLAS_NUM_THREADS=1 "$build/bench/stats_bench" --benchmark_filter='^(SeasTenThousandSeries|X11HundredSeries)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true
Rscript - "$reps" <<'RSCRIPT'
reps <- as.integer(commandArgs(TRUE)[1])
pattern <- c(0.92, 0.90, 1.03, 0.99, 0.98, 1.11, 1.23, 1.21, 1.07, 0.93, 0.81, 0.82)
# Series of the benchmark's shape from R's own uniform draws.
n <- 240; count <- 10000
u <- matrix(runif(n * count) - 0.5, n)
series <- lapply(seq_len(count), function(k) ts((100 + 0.5 * (0:(n-1))) * rep(pattern, 20) * (1 + 0.02 * u[, k]), frequency=12))
for (r in seq_len(reps)) {
  t <- system.time(for (x in series) { d <- decompose(x, "multiplicative"); a <- x / d$seasonal })[["elapsed"]]
  cat(sprintf("R decompose() of %d series: %.1f ms\n", count, 1000 * t))
}
RSCRIPT
