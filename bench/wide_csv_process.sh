#!/bin/sh
# Opening a CSV file of a header and two rows, 30,000 / 100,000 / 300,000
# columns wide, as a fresh process from start to exit: ostrel (WFOPEN of
# the file, then the sum of its last column) beside R's data.table::fread
# (the same sum), in alternating rounds whose order is swapped every round
# (paired_rounds.sh). The time of a line of fields grows with its width
# alone: 10 times the columns should cost about 10 times the time.
# Usage: bench/wide_csv_process.sh BUILD_DIR [rounds] [widths]
set -eu
build=${1:-build}
rounds=${2:-5}
widths=${3:-"30000 100000 300000"}
ostrel="$build/app/ostrel"
work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-wide-csv-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
have_fread=0
Rscript -e 'library(data.table)' > /dev/null 2>&1 && have_fread=1

for width in $widths; do
  /usr/bin/python3 - "$work/wide$width.csv" "$width" <<'PY'
import sys
path, width = sys.argv[1], int(sys.argv[2])
with open(path, "w") as f:
    f.write(",".join(f"v{k}" for k in range(width)) + "\n")
    for row in range(2):
        f.write(",".join(str((k * 7 + row) % 1000 / 10) for k in range(width)) + "\n")
PY
  printf 'wfopen "%s"\nscalar last = @sum(v%s)\nshow last\n' "$work/wide$width.csv" $((width - 1)) > "$work/wide$width.prg"
  printf 'suppressMessages(library(data.table)); d <- fread("%s"); cat(sum(d[[ncol(d)]]), "\\n")\n' \
    "$work/wide$width.csv" > "$work/wide$width.R"
  # The same reads timed by each side's own timer (tic/@toc, system.time).
  printf 'tic\nwfopen "%s"\nscalar took = @toc\nscalar last = @sum(v%s)\nshow last\nshow took\n' \
    "$work/wide$width.csv" $((width - 1)) > "$work/timed$width.prg"
  printf 'suppressMessages(library(data.table)); t <- system.time(d <- fread("%s")); cat(sum(d[[ncol(d)]]), "\\n"); cat("took", t[["elapsed"]], "\\n")\n' \
    "$work/wide$width.csv" > "$work/timed$width.R"
  printf '== WFOPEN of a CSV of %s columns, header + 2 rows (load average: %s)\n' "$width" \
    "$(cut -d' ' -f1-3 /proc/loadavg)"
  if [ $have_fread -eq 1 ]; then
    sh "$here/paired_rounds.sh" "$rounds" "$work" "ostrel" "$ostrel $work/wide$width.prg" \
      "fread" "Rscript $work/wide$width.R"
    : > "$work/own"
    i=0
    while [ $i -lt "$rounds" ]; do
      a=$("$ostrel" "$work/timed$width.prg" | awk '/TOOK/ { print $NF }')
      b=$(Rscript "$work/timed$width.R" | awk '/took/ { print $NF }')
      echo "$a $b" >> "$work/own"
      i=$((i + 1))
    done
    awk '{ a[NR] = $1; b[NR] = $2; r[NR] = $1 / $2 }
      function median(v, n,   i, j, t) {
        for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      }
      END { printf "  own timers: ostrel @toc median %.3f s, fread system.time median %.3f s, ratio median %.3f (%d rounds)\n",
        median(a, NR), median(b, NR), median(r, NR), NR }' "$work/own"
  else
    echo "  (no data.table for R: fread left out)"
    sh "$here/paired_rounds.sh" "$rounds" "$work" "ostrel" "$ostrel $work/wide$width.prg" \
      "ostrel" "$ostrel $work/wide$width.prg"
  fi
done
