#!/bin/sh
# One run of the censored-regression benchmark beside its peers on data of
# the same design: the normal model censored at zero with a constant and 9
# regressors on 10^6 observations (AER::tobit, which is survreg, and gretl's
# tobit), and its truncated form on the first 10^5 (maxLik's Newton-Raphson
# on the truncated likelihood with its analytic gradient). Prints seconds
# per estimation (median of the repetitions); each peer only when it is
# installed.
#   bench/censored_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" \
    --benchmark_filter='^(BM_CensoredNormal|BM_TruncatedNormal)(/|$)' --benchmark_repetitions="$reps" \
    --benchmark_format=json >"$out/ostrel.json"
cat >"$out/peers.R" <<RSCRIPT
set.seed(20261216); n <- 1000000; k <- 9
X <- matrix(rnorm(n*k), n, k); b <- 0.1*(1:k)*ifelse((0:(k-1)) %% 2 == 1, -1, 1)
y <- pmax(0, 0.2 + drop(X %*% b) + rnorm(n))
d <- data.frame(X, y=y)
write.csv(d, "$out/data.csv", row.names=FALSE)
f <- as.formula(paste("y ~", paste0("X", 1:9, collapse="+")))
time <- function(label, g) for (i in 1:$reps) cat(label, "\t", system.time(g())[["elapsed"]], "\n", sep="")
if (requireNamespace("AER", quietly=TRUE)) time("R AER::tobit", function() AER::tobit(f, left=0, data=d))
if (requireNamespace("maxLik", quietly=TRUE)) {
  t <- d[1:100000, ]; t <- t[t\$y > 0, ]; Z <- cbind(1, as.matrix(t[, 1:9])); yt <- t\$y
  ll <- function(th) { s <- th[11]; xb <- drop(Z %*% th[1:10])
    sum(dnorm((yt - xb)/s, log=TRUE) - log(s) - pnorm(xb/s, log.p=TRUE)) }
  gr <- function(th) { s <- th[11]; xb <- drop(Z %*% th[1:10]); z <- (yt - xb)/s; m <- exp(dnorm(xb/s, log=TRUE) - pnorm(xb/s, log.p=TRUE))
    c(colSums(Z * ((z - m)/s)), sum(-1/s + z^2/s + m*xb/s^2)) }
  start <- c(coef(lm(yt ~ Z - 1)), 1)
  time("R maxLik truncated", function() maxLik::maxLik(ll, gr, start=start, method="NR"))
}
RSCRIPT
: >"$out/peers.tsv"
if command -v Rscript >/dev/null; then OPENBLAS_NUM_THREADS=1 Rscript "$out/peers.R" >>"$out/peers.tsv" 2>/dev/null; fi
if [ -f "$out/data.csv" ] && command -v gretlcli >/dev/null; then
    cat >"$out/peers.inp" <<GRETL
open "$out/data.csv" --quiet
list xs = X1 X2 X3 X4 X5 X6 X7 X8 X9
loop $reps --quiet
  set stopwatch
  tobit y 0 xs --quiet
  printf "gretl tobit\t%g\n", \$stopwatch
endloop
GRETL
    OPENBLAS_NUM_THREADS=1 gretlcli -b "$out/peers.inp" 2>/dev/null | grep '^gretl' >>"$out/peers.tsv" || true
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
