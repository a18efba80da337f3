#!/bin/sh
# One run of the multivariate ARCH benchmark, then rounds that alternate
# BM_ArchEstimateOneEquation with gretl's garch 1 1 on the same
# one-equation data (bench/mgarch_bench.cpp says how they are made), so
# that both sides see the same load; prints each round and the medians,
# minimums and ratios over the rounds, in milliseconds. gretl runs on one
# thread, as ours does.
#   bench/mgarch_peers.sh <build dir> [rounds]   (MGARCH_ROUNDS_ONLY=1: the rounds alone)
# Load-independent counts: callgrind over one estimation
#   valgrind --tool=callgrind --toggle-collect='System::EstimateByProc*' \
#     <build dir>/bench/estimation_bench --benchmark_filter='^BM_ArchEstimateOneEquation/2000(/|$)' \
#     --benchmark_min_time=0.001
# (the first one loads the BLAS library, about 12 M instructions, which
# the figures leave out), and over gretlcli -b with the loop run 1 and 6
# times, the difference over 5.
set -e
build=${1:?build directory}
rounds=${2:-8}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
[ -n "$MGARCH_ROUNDS_ONLY" ] || OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" --benchmark_repetitions=3 \
    --benchmark_filter='^(BM_ArchLikelihood|BM_ArchScores|BM_ArchIteration|BM_ArchEstimateOneEquation)(/|$)' \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median"
for n in 2000 10000; do
/usr/bin/python3 - "$out/y$n.csv" $n <<'PY'
import math, sys
path, n = sys.argv[1], int(sys.argv[2])
def uniform(t, i):
    h = 43758.5453 * math.sin(12.9898 * t + 78.233 * i)
    u = h - math.floor(h)
    return max(u, 1e-12)
h, e = 1.0, 0.0
with open(path, "w") as f:
    f.write("y1\n")
    for t in range(1, n + 1):
        common = math.sqrt(-2 * math.log(uniform(t, 1))) * math.cos(6.283185307179586 * uniform(t, 2))
        h = 0.05 + 0.1 * e * e + 0.85 * h
        z = math.sqrt(-2 * math.log(uniform(t, 3))) * math.cos(6.283185307179586 * uniform(t, 4))
        e = math.sqrt(h) * (0.55 * common + 0.835 * z)
        f.write("%.17g\n" % (0.1 + e))
PY
cat > "$out/g$n.inp" <<INP
open $out/y$n.csv --quiet
set stopwatch
loop 5 --quiet
  garch 1 1 ; y1 const --quiet
endloop
printf "%.3f\n", 1000 * \$stopwatch / 5
INP
done
# Each round: ours at 2,000 and 10^4 (medians of 5), then gretl at both.
round=0
while [ $round -lt "$rounds" ]; do
    ours=$(OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" \
        --benchmark_filter='^BM_ArchEstimateOneEquation(/|$)' \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
        awk '/median/ {printf "%s ", $2}')
    g2=$(OMP_NUM_THREADS=1 gretlcli -b "$out/g2000.inp" 2>/dev/null | grep -E "^[0-9.]+$" | tail -n 1)
    g10=$(OMP_NUM_THREADS=1 gretlcli -b "$out/g10000.inp" 2>/dev/null | grep -E "^[0-9.]+$" | tail -n 1)
    echo "$ours$g2 $g10" | tee -a "$out/rounds.txt"
    round=$((round + 1))
done
/usr/bin/python3 - "$out/rounds.txt" <<'PY'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1]) if line.strip()]
for label, o, g in (("2,000", 0, 2), ("10^4", 1, 3)):
    ours = [r[o] for r in rows]
    gretl = [r[g] for r in rows]
    print("n = %s: ours median %.2f min %.2f ms, gretl median %.2f min %.2f ms, ratio %.2f (median) %.2f (min)"
          % (label, statistics.median(ours), min(ours), statistics.median(gretl), min(gretl),
             statistics.median(ours) / statistics.median(gretl), min(ours) / min(gretl)))
PY
