#!/bin/sh
# One run of the rotation benchmark beside its peers, in milliseconds:
# statsmodels' rotate_factors(A, 'oblimin', 0, 'oblique', T=T0) and
# GPArotation's geominQ(A, Tmat=T0, delta=0.01) over 1,000 starts T0 of one
# 50 x 5 loadings matrix A, built by the benchmark's own formulas.
#   bench/factor_rotation_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
OPENBLAS_NUM_THREADS=1 "$build/bench/stats_bench" \
    --benchmark_filter='^(BM_ObliminStarts50x5|BM_GeominStarts50x5)(/|$)' --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"
OPENBLAS_NUM_THREADS=1 /usr/bin/python3 - "$reps" >"$out/peers.tsv" <<'PY'
import sys, time
import numpy as np
from statsmodels.multivariate.factor_rotation import rotate_factors
reps = int(sys.argv[1])
p, m = 50, 5
A = np.array([[(0.7 if i % m == j else 0.15) + 0.1 * np.sin(i * 7.0 + j * 3.0) for j in range(m)] for i in range(p)])
def start(s):
    T = np.array([[(1.0 if i == j else 0.0) + 0.25 * np.sin(1.0 + s * 25.0 + i * 5.0 + j) for j in range(m)] for i in range(m)])
    return T / np.sqrt((T ** 2).sum(axis=0))
starts = [start(s) for s in range(1000)]
times = []
for _ in range(reps):
    t0 = time.perf_counter()
    for T0 in starts:
        rotate_factors(A, 'oblimin', 0, 'oblique', T=T0)
    times.append(time.perf_counter() - t0)
print("ObliminStarts50x5", min(times) * 1e3)
PY
OPENBLAS_NUM_THREADS=1 Rscript - "$reps" >>"$out/peers.tsv" <<'R'
suppressMessages(library(GPArotation))
reps <- as.integer(commandArgs(TRUE)[1])
p <- 50; m <- 5
A <- outer(0:(p - 1), 0:(m - 1), function(i, j) ifelse(i %% m == j, 0.7, 0.15) + 0.1 * sin(i * 7 + j * 3))
start <- function(s) { T <- outer(0:(m - 1), 0:(m - 1), function(i, j) (i == j) + 0.25 * sin(1 + s * 25 + i * 5 + j)); sweep(T, 2, sqrt(colSums(T^2)), "/") }
starts <- lapply(0:999, start)
run <- function() for (T0 in starts) suppressWarnings(geominQ(A, Tmat = T0, delta = 0.01, eps = 1e-5, maxit = 1000))
cat("GeominStarts50x5", min(sapply(seq_len(reps), function(i) system.time(run())[["elapsed"]])) * 1e3, "\n")
R
/usr/bin/python3 - "$out/ostrel.json" "$out/peers.tsv" <<'PY'
import json, sys
ours = {b["run_name"].split("/")[0].replace("BM_", ""): b["real_time"]
        for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") in ("median", None)}
print("%-30s %12s %12s %8s" % ("case", "ostrel ms", "peer ms", "peer/ostrel"))
for line in open(sys.argv[2]):
    name, value = line.split()
    if name in ours:
        print("%-30s %12.1f %12.1f %8.1f" % (name, ours[name], float(value), float(value) / ours[name]))
PY
