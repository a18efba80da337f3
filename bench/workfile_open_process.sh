#!/bin/sh
# Opening a stored dataset of 10^7 observations x 10 series as a fresh
# process, from start to exit: ostrel (WFOPEN of a workfile) beside R
# (readRDS of an uncompressed data frame), gretl (open of a .gdtb) and
# numpy (np.load of a .npy), each on data of the same size that it wrote
# itself. Prints the median and minimum wall seconds of the runs of each.
# Usage: bench/workfile_open_process.sh BUILD_DIR [runs] [observations]
set -eu
build=${1:-build}
runs=${2:-5}
n=${3:-10000000}
ostrel="$build/app/ostrel"
work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-open-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The datasets, written once.
cat > "$work/write.prg" <<PRG
wfcreate u $n
rndseed 1
for !i = 1 to 10
  series x!i = nrnd
next
wfsave "$work/data.wf1"
PRG
"$ostrel" "$work/write.prg" > /dev/null
printf 'wfopen "%s"\n' "$work/data.wf1" > "$work/open.prg"
have_r=0; have_gretl=0; have_numpy=0
if command -v Rscript > /dev/null; then
  have_r=1
  Rscript -e "set.seed(1); d <- as.data.frame(matrix(rnorm($n * 10), ncol = 10)); saveRDS(d, '$work/data.rds', compress = FALSE)"
fi
if command -v gretlcli > /dev/null; then
  have_gretl=1
  printf 'nulldata %s --preserve\nset seed 1\nloop i=1..10 --quiet\n  series x$i = normal()\nendloop\nstore "%s/data.gdtb"\n' \
    "$n" "$work" > "$work/write.inp"
  gretlcli -b "$work/write.inp" > /dev/null
  printf 'open "%s/data.gdtb" --quiet\n' "$work" > "$work/open.inp"
fi
if /usr/bin/python3 -c 'import numpy' 2> /dev/null; then
  have_numpy=1
  /usr/bin/python3 -c "import numpy as np; np.save('$work/data.npy', np.random.default_rng(1).standard_normal(($n, 10)))"
fi

# Wall seconds of each run of a command, then its median and minimum.
timed() {
  label=$1; shift
  "$@" > /dev/null 2>&1 || true
  i=0; : > "$work/times"
  while [ $i -lt "$runs" ]; do
    start=$(date +%s.%N)
    "$@" > /dev/null 2>&1
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }' >> "$work/times"
    i=$((i + 1))
  done
  sort -n "$work/times" | awk -v label="$label" '{t[NR] = $1} END {
    m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
    printf "%-8s median %.3f s  min %.3f s  (%d runs)\n", label, m, t[1], NR }'
}

timed ostrel "$ostrel" "$work/open.prg"
[ $have_r -eq 1 ] && timed R Rscript -e "invisible(readRDS('$work/data.rds'))"
[ $have_gretl -eq 1 ] && timed gretl gretlcli -b "$work/open.inp"
[ $have_numpy -eq 1 ] && timed numpy /usr/bin/python3 -c "import numpy as np; np.load('$work/data.npy')"
exit 0
