#!/bin/sh
# WFOPEN of a CSV of numbers (numpy savetxt, "%.10g", 10 columns) and the
# sum of a column beside data.table's fread, at 10^6 rows and, with a third
# argument "1e7", at 10^7 rows too (a file of 1.3 GB): first as whole
# processes in alternating rounds (paired_rounds.sh), then as each side's
# own timer tells it (tic / @toc around WFOPEN against R's system.time
# around fread), in alternating rounds with the order swapped every round.
# Both sides print the same sum. Pin it to two cores, one BLAS thread:
#   OPENBLAS_NUM_THREADS=1 taskset -c 6,7 sh bench/csv_read_process.sh build 9 [1e7]
set -eu
build=${1:-build}
rounds=${2:-5}
sizes="1000000"
[ "${3:-}" = 1e7 ] && sizes="1000000 10000000"
ostrel="$build/app/ostrel"
work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-csv-read-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
export OPENBLAS_NUM_THREADS=1

own() {  # label command-a command-b: each run prints its own seconds last
  : > "$work/own"
  i=0
  while [ $i -lt "$rounds" ]; do
    if [ $((i % 2)) -eq 0 ]; then
      a=$($2 | tail -n 1 | awk '{ print $NF }'); b=$($3 | tail -n 1 | awk '{ print $NF }')
    else
      b=$($3 | tail -n 1 | awk '{ print $NF }'); a=$($2 | tail -n 1 | awk '{ print $NF }')
    fi
    echo "$a $b" >> "$work/own"
    i=$((i + 1))
  done
  awk -v label="$1" '
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    { a[NR] = $1; b[NR] = $2; r[NR] = $1 / $2; printf "  round %d: ostrel %.3f s  fread %.3f s  ratio %.3f\n", NR, $1, $2, $1 / $2 }
    END {
      n = NR; lo = r[1]; hi = r[1]
      for (i = 2; i <= n; ++i) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
      ma = median(a, n); mb = median(b, n); mr = median(r, n)
      printf "  %s: ostrel median %.3f s, fread median %.3f s; ratio median %.3f (%.3f-%.3f, %d rounds)\n", label, ma, mb, mr, lo, hi, n
    }' "$work/own"
}

for rows in $sizes; do
  csv="$work/numbers$rows.csv"
  /usr/bin/python3 - "$csv" "$rows" <<'PY'
import sys
import numpy as np
rows = int(sys.argv[2])
rng = np.random.default_rng(2)
with open(sys.argv[1], "w") as f:
    f.write(",".join(f"v{k}" for k in range(10)) + "\n")
    for start in range(0, rows, 1000000):
        np.savetxt(f, rng.standard_normal((min(1000000, rows - start), 10)), delimiter=",", fmt="%.10g")
PY
  printf 'wfopen "%s"\nscalar s = @sum(v9)\nshow s\n' "$csv" > "$work/whole$rows.prg"
  printf 'suppressMessages(library(data.table)); d <- fread("%s"); cat(sum(d$v9), "\\n")\n' "$csv" > "$work/whole$rows.R"
  printf 'tic\nwfopen "%s"\nscalar t = @toc\nscalar s = @sum(v9)\nshow s\nshow t\n' "$csv" > "$work/own$rows.prg"
  printf 'suppressMessages(library(data.table)); t <- system.time(d <- fread("%s")); cat(sum(d$v9), "\\n", t[["elapsed"]], "\\n")\n' "$csv" > "$work/own$rows.R"
  printf '== CSV read, %s rows x 10 columns, whole processes (load average: %s)\n' "$rows" "$(cut -d' ' -f1-3 /proc/loadavg)"
  sh "$here/paired_rounds.sh" "$rounds" "$work" "ostrel" "$ostrel $work/whole$rows.prg" "fread" "Rscript $work/whole$rows.R"
  printf '== the same, own timers (load average: %s)\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
  own "$rows rows" "$ostrel $work/own$rows.prg" "Rscript $work/own$rows.R"
  rm -f "$csv"
done
