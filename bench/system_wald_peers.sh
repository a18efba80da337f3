#!/bin/sh
# One run of the system Wald benchmark beside car::linearHypothesis on
# systemfit's SUR fit of the same 20 equations (bench/system_wald_bench.cpp
# says how the data are made); the fit is left out of both timings. Prints
# milliseconds per test.
#   bench/system_wald_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" --benchmark_filter='^BM_SystemWald100(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median"
/usr/bin/python3 - "$out/d.csv" 10000 <<'PY'
import math, sys
path, n = sys.argv[1], int(sys.argv[2])
def noise(t, i):
    h = 43758.5453 * math.sin(12.9898 * t + 78.233 * i)
    return h - math.floor(h) - 0.5
beta = [0.5, 0.3, -0.2, 0.1, 0.05]
with open(path, "w") as f:
    f.write(",".join(["x%d" % (j + 1) for j in range(5)] + ["y%d" % (i + 1) for i in range(20)]) + "\n")
    for t in range(1, n + 1):
        x = [noise(t, j + 1) for j in range(5)]
        m = 1 + sum(b * v for b, v in zip(beta, x))
        c = noise(t, 99)
        f.write(",".join("%.17g" % v for v in x + [m + noise(t, 100 + i) + c for i in range(20)]) + "\n")
PY
OPENBLAS_NUM_THREADS=1 Rscript - "$out" "$reps" <<'R' 2>/dev/null
suppressMessages({library(systemfit); library(car)})
args <- commandArgs(TRUE); out <- args[1]; reps <- as.integer(args[2])
d <- read.csv(sprintf("%s/d.csv", out))
eqs <- lapply(1:20, function(i) as.formula(sprintf("y%d ~ x1 + x2 + x3 + x4 + x5", i)))
names(eqs) <- sprintf("e%d", 1:20)
fit <- systemfit(eqs, "SUR", data = d, methodResidCov = "noDfCor")
L <- matrix(0, 100, 120); for (j in 1:100) { L[j, j] <- 1; L[j, j + 20] <- -1 }
med <- function(f) median(sapply(1:reps, function(i) system.time(f())[["elapsed"]])) * 1000
cat(sprintf("car::linearHypothesis 100 restrictions  %.1f ms\n", med(function() linearHypothesis(fit, L, test = "Chisq"))))
h <- linearHypothesis(fit, L, test = "Chisq"); cat(sprintf("chi-square %.10g\n", h$Chisq[2]))
R
