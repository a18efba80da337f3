#!/bin/sh
# One run of the VAR benchmark beside gretl (var 4, var 12 --lagselect) and
# statsmodels (VAR(x).fit(4), select_order(12)) on the same six series of
# 10^4 observations (bench/var_bench.cpp says how they are made). Prints
# milliseconds per operation.
#   bench/var_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" --benchmark_filter='^(BM_VarFit4|BM_VarLagLength12)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median|BM_" | grep -v mean
/usr/bin/python3 - "$out" "$reps" <<'PY'
import math, sys, time
import numpy as np
from statsmodels.tsa.api import VAR
out, reps = sys.argv[1], int(sys.argv[2])
n, k = 10000, 6
def noise(t, i):
    h = 43758.5453 * math.sin(12.9898 * t + 78.233 * i)
    return h - math.floor(h) - 0.5
y = np.zeros((n, k)); prev = np.zeros(k)
for t in range(n):
    nxt = [0.3 * prev[i] + 0.1 * prev[(i + 1) % k] + math.sin(0.37 * (t + 1) * (i + 1)) + noise(t + 1, i) for i in range(k)]
    y[t] = nxt; prev = np.array(nxt)
with open(out + "/y.csv", "w") as f:
    f.write(",".join("y%d" % (i + 1) for i in range(k)) + "\n")
    for row in y: f.write(",".join("%.17g" % v for v in row) + "\n")
def best(fn):
    ts = []
    for _ in range(reps):
        s = time.perf_counter(); fn(); ts.append(time.perf_counter() - s)
    return sorted(ts)[len(ts) // 2] * 1e3
print("statsmodels VAR(x).fit(4)        %.2f ms" % best(lambda: VAR(y).fit(4)))
print("statsmodels select_order(12)     %.2f ms" % best(lambda: VAR(y).select_order(12)))
PY
if command -v gretlcli >/dev/null 2>&1; then
    cat >"$out/v.inp" <<GRETL
open $out/y.csv --quiet
set stopwatch
loop $reps --quiet
  var 4 y1 y2 y3 y4 y5 y6 --silent
endloop
printf "gretl var 4                      %.2f ms\n", \$stopwatch * 1000 / $reps
set stopwatch
loop $reps --quiet
  var 12 y1 y2 y3 y4 y5 y6 --lagselect --silent
endloop
printf "gretl var 12 --lagselect         %.2f ms\n", \$stopwatch * 1000 / $reps
GRETL
    OPENBLAS_NUM_THREADS=1 gretlcli -b "$out/v.inp" 2>/dev/null | grep "^gretl"
fi
