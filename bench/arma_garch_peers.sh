#!/bin/sh
# One run of the ARMA and GARCH benchmark beside its peers on 10^5
# observations of the same processes: ARMA(1,1) with a constant and a
# regressor by conditional least squares (R's arima method="CSS", gretl's
# arma 1 1 ; y const x --conditional) and GARCH(1,1) with normal and t
# errors (tseries::garch, fGarch::garchFit, gretl's garch 1 1 ; g const).
# Prints seconds per estimation (median of the repetitions); each peer only
# when it is installed.
#   bench/arma_garch_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" \
    --benchmark_filter='^(BM_Arma11Css|BM_Arma11Backcast|BM_Garch11Normal|BM_Garch11T)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_format=json >"$out/ostrel.json"
cat >"$out/peers.R" <<RSCRIPT
set.seed(20261216); n <- 100000
x <- rnorm(n); a <- rnorm(n); u <- numeric(n); u[1] <- a[1]
for (t in 2:n) u[t] <- 0.6*u[t-1] + a[t] + 0.3*a[t-1]
y <- 1 + 0.5*x + u
z <- rnorm(n); e <- numeric(n); h <- 1; ep <- 0
for (t in 1:n) { h <- 0.1 + 0.1*ep^2 + 0.8*h; ep <- sqrt(h)*z[t]; e[t] <- ep }
g <- 0.5 + e
write.csv(data.frame(y=y, x=x, g=g), "$out/data.csv", row.names=FALSE)
time <- function(label, f) for (i in 1:$reps) cat(label, "\t", system.time(f())[["elapsed"]], "\n", sep="")
time("R arima CSS ARMA(1,1)", function() arima(y, order=c(1,0,1), xreg=cbind(1,x), include.mean=FALSE, method="CSS"))
if (requireNamespace("tseries", quietly=TRUE))
  time("R tseries::garch GARCH(1,1) normal", function() tseries::garch(g - mean(g), order=c(1,1), trace=FALSE))
if (requireNamespace("fGarch", quietly=TRUE)) {
  time("R fGarch GARCH(1,1) normal", function() fGarch::garchFit(~garch(1,1), data=g, init.rec="mci", trace=FALSE))
  time("R fGarch GARCH(1,1) t", function() fGarch::garchFit(~garch(1,1), data=g, init.rec="mci", cond.dist="std", trace=FALSE))
}
RSCRIPT
: >"$out/peers.tsv"
if command -v Rscript >/dev/null; then OPENBLAS_NUM_THREADS=1 Rscript "$out/peers.R" >>"$out/peers.tsv" 2>/dev/null; fi
if command -v gretlcli >/dev/null && [ -f "$out/data.csv" ]; then
    cat >"$out/peers.inp" <<GRETL
open $out/data.csv --quiet
loop $reps --quiet
  set stopwatch
  arma 1 1 ; y const x --conditional --quiet
  printf "gretl arma --conditional ARMA(1,1)\t%g\n", \$stopwatch
  set stopwatch
  garch 1 1 ; g const --quiet
  printf "gretl garch GARCH(1,1) normal\t%g\n", \$stopwatch
endloop
GRETL
    OPENBLAS_NUM_THREADS=1 gretlcli -b "$out/peers.inp" 2>/dev/null | grep "	" >>"$out/peers.tsv" || true
fi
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
