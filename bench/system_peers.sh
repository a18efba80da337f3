#!/bin/sh
# One run of the system benchmark beside R's systemfit (SUR, iterated SUR,
# 3SLS) and gretl's system (sur, sur --iterate, 3sls) on the same three
# equations (bench/system_bench.cpp says how the data are made). Prints
# milliseconds per operation; FIML of a simultaneous pair at 10^3 beside
# gretl.
#   bench/system_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" \
    --benchmark_filter='^(BM_SystemSUR|BM_SystemSURIterated|BM_System3SLS|BM_SystemGMMQuadraticAndrews|BM_SystemFIML)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median|BM_" | grep -v mean
for n in 10000 100000; do
/usr/bin/python3 - "$out/d$n.csv" "$n" <<'PY'
import math, sys
path, n = sys.argv[1], int(sys.argv[2])
def noise(t, i):
    h = 43758.5453 * math.sin(12.9898 * t + 78.233 * i)
    return h - math.floor(h) - 0.5
with open(path, "w") as f:
    f.write("x1,x2,x3,z1,z2,y1,y2,y3\n")
    for t in range(1, n + 1):
        z1, z2 = noise(t, 11), noise(t, 12)
        x1, x2, x3 = noise(t, 1) + 0.5 * z1, noise(t, 2) + 0.5 * z2, noise(t, 3)
        c = noise(t, 20)
        ys = [1 + 0.5 * x1 + 0.3 * x2 - 0.2 * x3 + noise(t, 30 + i) + c for i in range(3)]
        f.write(",".join("%.17g" % v for v in [x1, x2, x3, z1, z2] + ys) + "\n")
PY
done
OPENBLAS_NUM_THREADS=1 Rscript - "$out" "$reps" <<'R' 2>/dev/null
suppressMessages(library(systemfit))
args <- commandArgs(TRUE); out <- args[1]; reps <- as.integer(args[2])
med <- function(f) median(sapply(1:reps, function(i) system.time(f())[["elapsed"]])) * 1000
for (n in c(10000, 100000)) {
  d <- read.csv(sprintf("%s/d%d.csv", out, n))
  eqs <- list(a = y1 ~ x1 + x2 + x3, b = y2 ~ x1 + x2 + x3, c = y3 ~ x1 + x2 + x3)
  cat(sprintf("systemfit SUR n=%d           %.1f ms\n", n, med(function() systemfit(eqs, "SUR", data = d, methodResidCov = "noDfCor"))))
  cat(sprintf("systemfit SUR iterated n=%d  %.1f ms\n", n, med(function() systemfit(eqs, "SUR", data = d, methodResidCov = "noDfCor", maxiter = 500, tol = 1e-4))))
  if (n == 10000) cat(sprintf("systemfit 3SLS n=%d          %.1f ms\n", n, med(function() systemfit(eqs, "3SLS", inst = ~ x3 + z1 + z2, data = d, methodResidCov = "noDfCor"))))
}
R
if command -v gretlcli >/dev/null 2>&1; then
    for n in 10000 100000; do
        cat >"$out/s$n.inp" <<GRETL
open $out/d$n.csv --quiet
s <- system
 equation y1 0 x1 x2 x3
 equation y2 0 x1 x2 x3
 equation y3 0 x1 x2 x3
 instr 0 x3 z1 z2
end system
set stopwatch
loop $reps --quiet
  estimate s method=sur --quiet
endloop
printf "gretl sur n=$n                   %.1f ms\n", \$stopwatch * 1000 / $reps
set stopwatch
loop $reps --quiet
  estimate s method=sur --iterate --quiet
endloop
printf "gretl sur --iterate n=$n         %.1f ms\n", \$stopwatch * 1000 / $reps
set stopwatch
loop $reps --quiet
  estimate s method=3sls --quiet
endloop
printf "gretl 3sls n=$n                  %.1f ms\n", \$stopwatch * 1000 / $reps
GRETL
        OPENBLAS_NUM_THREADS=1 gretlcli -b "$out/s$n.inp" 2>/dev/null | grep "^gretl"
    done
fi
# FIML of the simultaneous pair at 10^3 observations (MakeSimultaneousPage).
/usr/bin/python3 - "$out/f.csv" <<'PY'
import math, sys
def noise(t, i):
    h = 43758.5453 * math.sin(12.9898 * t + 78.233 * i)
    return h - math.floor(h) - 0.5
with open(sys.argv[1], "w") as f:
    f.write("x1,x2,y1,y2\n")
    for t in range(1, 1001):
        z1, z2 = noise(t, 11), noise(t, 12)
        x1, x2 = noise(t, 1) + 0.5 * z1, noise(t, 2) + 0.5 * z2
        c = noise(t, 20)
        u1, u2 = noise(t, 30) + c, noise(t, 31) + c
        a, b = 1 + 0.5 * x1 + u1, 2 - 0.6 * x2 + u2
        v1 = (a + 0.4 * b) / (1 - 0.4 * 0.3)
        f.write(",".join("%.17g" % v for v in [x1, x2, v1, b + 0.3 * v1]) + "\n")
PY
if command -v gretlcli >/dev/null 2>&1; then
    cat >"$out/f.inp" <<GRETL
open $out/f.csv --quiet
s <- system
 equation y1 0 y2 x1
 equation y2 0 y1 x2
 endog y1 y2
 instr 0 x1 x2
end system
set stopwatch
loop $reps --quiet
  estimate s method=fiml --quiet
endloop
printf "gretl fiml n=1000                  %.1f ms\n", \$stopwatch * 1000 / $reps
GRETL
    OPENBLAS_NUM_THREADS=1 gretlcli -b "$out/f.inp" 2>/dev/null | grep "^gretl"
fi
