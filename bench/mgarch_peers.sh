#!/bin/sh
# One run of the multivariate ARCH benchmark, and gretl's garch 1 1 on the
# same one-equation data (bench/mgarch_bench.cpp says how they are made)
# beside BM_ArchEstimateOneEquation. Prints milliseconds.
#   bench/mgarch_peers.sh <build dir> [repetitions]
# Load-independent counts: callgrind over one estimation
#   valgrind --tool=callgrind --toggle-collect='System::EstimateByProc*' \
#     <build dir>/bench/mgarch_bench --benchmark_filter=OneEquation/2000 --benchmark_min_time=0.001
# (the first one loads the BLAS library, about 12 M instructions), and over
# gretlcli -b with the loop run 1 and 6 times, the difference over 5.
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
OPENBLAS_NUM_THREADS=1 "$build/bench/mgarch_bench" --benchmark_repetitions="$reps" \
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
loop $reps --quiet
  garch 1 1 ; y1 const --quiet
endloop
printf "gretl garch 1 1, n = $n: %.3f ms\n", 1000 * \$stopwatch / $reps
INP
gretlcli -b "$out/g$n.inp" 2>/dev/null | grep "gretl garch"
done
