#!/bin/sh
# The whole least-squares job as a user runs it, ostrel beside gretl: one
# process that makes 10^6 observations of y and nine standard normal
# regressors (y = 1 + sum x_j / (j + 1) + e), estimates y on a constant and
# the nine with the output table, and exits. Prints the median wall time
# (seconds) and peak resident memory (MB) of each over the repetitions.
#   bench/equation_ls_job.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
n=1000000
{
    echo "wfcreate u $n"
    echo "series y = 1 + nrnd"
    for j in 1 2 3 4 5 6 7 8 9; do
        echo "series x$j = nrnd"
        echo "y = y + x$j / $((j + 1))"
    done
    echo "ls y c x1 x2 x3 x4 x5 x6 x7 x8 x9"
} >"$work/job.prg"
{
    printf 'set verbose off\nnulldata %s\nset seed 20240601\nseries y = 1 + normal()\n' "$n"
    printf 'loop j=1..9 --quiet\n  series x$j = normal()\n  y += x$j / (j + 1)\nendloop\n'
    printf 'ols y const x1 x2 x3 x4 x5 x6 x7 x8 x9\n'
} >"$work/job.inp"
measure() {  # name command...: one line "name seconds megabytes" per repetition
    name=$1
    shift
    i=0
    while [ "$i" -lt "$reps" ]; do
        OPENBLAS_NUM_THREADS=1 /usr/bin/time -f "$name %e %M" -o "$work/time" "$@" >/dev/null 2>&1
        cat "$work/time"
        i=$((i + 1))
    done
}
{
    measure ostrel "$build/app/ostrel" "$work/job.prg"
    if command -v gretlcli >/dev/null 2>&1; then measure gretl gretlcli -b "$work/job.inp"; fi
} >"$work/all"
/usr/bin/python3 - "$work/all" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    name, seconds, kb = line.split()
    runs.setdefault(name, []).append((float(seconds), int(kb) / 1024))
print("%-8s %10s %10s" % ("LS job", "s", "peak MB"))
for name, rows in runs.items():
    print("%-8s %10.2f %10.0f" % (name, statistics.median(r[0] for r in rows), statistics.median(r[1] for r in rows)))
PY
