#!/bin/sh
# One run of the likelihood-object benchmark beside gretl's mle on the same
# data (the normal regression at n = 10^5, numeric derivatives and with
# deriv lines). Prints milliseconds per estimation (the best of three runs
# on both sides: the "_min" lines of the benchmark) and the log likelihood.
# The numeric gradients take the cores the process may run on; pin both
# sides alike, e.g. taskset -c 4,5 bench/logl_peers.sh build.
#   bench/logl_peers.sh <build dir>
set -e
build=${1:?build directory}
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" \
    --benchmark_filter='^(NumericByObservation|NumericByEquation|AnalyticByObservation|AnalyticByEquation)(/|$)' \
    --benchmark_report_aggregates_only=true 2>&1 | grep -v -e "_mean" -e "_median" -e "_stddev" -e "_cv"
command -v gretlcli >/dev/null || exit 0
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cat >"$out/peers.inp" <<'GRETL'
set messages off
nulldata 100000 --preserve
series t = index
series x = sin(t) + t/10000
series y = 1 + 2*x + 0.5*cos(3*t) + 0.3*sin(7*t)
scalar best = 1e10
loop 3 --quiet
  scalar b0 = 0.5
  scalar b1 = 1.5
  scalar s = 1
  set stopwatch
  mle ll = log(dnorm((y - b0 - b1*x)/s)) - log(s)
    params b0 b1 s
  end mle --quiet
  scalar el = $stopwatch
  best = el < best ? el : best
endloop
printf "gretl mle numeric\t%.1f ms\tlogL=%.6f\n", 1000*best, $lnl
scalar best = 1e10
loop 3 --quiet
  scalar b0 = 0.5
  scalar b1 = 1.5
  scalar s = 1
  set stopwatch
  mle ll = log(dnorm(z)) - log(s)
    series z = (y - b0 - b1*x)/s
    series d0 = z/s
    series d1 = z*x/s
    series d2 = (z^2 - 1)/s
    deriv b0 = d0
    deriv b1 = d1
    deriv s = d2
  end mle --quiet
  scalar el = $stopwatch
  best = el < best ? el : best
endloop
printf "gretl mle deriv\t%.1f ms\tlogL=%.6f\n", 1000*best, $lnl
GRETL
OPENBLAS_NUM_THREADS=1 gretlcli -b "$out/peers.inp" 2>/dev/null | grep "^gretl" || true
