#!/bin/sh
# The maximum-likelihood estimation of a local level model at T = 10^5
# beside R's StructTS(y, "level") on the same data, alternating round by
# round: seconds of the ML alone (ostrel between TIC and @TOC, R's elapsed
# system.time), the estimates and the log likelihood. The data are those of
# statespace_filter_bench.cpp: y_t = 100 sin(0.001 t) + ((7919 t) mod 1000) /
# 10. StructTS estimates H and Q by L-BFGS-B from H = Q = var(y) / 100 under
# the prior 10^6 var(y) / 100; ostrel estimates log H and log Q by Marquardt
# from the same start under its prior 10^6 max(1, H, Q), and both reach the
# same optimum (ostrel's log likelihood counts every observation's term,
# StructTS's is scaled otherwise). The row "ostrel-far" starts ostrel at
# (9, 7), from where it climbs to the other, lower local maximum (H 840, Q
# 0.49). Prints one line a run and the medians.
#   bench/statespace_ml_peers.sh <build dir> [rounds]
set -e
build=$(cd "${1:?build directory}" && pwd)
rounds=${2:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cat >"$out/ml.prg" <<'PROGRAM'
wfcreate u 100000
series y = 100 * sin(0.001 * @trend) + @mod(@trend * 7919, 1000) / 10
sspace ss1
ss1.append @signal y = sv1 + [var = exp(c(1))]
ss1.append @state sv1 = sv1(-1) + [var = exp(c(2))]
!v = log(@sumsq(y - @mean(y)) / (@obs(y) - 1) / 100)
c(1) = !v
c(2) = !v
tic
ss1.ml
!t = @toc
vector cc = ss1.@coefs
!h = exp(cc(1))
!q = exp(cc(2))
!l = ss1.@logl
shell echo {%0} {!t} H={!h} Q={!q} logL={!l}
PROGRAM
sed -e 's/^c(1) = !v$/c(1) = 9/' -e 's/^c(2) = !v$/c(2) = 7/' "$out/ml.prg" >"$out/far.prg"
cat >"$out/ml.R" <<'RSCRIPT'
t <- 0:99999
y <- 100 * sin(0.001 * t) + ((t * 7919) %% 1000) / 10
e <- system.time(fit <- StructTS(y, "level"))[["elapsed"]]
cat(sprintf("StructTS %.3f H=%.6f Q=%.6f logL=%.6f\n", e, fit$coef[["epsilon"]], fit$coef[["level"]], fit$loglik))
RSCRIPT
i=0
while [ "$i" -lt "$rounds" ]; do
    (cd "$out" && OPENBLAS_NUM_THREADS=1 "$build/app/ostrel" ml.prg ostrel) | tee -a "$out/times"
    (cd "$out" && OPENBLAS_NUM_THREADS=1 "$build/app/ostrel" far.prg ostrel-far) | tee -a "$out/times"
    if command -v Rscript >/dev/null; then OPENBLAS_NUM_THREADS=1 Rscript "$out/ml.R" | tee -a "$out/times"; fi
    i=$((i + 1))
done
/usr/bin/python3 - "$out/times" <<'PY'
import statistics, sys
times = {}
for line in open(sys.argv[1]):
    f = line.split()
    times.setdefault(f[0], []).append(float(f[1]))
for name, t in times.items():
    print("%s median %.3f s, min %.3f s over %d" % (name, statistics.median(t), min(t), len(t)))
if "ostrel" in times and "StructTS" in times:
    print("ratio of medians %.2f" % (statistics.median(times["ostrel"]) / statistics.median(times["StructTS"])))
PY
