#!/bin/sh
# One run of the RLS(Q) benchmark beside statsmodels at 10^5 observations
# and 5 regressors: RecursiveLS(y, X).fit() and its cusum, timed together.
# Prints milliseconds.
#   bench/recursive_ls_peers.sh <build dir>
set -e
build=${1:?build directory}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" --benchmark_filter='^BM_RecursiveCusumWithGraph(/|$)' \
    --benchmark_format=json >"$out/ostrel.json"
ostrel=$(/usr/bin/python3 -c 'import json,sys; print("%.1f" % json.load(open(sys.argv[1]))["benchmarks"][0]["real_time"])' "$out/ostrel.json")
sm=$(OPENBLAS_NUM_THREADS=1 /usr/bin/python3 -c '
import time, numpy as np
from statsmodels.regression.recursive_ls import RecursiveLS
g = np.random.default_rng(20261216); n = 10**5
X = np.column_stack([np.ones(n), g.standard_normal((n, 4))])
y = X @ np.array([1, 1/2, 1/3, 1/4, 1/5]) + g.standard_normal(n)
t = time.perf_counter(); r = RecursiveLS(y, X).fit(); c = r.cusum
print("%.1f" % (1000 * (time.perf_counter() - t)))')
printf 'RLS(Q), 10^5 x 5, ms\tostrel %s\tstatsmodels %s\n' "$ostrel" "$sm"
