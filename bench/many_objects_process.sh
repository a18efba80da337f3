#!/bin/sh
# Pages of many small objects as fresh processes, from start to exit, in
# alternating rounds (paired_rounds.sh):
#  - a program loop making N series of 10 observations (N = 10^4, 10^5,
#    3x10^5) beside Python filling a dict with N numpy arrays: the time
#    should grow with N, so the 3x10^5 run should take about 3 times the
#    10^5 one;
#  - WFSAVE of 10^5 such series (the loop that makes them included) beside
#    R making a list of 10^5 vectors and saveRDS (uncompressed);
#  - WFOPEN of that file and the sum of one series beside readRDS and the
#    same sum.
# Usage: bench/many_objects_process.sh BUILD_DIR [rounds] [counts] [saved count]
set -eu
build=${1:-build}
rounds=${2:-5}
counts=${3:-"10000 100000 300000"}
saved=${4:-100000}
ostrel="$build/app/ostrel"
work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-many-objects-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)

make_loop() {  # count file: the loop making the series, and a sum to print
  printf 'wfcreate u 10\nfor !i = 1 to %s\n  series s{!i} = !i\nnext\nscalar last = @sum(s%s)\nshow last\n' "$1" "$1" > "$2"
}

for n in $counts; do
  make_loop "$n" "$work/make$n.prg"
  printf 'import numpy as np\nd = {}\nfor i in range(1, %s + 1):\n    d["s%%d" %% i] = np.full(10, float(i))\nprint(d["s%s"].sum())\n' \
    "$n" "$n" > "$work/make$n.py"
  printf '== %s series made in a loop (load average: %s)\n' "$n" "$(cut -d' ' -f1-3 /proc/loadavg)"
  sh "$here/paired_rounds.sh" "$rounds" "$work" "ostrel" "$ostrel $work/make$n.prg" \
    "python" "/usr/bin/python3 $work/make$n.py"
done

make_loop "$saved" "$work/save.prg"
printf 'wfsave "%s"\n' "$work/small.wf1" >> "$work/save.prg"
printf 'wfopen "%s"\nscalar last = @sum(s%s)\nshow last\n' "$work/small.wf1" "$saved" > "$work/open.prg"
cat > "$work/save.R" <<R
d <- vector("list", $saved)
for (i in 1:$saved) d[[i]] <- rep(as.double(i), 10)
names(d) <- paste0("s", 1:$saved)
saveRDS(d, "$work/small.rds", compress = FALSE)
cat(sum(d[[$saved]]), "\n")
R
printf 'd <- readRDS("%s")\ncat(sum(d[["s%s"]]), "\\n")\n' "$work/small.rds" "$saved" > "$work/open.R"
printf '== WFSAVE of %s series of 10 observations, the loop included (load average: %s)\n' "$saved" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
sh "$here/paired_rounds.sh" "$rounds" "$work" "ostrel" "$ostrel $work/save.prg" "R" "Rscript $work/save.R"
printf '== WFOPEN of that file and the sum of one series (load average: %s)\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
sh "$here/paired_rounds.sh" "$rounds" "$work" "ostrel" "$ostrel $work/open.prg" "R" "Rscript $work/open.R"
