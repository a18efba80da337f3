#!/bin/sh
# One run of the Quandt-Andrews benchmark beside its peers, 15% trimming,
# y on a constant and 4 standard normal series: the plain test at 10^5
# observations (70,001 candidates) and the White-covariance test at 10^4
# (7,001 candidates). R: a loop of lm.fit of the unrestricted regression
# at every candidate (the HC1 Wald statistic from its residuals for the
# robust test), timed over every 100th candidate and scaled to all of
# them. gretl: qlrtest after ols (--robust for the White test), only with
# GRETL=1 in the environment, as it refits every candidate from the data
# (about 10 s for the plain test and 7 minutes for the robust one at
# 10^4 observations on the machine of the README's figures).
# Prints milliseconds per test (ostrel: median of the repetitions).
#   bench/quandt_andrews_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" \
    --benchmark_filter='^(BM_QuandtAndrewsPlain|BM_QuandtAndrewsWhite)(/|$)' --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"

cat >"$out/peers.R" <<'R'
set.seed(20240601)
loop <- function(n, robust) {
    X <- cbind(1, matrix(rnorm(n * 4), n, 4)); y <- drop(X %*% c(1, 1/2, 1/3, 1/4, 1/5)) + rnorm(n)
    u <- ceiling(0.15 * n); candidates <- u:(n - u); every <- candidates[seq(1, length(candidates), by = 100)]
    t <- system.time(for (c in every) {
        D <- as.numeric(seq_len(n) > c)
        Xu <- cbind(X, X * D)
        fit <- lm.fit(Xu, y)
        if (robust) {
            e <- fit$residuals; B <- chol2inv(qr.R(fit$qr))[order(fit$qr$pivot), order(fit$qr$pivot)]
            V <- B %*% crossprod(Xu * e) %*% B * n / (n - 10)
            d <- fit$coefficients[6:10]; W <- t(d) %*% solve(V[6:10, 6:10]) %*% d
        }
    })[["elapsed"]]
    t * length(candidates) / length(every)
}
cat("UBREAK 15\t", loop(1e5, FALSE), "\n", sep = "")
cat("UBREAK(H) 15\t", loop(1e4, TRUE), "\n", sep = "")
R
OPENBLAS_NUM_THREADS=1 Rscript "$out/peers.R" >"$out/r.tsv" 2>/dev/null || : >"$out/r.tsv"

: >"$out/gretl.tsv"
if [ "${GRETL:-0}" = 1 ] && command -v gretlcli >/dev/null 2>&1; then
    for case in "100000 UBREAK_15" "10000 UBREAK(H)_15"; do
        n=${case% *}; name=$(echo "${case#* }" | tr _ ' ')
        robust=; [ "$n" = 10000 ] && robust=--robust
        cat >"$out/peers.inp" <<GRETL
set seed 20240601
nulldata $n --preserve
setobs 1 1 --time-series
series x1 = normal()
series x2 = normal()
series x3 = normal()
series x4 = normal()
series y = 1 + x1/2 + x2/3 + x3/4 + x4/5 + normal()
ols y const x1 x2 x3 x4 --quiet $robust
set stopwatch
qlrtest --quiet
printf "$name\t%.6f\n", \$stopwatch
GRETL
        OPENBLAS_NUM_THREADS=1 gretlcli -b "$out/peers.inp" 2>/dev/null | grep -E '^UBREAK' >>"$out/gretl.tsv" || :
    done
fi

/usr/bin/python3 - "$out/ostrel.json" "$out/r.tsv" "$out/gretl.tsv" <<'PY'
import json, sys
names = {"BM_QuandtAndrewsPlain": "UBREAK 15", "BM_QuandtAndrewsWhite": "UBREAK(H) 15"}
table = {}
runs = json.load(open(sys.argv[1]))["benchmarks"]
aggregated = any(b.get("run_type") == "aggregate" for b in runs)
for b in runs:
    if b.get("aggregate_name") == "median" or (not aggregated and b.get("run_type") == "iteration"):
        table.setdefault(names[b["run_name"].split("/")[0]], {})["ostrel"] = b["real_time"]
for path, who in ((sys.argv[2], "R lm.fit"), (sys.argv[3], "gretl")):
    for line in open(path):
        f = line.split("\t")
        if len(f) == 2:
            table.setdefault(f[0].strip(), {})[who] = float(f[1]) * 1e3
print("%-24s %10s %10s %10s" % ("ms", "ostrel", "R lm.fit", "gretl"))
for test, label in (("UBREAK 15", "UBREAK 15, 10^5 x 5"), ("UBREAK(H) 15", "UBREAK(H) 15, 10^4 x 5")):
    row = table.get(test, {})
    cell = lambda who: "%10.0f" % row[who] if who in row else "%10s" % "-"
    print("%-24s %s %s %s" % (label, cell("ostrel"), cell("R lm.fit"), cell("gretl")))
PY
