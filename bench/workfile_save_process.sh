#!/bin/sh
# Saving a page of 10^7 observations (or the count given) x 10 series until it is on the disk:
# ostrel's WFSAVE (temporary file, fsync, rename, folder synced), np.save
# followed by fsync, and gretl's store followed by an fsync of its file
# (gretl does not sync; `sync FILE` right after its process gives the time
# until its bytes are on the disk too). Each writes a file of a name not
# used before, and the disk is left to settle (sync, 3 s) before each save,
# so that no save pays for the writeback or the discard of an earlier one.
# Ostrel and gretl time their own save inside the program; numpy's is timed
# around np.save and fsync. Prints each save's seconds and then the median
# of each.
# Usage: taskset -c 6,7 sh bench/workfile_save_process.sh BUILD_DIR [rounds] [observations]
set -eu
build=${1:-build}
rounds=${2:-5}
n=${3:-10000000}
ostrel="$build/app/ostrel"
work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-save-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The data each tool saves, made once.
cat > "$work/write.prg" <<PRG
wfcreate u $n
rndseed 1
for !i = 1 to 10
  series x!i = nrnd
next
wfsave "$work/data.wf1"
PRG
"$ostrel" "$work/write.prg" > /dev/null
have_numpy=0; have_gretl=0
if /usr/bin/python3 -c 'import numpy' 2> /dev/null; then
  have_numpy=1
  /usr/bin/python3 -c "import numpy as np; np.save('$work/data.npy', np.random.default_rng(1).standard_normal(($n, 10)))"
fi
command -v gretlcli > /dev/null && have_gretl=1

settle() { rm -f "$work"/out*; sync; sleep 3; }
: > "$work/times"
for round in $(seq "$rounds"); do
  settle
  printf 'wfopen "%s/data.wf1"\ntic\nwfsave "%s/out%s.wf1"\nscalar t = @toc\nshow t\n' \
    "$work" "$work" "$round" > "$work/save.prg"
  "$ostrel" "$work/save.prg" | awk '/= / { print "ostrel", $NF }' >> "$work/times"
  if [ $have_numpy -eq 1 ]; then
    settle
    /usr/bin/python3 - "$work/data.npy" "$work/out$round.npy" <<'PY' >> "$work/times"
import os, sys, time
import numpy as np
a = np.load(sys.argv[1])
t = time.perf_counter()
with open(sys.argv[2], "wb") as f:
    np.save(f, a)
    f.flush()
    os.fsync(f.fileno())
print("numpy", "%.3f" % (time.perf_counter() - t))
PY
  fi
  if [ $have_gretl -eq 1 ]; then
    settle
    printf 'nulldata %s --preserve\nset seed 1\nloop i=1..10 --quiet\n  series x$i = normal()\nendloop\nset stopwatch\nstore "%s/out%s.gdtb"\nprintf "store %%.3f\\n", $stopwatch\n' \
      "$n" "$work" "$round" > "$work/save.inp"
    store=$(gretlcli -b "$work/save.inp" | awk '/^store / { print $2 }')
    start=$(date +%s.%N)
    sync "$work/out$round.gdtb"
    end=$(date +%s.%N)
    awk -v s="$store" -v a="$start" -v b="$end" 'BEGIN { printf "gretl %.3f\n", s + b - a }' >> "$work/times"
  fi
  printf 'round %d (load average %s):' "$round" "$(cut -d' ' -f1 /proc/loadavg)"
  grep -v '^$' "$work/times" | tail -n $((1 + have_numpy + have_gretl)) | tr '\n' ' '
  echo
done
for tool in ostrel numpy gretl; do
  awk -v tool="$tool" '$1 == tool { t[++n] = $2 } END {
    if (n == 0) exit
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (t[j] < t[i]) { x = t[i]; t[i] = t[j]; t[j] = x }
    m = (n % 2) ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2
    printf "%-7s median %.3f s  min %.3f s  (%d saves)\n", tool, m, t[1], n }' "$work/times"
done
