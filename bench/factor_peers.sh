#!/bin/sh
# One run of the factor benchmark beside its peers, in milliseconds: R's
# factanal(covmat = S, n.obs = 10^4, factors = 10, rotation = "none") on the
# covariance of 10^4 simulated observations of 100 variables with 10
# factors, and a numpy loop of eigvalsh(corrcoef(x)) over 500 draws x of
# 1,000 x 30 standard normals (the reference eigenvalues of parallel
# analysis).
#   bench/factor_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
OPENBLAS_NUM_THREADS=1 "$build/bench/stats_bench" \
    --benchmark_filter='^(BM_MaximumLikelihood100x10|BM_ParallelAnalysis30x1000x500)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"
OPENBLAS_NUM_THREADS=1 Rscript - "$reps" >"$out/peers.tsv" <<'R'
reps <- as.integer(commandArgs(TRUE)[1])
set.seed(83)
n <- 1e4; p <- 100; m <- 10
L <- matrix(0, p, m); for (i in 1:p) L[i, (i - 1) %% m + 1] <- 0.3 + 0.5 * runif(1)
x <- matrix(rnorm(n * m), n, m) %*% t(L) + matrix(rnorm(n * p), n, p)
S <- cov(x)
best <- function(f) min(sapply(seq_len(reps), function(i) system.time(f())[["elapsed"]])) * 1e3
cat("MaximumLikelihood100x10", best(function() factanal(covmat = S, n.obs = n, factors = m, rotation = "none")), "\n")
R
OPENBLAS_NUM_THREADS=1 /usr/bin/python3 - "$reps" >>"$out/peers.tsv" <<'PY'
import sys, time
import numpy as np
reps = int(sys.argv[1])
rng = np.random.default_rng(83)
def run():
    total = np.zeros(30)
    for _ in range(500):
        x = rng.standard_normal((1000, 30))
        total += np.linalg.eigvalsh(np.corrcoef(x, rowvar=False))
    return total
times = []
for _ in range(reps):
    start = time.perf_counter(); run(); times.append(time.perf_counter() - start)
print("ParallelAnalysis30x1000x500", min(times) * 1e3)
PY
/usr/bin/python3 - "$out/ostrel.json" "$out/peers.tsv" <<'PY'
import json, sys
ours = {b["run_name"].split("/")[0].replace("BM_", ""): b["real_time"]
        for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") in ("median", None)}
print("%-30s %12s %12s %8s" % ("case", "ostrel ms", "peer ms", "ratio"))
for line in open(sys.argv[2]):
    name, value = line.split()
    if name in ours:
        print("%-30s %12.1f %12.1f %8.2f" % (name, ours[name], float(value), ours[name] / float(value)))
PY
