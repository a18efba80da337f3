#!/bin/sh
# The @cnorm row as each side times itself, at 10^6 and 10^7 observations:
# ostrel's tic / @toc around the draws (`series a = nrnd`) and around
# `series b = @cnorm(a)` with `scalar s = @sum(b)`, beside numpy's
# time.perf_counter around standard_normal and around ndtr(a).sum(), in
# alternating rounds (the order swapped every round); the sorted figures
# of each side and their medians. The whole processes are timed by
# scalar_rows_process.sh.
# Usage: bench/cnorm_own_timers.sh BUILD_DIR [rounds] [sizes]
set -eu
build=${1:-build}
rounds=${2:-9}
sizes=${3:-"1000000 10000000"}
ostrel="$build/app/ostrel"
work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-cnorm-timers.XXXXXX")
trap 'rm -rf "$work"' EXIT
export OPENBLAS_NUM_THREADS=1
for n in $sizes; do
  cat > "$work/cnorm.prg" <<PRG
wfcreate u $n
rndseed 1
tic
series a = nrnd
scalar t1 = @toc
tic
series b = @cnorm(a)
scalar s = @sum(b)
scalar t2 = @toc
show s
show t1
show t2
PRG
  cat > "$work/cnorm.py" <<PY
import time
import numpy as np
from scipy.special import ndtr
t0 = time.perf_counter()
a = np.random.default_rng(1).standard_normal($n)
t1 = time.perf_counter()
s = ndtr(a).sum()
t2 = time.perf_counter()
print(s, t1 - t0, t2 - t1)
PY
  : > "$work/times"
  i=0
  while [ $i -lt "$rounds" ]; do
    for side in $( [ $((i % 2)) -eq 0 ] && echo "ostrel numpy" || echo "numpy ostrel"); do
      if [ "$side" = ostrel ]; then
        "$ostrel" "$work/cnorm.prg" | awk '/T1/ { a = $4 } /T2/ { b = $4 } END { print "ostrel", a, a + b }' >> "$work/times"
      else
        /usr/bin/python3 "$work/cnorm.py" | awk '{ print "numpy", $2, $2 + $3 }' >> "$work/times"
      fi
    done
    i=$((i + 1))
  done
  printf '== @cnorm over %s normal draws, own timers (load average: %s)\n' "$n" "$(cut -d' ' -f1-3 /proc/loadavg)"
  for side in ostrel numpy; do
    for column in 2 3; do
      label=$([ $column -eq 2 ] && echo "draws" || echo "draws and @cnorm with the sum")
      grep "^$side " "$work/times" | awk -v c=$column '{ print $c }' | sort -n | awk -v s="$side" -v l="$label" '
        { v[NR] = $1; line = line sprintf(" %.3f", $1) }
        END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "  %s, %s: median %.3f s (%s)\n", s, l, m, substr(line, 2) }'
    done
  done
done
