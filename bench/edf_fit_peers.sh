#!/bin/sh
# One run of the EDF, fit and distribution-function benchmark beside its
# peers, in milliseconds: scipy's anderson and kstest (normal, n = 10^6),
# R's MASS::fitdistr (Weibull, n = 10^5) and R's vectorised pnorm, qnorm
# and besselK over 10^7 values.
#   bench/edf_fit_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
OPENBLAS_NUM_THREADS=1 "$build/bench/stats_bench" --benchmark_filter='^(EdfNormalEstimated|WeibullFit|Formula)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"
/usr/bin/python3 - "$reps" >"$out/scipy.tsv" <<'PY'
import sys, time
import numpy as np
from scipy import stats
reps = int(sys.argv[1])
x = np.random.default_rng(59).normal(1.0, 2.0, 1000000)
best = {"anderson": 1e9, "kstest": 1e9}
for _ in range(reps):
    t = time.perf_counter(); stats.anderson(x, "norm"); best["anderson"] = min(best["anderson"], time.perf_counter() - t)
    t = time.perf_counter(); stats.kstest(x, "norm", args=(x.mean(), x.std(ddof=1))); best["kstest"] = min(best["kstest"], time.perf_counter() - t)
for k, v in best.items(): print(k, v * 1e3)
PY
Rscript - "$reps" >"$out/r.tsv" <<'R'
reps <- as.integer(commandArgs(TRUE)[1])
suppressMessages(library(MASS))
set.seed(59)
w <- rweibull(1e5, 1.7, 2.5); z <- rnorm(1e7); u <- runif(1e7); x <- runif(1e7, 0.1, 10)
best <- function(f) min(sapply(seq_len(reps), function(i) system.time(f())[["elapsed"]])) * 1e3
cat("fitdistr", best(function() suppressWarnings(fitdistr(w, "weibull"))), "\n")
cat("pnorm", best(function() pnorm(z)), "\n")
cat("qnorm", best(function() qnorm(u)), "\n")
cat("besselK", best(function() besselK(x, 1.5)), "\n")
R
/usr/bin/python3 - "$out/ostrel.json" "$out/scipy.tsv" "$out/r.tsv" <<'PY'
import json, sys
ours = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    # The median of the repetitions, or the one run when there is one.
    if b.get("aggregate_name") == "median" or (b.get("run_type") == "iteration" and b["run_name"] not in ours):
        ours[b["run_name"]] = b["real_time"]
peer = {}
for path in sys.argv[2:]:
    for line in open(path):
        f = line.split()
        if len(f) == 2: peer[f[0]] = float(f[1])
rows = [("EDF tests, normal, n = 1e6", "EdfNormalEstimated", "anderson", "scipy anderson"),
        ("EDF tests, normal, n = 1e6", "EdfNormalEstimated", "kstest", "scipy kstest"),
        ("Weibull fit, n = 1e5", "WeibullFit", "fitdistr", "MASS::fitdistr"),
        ("@CNORM, 1e7 in a formula", "Formula/0", "pnorm", "R pnorm"),
        ("@QNORM, 1e7 in a formula", "Formula/1", "qnorm", "R qnorm"),
        ("@BESSELK, 1e7 in a formula", "Formula/2", "besselK", "R besselK")]
print("%-28s %12s %12s  %s" % ("work", "ostrel ms", "peer ms", "peer"))
for label, name, key, peer_name in rows:
    print("%-28s %12.1f %12.1f  %s" % (label, ours.get(name, float("nan")), peer.get(key, float("nan")), peer_name))
PY
rm -rf "$out"
