#!/bin/sh
# One run of the state-space filter benchmark beside its peers on the same
# data: the log likelihood of the local level model at T = 10^6 and of the
# 10-state, 5-signal model with partly missing signals at T = 10^4
# (statsmodels' loglike; R's KalmanLike, univariate only; gretl's kfilter).
# Prints milliseconds per evaluation and each log likelihood; each peer only
# when it is installed.
#   bench/statespace_filter_peers.sh <build dir>
set -e
build=${1:?build directory}
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" --benchmark_filter='^(LocalLevel|TenStatesFiveSignals)(/|$)'
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cat >"$out/peers.py" <<'PYTHON'
import time, numpy as np, warnings
warnings.simplefilter("ignore")
from statsmodels.tsa.statespace.mlemodel import MLEModel
from scipy.linalg import solve_discrete_lyapunov
def best(f, reps=5):
    times = []
    for _ in range(reps):
        t0 = time.perf_counter(); v = f(); times.append(time.perf_counter() - t0)
    return min(times) * 1e3, v
T = 1000000; t = np.arange(T)
y = 100 * np.sin(0.001 * t) + ((t * 7919) % 1000) / 10.0
mod = MLEModel(y, k_states=1)
mod['design'] = [[1.0]]; mod['transition'] = [[1.0]]; mod['selection'] = [[1.0]]
mod['obs_cov'] = [[15098.577]]; mod['state_cov'] = [[1469.147]]
mod.initialize_known(np.zeros(1), np.array([[1e6 * 15098.577]]))
mod.loglikelihood_burn = 0
ms, ll = best(lambda: mod.loglike([]))
print("statsmodels local level T=1e6\t%.1f ms\tlogL=%.6f" % (ms, ll))
T = 10000; m = 10; n = 5; t = np.arange(T)
Y = np.column_stack([np.sin(0.1 * t + i) + np.cos(0.37 * t * i) for i in range(n)])
for i in range(n): Y[(t + 3 * i) % 11 == 0, i] = np.nan
Z = np.array([[1.0 if j % 5 == i else 0.1 for j in range(m)] for i in range(n)])
Tm = np.diag(0.5 + 0.045 * np.arange(m))
mod = MLEModel(Y, k_states=m)
mod['design'] = Z; mod['transition'] = Tm; mod['selection'] = np.eye(m)
mod['obs_cov'] = np.eye(n); mod['state_cov'] = np.eye(m)
mod.initialize_known(np.zeros(m), solve_discrete_lyapunov(Tm, np.eye(m)))
mod.loglikelihood_burn = 0
ms, ll = best(lambda: mod.loglike([]))
print("statsmodels m=10 n=5 T=1e4\t%.1f ms\tlogL=%.6f" % (ms, ll))
PYTHON
OPENBLAS_NUM_THREADS=1 /usr/bin/python3 "$out/peers.py" 2>/dev/null || true
if command -v Rscript >/dev/null; then
cat >"$out/peers.R" <<'RSCRIPT'
T <- 1000000; t <- 0:(T - 1)
y <- 100 * sin(0.001 * t) + ((t * 7919) %% 1000) / 10
mod <- list(T=matrix(1), Z=1, h=15098.577, V=matrix(1469.147), a=0, P=matrix(0), Pn=matrix(1e6 * 15098.577))
e <- min(sapply(1:3, function(i) system.time(k <- KalmanLike(y, mod, nit=0L))[["elapsed"]]))
k <- KalmanLike(y, mod, nit=0L)
cat(sprintf("R KalmanLike local level T=1e6\t%.1f ms\tlogL=%.6f\n", 1000 * e,
            -(T * log(2 * pi) + 2 * T * k$Lik - T * log(k$s2) + T * k$s2) / 2))
RSCRIPT
OPENBLAS_NUM_THREADS=1 Rscript "$out/peers.R" 2>/dev/null || true
fi
if command -v gretlcli >/dev/null; then
cat >"$out/peers.inp" <<'GRETL'
nulldata 1000000 --preserve
series t = index - 1
series y = 100 * sin(0.001 * t) + ((t * 7919) % 1000) / 10
bundle b = ksetup(y, 1, 1, 1469.147)
b.obsvar = 15098.577
b.inistate = {0}
b.inivar = {15098577000}
b.diffuse = 0
set stopwatch
loop 3 --quiet
    kfilter(&b)
endloop
scalar ms = $stopwatch * 1000 / 3
printf "gretl kfilter local level T=1e6\t%.1f ms\tlogL=%.6f\n", ms, b.lnl
GRETL
gretlcli -b "$out/peers.inp" 2>/dev/null | grep "^gretl" || true
fi
