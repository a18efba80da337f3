#!/bin/sh
# Nonlinear least squares of y = c1 + c2 exp(c3 x) at 10^6 observations, the
# estimation command alone timed, in ostrel (LS, analytic derivatives by
# default), R (nls with the derivatives of deriv()) and gretl (nls with the
# three deriv lines), each peer only when it is installed. The data are the
# same deterministic series in all three: x_t = (t mod 1000) / 500,
# y_t = 1 + 2 exp(-0.7 x_t) + 0.1 sin(1.7 t), t = 0 .. 10^6 - 1, the start
# (0.5, 1, -0.3). Prints the median seconds over the repetitions, the
# iterations, and the digits to which each peer's coefficients agree with
# ostrel's (-log10 of the largest relative difference).
#   bench/nonlinear_ls_peers.sh <build dir> [repetitions]
set -e
build=$(cd "${1:?build directory}" && pwd)
reps=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
n=1000000
cat >"$work/job.prg" <<EOF
wfcreate u $n
series t = @trend
series x = @mod(t, 1000) / 500
series y = 1 + 2*exp(-0.7*x) + 0.1*@sin(1.7*t)
c(1) = 0.5
c(2) = 1
c(3) = -0.3
tic
equation eq1.ls(c=1e-8) y = c(1) + c(2)*exp(c(3)*x)
!t = @toc
!a = eq1.@coefs(1)
!b = eq1.@coefs(2)
!c = eq1.@coefs(3)
shell echo RESULT ostrel {!t} ITER {!a} {!b} {!c}
EOF
cat >"$work/job.R" <<EOF
n <- $n; t <- 0:(n - 1); x <- (t %% 1000) / 500; y <- 1 + 2 * exp(-0.7 * x) + 0.1 * sin(1.7 * t)
f <- deriv(~ a + b * exp(c * x), c("a", "b", "c"), function(a, b, c, x) {})
tm <- system.time(fit <- nls(y ~ f(a, b, c, x), start = list(a = 0.5, b = 1, c = -0.3),
                             control = nls.control(tol = 1e-8)))
cat("RESULT R", tm[["elapsed"]], fit\$convInfo\$finIter, sprintf("%.15g", coef(fit)), "\n")
EOF
cat >"$work/job.inp" <<EOF
set verbose off
nulldata $n
series t = index - 1
series x = (t % 1000) / 500
series y = 1 + 2*exp(-0.7*x) + 0.1*sin(1.7*t)
scalar a = 0.5
scalar b = 1
scalar c = -0.3
set stopwatch
nls y = a + b*exp(c*x)
  deriv a = 1
  deriv b = exp(c*x)
  deriv c = b*x*exp(c*x)
end nls
printf "RESULT gretl %.3f ITER %.15g %.15g %.15g\n", \$stopwatch, \$coeff[1], \$coeff[2], \$coeff[3]
EOF
: >"$work/results"
i=0
while [ "$i" -lt "$reps" ]; do
    out=$(cd "$work" && OPENBLAS_NUM_THREADS=1 "$build/app/ostrel" job.prg 2>&1)
    iter=$(echo "$out" | sed -n 's/.*after \([0-9]*\) iteration.*/\1/p' | head -1)
    echo "$out" | grep '^RESULT' | sed "s/ITER/$iter/" >>"$work/results"
    if command -v Rscript >/dev/null 2>&1; then
        (cd "$work" && OPENBLAS_NUM_THREADS=1 Rscript job.R 2>&1 | grep '^RESULT') >>"$work/results"
    fi
    if command -v gretlcli >/dev/null 2>&1; then
        out=$(cd "$work" && gretlcli -b job.inp 2>&1)
        iter=$(echo "$out" | sed -n 's/.*after \([0-9]*\) iteration.*/\1/p' | head -1)
        echo "$out" | grep '^RESULT' | sed "s/ITER/$iter/" >>"$work/results"
    fi
    i=$((i + 1))
done
/usr/bin/python3 - "$work/results" <<'PY'
import math, statistics, sys
runs = {}
for line in open(sys.argv[1]):
    f = line.split()
    runs.setdefault(f[1], []).append((float(f[2]), f[3], [float(v) for v in f[4:7]]))
mine = runs.get("ostrel", [(math.nan, "?", [math.nan] * 3)])[0][2]
print("%-7s %9s %11s %7s   (10^6 observations, 3 coefficients)" % ("", "seconds", "iterations", "digits"))
for who in ("ostrel", "R", "gretl"):
    if who not in runs:
        continue
    seconds = statistics.median(r[0] for r in runs[who])
    coefficients = runs[who][0][2]
    worst = max(abs(a - b) / abs(b) for a, b in zip(coefficients, mine))
    digits = "-" if who == "ostrel" else ("%.1f" % (-math.log10(worst)) if worst > 0 else "15+")
    print("%-7s %9.3f %11s %7s" % (who, seconds, runs[who][0][1], digits))
PY
