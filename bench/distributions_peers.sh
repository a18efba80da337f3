#!/bin/sh
# The normal distribution function and the two-sided t probability over
# 10^7 values, Ostrel's one call a value and (normal) many-value forms
# (distributions_bench.cpp's OverSeries rows) beside numpy/scipy's ndtr and
# R's pt on values drawn alike (10^7 normal draws; t statistics of twice
# that spread with 5 + k mod 496 degrees of freedom), in one run. Prints
# milliseconds; each peer only when it is installed. Pin it to two cores:
#   taskset -c 6,7 sh bench/distributions_peers.sh BUILD_DIR
set -eu
build=${1:?build directory}
printf 'load average: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
OPENBLAS_NUM_THREADS=1 "$build/bench/data_bench" --benchmark_filter='OverSeries' 2> /dev/null | grep '^BM_'
if /usr/bin/python3 -c 'import scipy.special' 2> /dev/null; then
    /usr/bin/python3 - <<'PY'
import time
import numpy as np
from scipy.special import ndtr
x = np.random.default_rng(143).standard_normal(10**7)
ndtr(x)
times = []
for _ in range(5):
    t = time.perf_counter()
    ndtr(x)
    times.append(time.perf_counter() - t)
times.sort()
print("numpy ndtr      median %.0f ms  min %.0f ms" % (1e3 * times[2], 1e3 * times[0]))
PY
fi
if command -v Rscript > /dev/null; then
    Rscript -e 'set.seed(143); t <- 2 * rnorm(1e7); df <- 5 + (0:(1e7 - 1)) %% 496
s <- sort(sapply(1:3, function(i) system.time(p <- 2 * pt(-abs(t), df))[["elapsed"]]))
cat(sprintf("R pt            median %.0f ms  min %.0f ms\n", 1e3 * s[2], 1e3 * s[1]))'
fi
