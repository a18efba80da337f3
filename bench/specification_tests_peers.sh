#!/bin/sh
# One run of the specification-test benchmark beside its peers at 10^6
# observations and 10 coefficients (y on a constant and 9 standard normal
# series): R's lmtest (bgtest order 4, bptest on the White terms with
# cross products, resettest with powers 2 and 3, and the ARCH regression
# by lm), statsmodels (acorr_breusch_godfrey, het_white, het_arch,
# linear_reset), and gretl's modtest and reset when gretlcli is installed.
# Each peer times the test alone on a fit it made before; prints
# milliseconds per test (median of the repetitions).
#   bench/specification_tests_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" \
    --benchmark_filter='^(BM_Auto4|BM_WhiteCross|BM_ArchTest4|BM_Reset2)(/|$)' --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"

cat >"$out/peers.R" <<'R'
suppressMessages(library(lmtest))
reps <- as.integer(commandArgs(TRUE)[1])
set.seed(20240601); n <- 1e6; k <- 9
X <- matrix(rnorm(n * k), n, k); colnames(X) <- paste0("x", 1:k)
y <- 1 + drop(X %*% (1 / (2:(k + 1)))) + rnorm(n)
d <- data.frame(y = y, X)
f <- lm(y ~ ., data = d)
white <- as.formula(paste("~ (", paste(colnames(X), collapse = " + "), ")^2 +",
                          paste0("I(", colnames(X), "^2)", collapse = " + ")))
e2 <- resid(f)^2
arch <- function() { L <- sapply(1:4, function(i) c(rep(NA, i), e2[1:(n - i)])); summary(lm(e2 ~ L)) }
time <- function(name, expr) for (r in seq_len(reps)) {
    t <- system.time(force(eval(expr)))[["elapsed"]]; cat(name, "\t", t, "\n", sep = "")
}
time("AUTO(4)", quote(bgtest(f, order = 4)))
time("WHITE(C)", quote(bptest(f, white, data = d)))
time("ARCHTEST(4)", quote(arch()))
time("RESET(2)", quote(resettest(f, power = 2:3, type = "fitted")))
R
OPENBLAS_NUM_THREADS=1 Rscript "$out/peers.R" "$reps" >"$out/r.tsv" 2>/dev/null || : >"$out/r.tsv"

cat >"$out/peers.py" <<'PY'
import sys, time
import numpy as np
import statsmodels.api as sm
from statsmodels.stats import diagnostic as dg
reps = int(sys.argv[1])
rng = np.random.default_rng(20240601); n, k = 10**6, 9
X = rng.standard_normal((n, k)); y = 1 + X @ (1 / np.arange(2, k + 2)) + rng.standard_normal(n)
res = sm.OLS(y, sm.add_constant(X)).fit()
tests = [("AUTO(4)", lambda: dg.acorr_breusch_godfrey(res, nlags=4)),
         ("WHITE(C)", lambda: dg.het_white(res.resid, res.model.exog)),
         ("ARCHTEST(4)", lambda: dg.het_arch(res.resid, nlags=4)),
         ("RESET(2)", lambda: dg.linear_reset(res, power=3, use_f=True))]
for name, run in tests:
    for _ in range(reps):
        t = time.perf_counter(); run(); print("%s\t%.6f" % (name, time.perf_counter() - t))
PY
OPENBLAS_NUM_THREADS=1 /usr/bin/python3 "$out/peers.py" "$reps" >"$out/py.tsv" 2>/dev/null || : >"$out/py.tsv"

: >"$out/gretl.tsv"
if command -v gretlcli >/dev/null 2>&1; then
    cat >"$out/peers.inp" <<GRETL
set seed 20240601
nulldata 1000000 --preserve
setobs 1 1 --time-series
list X = null
loop j=1..9
    series x\$j = normal()
    list X += x\$j
endloop
series y = 1 + normal()
loop j=1..9
    y += x\$j / (\$j + 1)
endloop
ols y const X --quiet
loop r=1..$reps
    set stopwatch
    modtest 4 --autocorr --quiet
    printf "AUTO(4)\t%.6f\n", \$stopwatch
    set stopwatch
    modtest --white --quiet
    printf "WHITE(C)\t%.6f\n", \$stopwatch
    set stopwatch
    modtest 4 --arch --quiet
    printf "ARCHTEST(4)\t%.6f\n", \$stopwatch
    set stopwatch
    reset --quiet
    printf "RESET(2)\t%.6f\n", \$stopwatch
endloop
GRETL
    OPENBLAS_NUM_THREADS=1 gretlcli -b "$out/peers.inp" 2>/dev/null | grep -E '^(AUTO|WHITE|ARCHTEST|RESET)' >"$out/gretl.tsv" || :
fi

/usr/bin/python3 - "$out/ostrel.json" "$out/r.tsv" "$out/py.tsv" "$out/gretl.tsv" <<'PY'
import json, sys, statistics
names = {"BM_Auto4": "AUTO(4)", "BM_WhiteCross": "WHITE(C)", "BM_ArchTest4": "ARCHTEST(4)", "BM_Reset2": "RESET(2)"}
table = {}
runs = json.load(open(sys.argv[1]))["benchmarks"]
aggregated = any(b.get("run_type") == "aggregate" for b in runs)
for b in runs:
    if b.get("aggregate_name") == "median" or (not aggregated and b.get("run_type") == "iteration"):
        table.setdefault(names[b["run_name"].split("/")[0]], {})["ostrel"] = b["real_time"]
for path, who in ((sys.argv[2], "R"), (sys.argv[3], "statsmodels"), (sys.argv[4], "gretl")):
    times = {}
    for line in open(path):
        f = line.split("\t")
        if len(f) == 2:
            times.setdefault(f[0].strip(), []).append(float(f[1]) * 1e3)
    for test, ts in times.items():
        table.setdefault(test, {})[who] = statistics.median(ts)
print("%-12s %10s %10s %12s %10s" % ("10^6 x 10, ms", "ostrel", "R", "statsmodels", "gretl"))
for test in ("AUTO(4)", "WHITE(C)", "ARCHTEST(4)", "RESET(2)"):
    row = table.get(test, {})
    cell = lambda who: "%10.1f" % row[who] if who in row else "%10s" % "-"
    print("%-12s %s %s %12s %s" % (test, cell("ostrel"), cell("R"), cell("statsmodels").strip().rjust(12), cell("gretl")))
PY
