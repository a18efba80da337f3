#!/bin/sh
# Times two commands as whole processes in alternating rounds, the order
# swapped every round so that neither side always runs on a warmer machine:
# every run's wall seconds, then each side's median and minimum and the
# median and spread of the per-round ratios A/B. One warm-up run of each
# first. Used by the process benchmarks beside their peers.
# Usage: paired_rounds.sh ROUNDS WORK_DIR LABEL_A 'COMMAND A' LABEL_B 'COMMAND B'
set -eu
rounds=$1 work=$2 label_a=$3 command_a=$4 label_b=$5 command_b=$6
wall() {
  start=$(date +%s.%N)
  $1 > /dev/null 2>&1 || echo "(exit $? from: $1)" >&2
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}
wall "$command_a" > /dev/null
wall "$command_b" > /dev/null
: > "$work/pairs"
i=0
while [ $i -lt "$rounds" ]; do
  if [ $((i % 2)) -eq 0 ]; then
    a=$(wall "$command_a"); b=$(wall "$command_b")
  else
    b=$(wall "$command_b"); a=$(wall "$command_a")
  fi
  echo "$a $b" >> "$work/pairs"
  i=$((i + 1))
done
awk -v la="$label_a" -v lb="$label_b" '
  function median(v, n,   i, j, t) {
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  { a[NR] = $1; b[NR] = $2; r[NR] = $1 / $2; printf "  round %d: %s %.3f s  %s %.3f s  ratio %.3f\n", NR, la, $1, lb, $2, $1 / $2 }
  END {
    n = NR
    lo = r[1]; hi = r[1]; for (i = 2; i <= n; ++i) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
    ma = median(a, n); mb = median(b, n); mr = median(r, n)
    mina = a[1]; minb = b[1]; for (i = 2; i <= n; ++i) { if (a[i] < mina) mina = a[i]; if (b[i] < minb) minb = b[i] }
    printf "  %s median %.3f s min %.3f s; %s median %.3f s min %.3f s; ratio median %.3f (%.3f-%.3f, %d rounds)\n",
      la, ma, mina, lb, mb, minb, mr, lo, hi, n
  }' "$work/pairs"
