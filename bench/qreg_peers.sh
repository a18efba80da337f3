#!/bin/sh
# One run of the quantile regression benchmark beside quantreg: the median
# fit of y on a constant and nine normal regressors over 10^5 observations
# (rq method="br", and method="fn" for reference), and the XY-pair
# bootstrap of 1000 replications over the first 10^4 of them
# (summary(se="boot", bsmethod="xy", R=1000)). Prints seconds per run
# (median of the repetitions); R only when it and quantreg are installed.
#   bench/qreg_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-1}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" --benchmark_filter='^(BM_QregFit|BM_QregPairBootstrap)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_format=json >"$out/ostrel.json"
cat >"$out/peers.R" <<RSCRIPT
suppressMessages(library(quantreg))
set.seed(20261216); n <- 100000; p <- 9
X <- matrix(rnorm(n*p), n, p); y <- 1 + X %*% (0.1*(1:p)) + rnorm(n)
time <- function(label, f) for (i in 1:$reps) cat(label, "\t", system.time(f())[["elapsed"]], "\n", sep="")
time("R rq br", function() rq(y ~ X, tau=0.5, method="br"))
time("R rq fn", function() rq(y ~ X, tau=0.5, method="fn"))
g <- rq(y[1:10000] ~ X[1:10000, ], tau=0.5, method="br")
time("R summary.rq boot xy R=1000", function() summary(g, se="boot", bsmethod="xy", R=1000))
RSCRIPT
: >"$out/peers.tsv"
if command -v Rscript >/dev/null; then OPENBLAS_NUM_THREADS=1 Rscript "$out/peers.R" >>"$out/peers.tsv" 2>/dev/null || true; fi
/usr/bin/python3 - "$out/ostrel.json" "$out/peers.tsv" <<'PY'
import json, sys, statistics
times = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "iteration":
        times.setdefault("ostrel " + b["run_name"].split("/")[0].replace("BM_", ""), []).append(b["real_time"] / 1e3)
for line in open(sys.argv[2]):
    f = line.rstrip("\n").split("\t")
    if len(f) == 2:
        times.setdefault(f[0].strip(), []).append(float(f[1]))
for name, ts in times.items():
    print("%-45s %8.3f s" % (name, statistics.median(ts)))
PY
