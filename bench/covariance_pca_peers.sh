#!/bin/sh
# One run of the covariance and principal-components benchmark beside R,
# in milliseconds: cor(x) and cor(x, use = "pairwise") of 10^6 x 50 (5% of
# the values missing in the pairwise case), cor(method = "kendall") of two
# series of 10^5, and prcomp(x, scale. = TRUE) of 10^6 x 100.
#   bench/covariance_pca_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
OPENBLAS_NUM_THREADS=1 "$build/bench/stats_bench" \
    --benchmark_filter='^(BM_CorrelationBalanced|BM_CorrelationPairwise|BM_KendallTauB|BM_PrincipalComponents)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"
OPENBLAS_NUM_THREADS=1 Rscript - "$reps" >"$out/r.tsv" <<'R'
reps <- as.integer(commandArgs(TRUE)[1])
set.seed(83)
drawn <- function(n, k, missing) {
  f <- runif(n)
  x <- sapply(seq_len(k) - 1, function(c) f * (1 + 0.01 * c) + runif(n))
  if (missing > 0) x[runif(length(x)) < missing] <- NA
  x
}
best <- function(f) min(sapply(seq_len(reps), function(i) system.time(f())[["elapsed"]])) * 1e3
x <- drawn(1e6, 50, 0); cat("CorrelationBalanced", best(function() cor(x)), "\n")
x <- drawn(1e6, 50, 0.05); cat("CorrelationPairwise", best(function() cor(x, use = "pairwise")), "\n")
x <- drawn(1e5, 2, 0); cat("KendallTauB", best(function() cor(x, method = "kendall")), "\n")
rm(x); x <- drawn(1e6, 100, 0); cat("PrincipalComponents", best(function() prcomp(x, scale. = TRUE)), "\n")
R
/usr/bin/python3 - "$out/ostrel.json" "$out/r.tsv" <<'PY'
import json, sys
ours = {b["run_name"].split("/")[0].replace("BM_", ""): b["real_time"]
        for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") in ("median", None)}
print("%-22s %12s %12s %8s" % ("case", "ostrel ms", "R ms", "ratio"))
for line in open(sys.argv[2]):
    name, value = line.split()
    if name in ours:
        print("%-22s %12.1f %12.1f %8.2f" % (name, ours[name], float(value), ours[name] / float(value)))
PY
