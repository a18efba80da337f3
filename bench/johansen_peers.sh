#!/bin/sh
# One run of the Johansen benchmark beside gretl (coint2 5 in the five trend
# cases) and urca (ca.jo, K = 5, ecdet "none", the trace test) on the same
# twelve series of 500 observations (bench/johansen_bench.cpp says how they
# are made). Prints milliseconds per operation.
#   bench/johansen_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" \
    --benchmark_filter='^(BM_JohansenCaseC|BM_JohansenFiveCaseSummary)(/|$)' --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median|BM_" | grep -v mean
/usr/bin/python3 - "$out" <<'PY'
import math, sys
out = sys.argv[1]
n, k = 500, 12
def noise(t, i):
    h = 43758.5453 * math.sin(12.9898 * t + 78.233 * i)
    return h - math.floor(h) - 0.5
cols = []
for i in range(k):
    level, col = 0.0, []
    for t in range(n):
        level += noise(t + 1, i) + 0.5 * noise(t + 1, (i + 1) % k)
        col.append(level)
    cols.append(col)
with open(out + "/y.csv", "w") as f:
    f.write(",".join("y%d" % (i + 1) for i in range(k)) + "\n")
    for t in range(n): f.write(",".join("%.17g" % cols[i][t] for i in range(k)) + "\n")
PY
if command -v gretlcli >/dev/null 2>&1; then
    cat >"$out/j.inp" <<GRETL
open $out/y.csv --quiet
list Y = y1 y2 y3 y4 y5 y6 y7 y8 y9 y10 y11 y12
set stopwatch
loop $reps --quiet
  coint2 5 Y --quiet
endloop
printf "gretl coint2 5 (case C)          %.2f ms\n", \$stopwatch * 1000 / $reps
set stopwatch
loop $reps --quiet
  coint2 5 Y --nc --quiet
  coint2 5 Y --rc --quiet
  coint2 5 Y --quiet
  coint2 5 Y --crt --quiet
  coint2 5 Y --ct --quiet
endloop
printf "gretl coint2 5, five cases       %.2f ms\n", \$stopwatch * 1000 / $reps
GRETL
    OPENBLAS_NUM_THREADS=1 gretlcli -b "$out/j.inp" 2>/dev/null | grep "^gretl"
fi
if command -v Rscript >/dev/null 2>&1; then
    OPENBLAS_NUM_THREADS=1 Rscript -e "suppressMessages(library(urca)); x <- read.csv('$out/y.csv');
      t <- system.time(for (i in 1:$reps) ca.jo(x, K = 5, spec = 'transitory', ecdet = 'none'))[['elapsed']];
      cat(sprintf('urca ca.jo K=5 (case C)          %.2f ms\n', t * 1000 / $reps))"
fi
