#!/bin/sh
# One run of the FIT benchmark beside its peers at 10^6 observations and 10
# regressors: R's predict(fit, newdata, se.fit = TRUE), statsmodels'
# get_prediction (its se_obs), and gretl's fcast with its standard errors,
# each timed on the prediction alone after the fit. Prints milliseconds.
#   bench/forecast_fit_peers.sh <build dir>
set -e
build=${1:?build directory}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" --benchmark_filter='^BM_FitWithStandardErrors(/|$)' \
    --benchmark_format=json >"$out/ostrel.json"
ostrel=$(/usr/bin/python3 -c 'import json,sys; print("%.1f" % json.load(open(sys.argv[1]))["benchmarks"][0]["real_time"])' "$out/ostrel.json")
r=$(OPENBLAS_NUM_THREADS=1 Rscript -e '
set.seed(20241216); n <- 1e6; X <- matrix(rnorm(n * 9), n, 9)
y <- 1 + X %*% (1 / (2:10)) + rnorm(n); d <- data.frame(y = y, X)
fit <- lm(y ~ ., data = d)
t <- system.time(p <- predict(fit, d, se.fit = TRUE))[["elapsed"]]
se <- sqrt(p$se.fit^2 + sigma(fit)^2); cat(sprintf("%.1f", 1000 * t))')
sm=$(OPENBLAS_NUM_THREADS=1 /usr/bin/python3 -c '
import time, numpy as np, statsmodels.api as sm
g = np.random.default_rng(20241216); n = 10**6
X = g.standard_normal((n, 9)); y = 1 + X @ (1 / np.arange(2, 11)) + g.standard_normal(n)
Xc = sm.add_constant(X); f = sm.OLS(y, Xc).fit()
t = time.perf_counter(); p = f.get_prediction(Xc); se = p.se_obs; m = p.predicted_mean
print("%.1f" % (1000 * (time.perf_counter() - t)))')
gretl=n/a
if command -v gretlcli >/dev/null 2>&1; then
    cat >"$out/fit.inp" <<'INP'
set verbose off
nulldata 1000000 --preserve
set seed 20241216
series y = 1 + normal()
loop j=1..9 --quiet
  series x$j = normal()
  y += x$j / (j + 1)
endloop
ols y const x1 x2 x3 x4 x5 x6 x7 x8 x9 --quiet
set stopwatch
fcast 1 1000000 yf --static --quiet
matrix se = $fcse
printf "%.1f\n", 1000 * $stopwatch
INP
    gretl=$(OPENBLAS_NUM_THREADS=1 gretlcli -b "$out/fit.inp" 2>/dev/null | grep -E '^[0-9.]+$' | tail -1)
fi
printf '%-40s %10s\n' "FIT(F=NA) YF YSE, 10^6 x 10" "ms"
printf '%-40s %10s\n' "ostrel" "$ostrel" "R predict(se.fit=TRUE)" "$r" "statsmodels get_prediction" "$sm" \
    "gretl fcast" "$gretl"
