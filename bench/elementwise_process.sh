#!/bin/sh
# Elementwise functions over a series of 10^7 normal draws as a fresh
# process, from start to exit: ostrel (`series b = sin(0.7071*a)` and the
# other elementary functions that formulas take through the vector forms)
# beside numpy doing the same draws and the same function. Rounds alternate
# the two sides, each round in the other order, and print every run's wall
# seconds; the summary gives each side's median and minimum and the median
# of the per-round ratios.
# Both sides print the sum of b, so that the work cannot be skipped.
# Usage: bench/elementwise_process.sh BUILD_DIR [rounds] [observations] [functions]
set -eu
build=${1:-build}
rounds=${2:-5}
n=${3:-10000000}
functions=${4:-"sin cos tan asin acos atan log10 log exp"}
ostrel="$build/app/ostrel"
work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-elementwise-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)

for f in $functions; do
  # The inverse functions take arguments inside their domain.
  case $f in
    asin|acos) arg="0.3*a/(1+@abs(a))"; np_arg="0.3*a/(1+np.abs(a))" ;;
    log10|log) arg="@abs(a)+0.5"; np_arg="np.abs(a)+0.5" ;;
    *) arg="0.7071*a"; np_arg="0.7071*a" ;;
  esac
  case $f in sin|cos|exp) call=$f ;; *) call="@$f" ;; esac
  cat > "$work/$f.prg" <<PRG
wfcreate u $n
rndseed 1
series a = nrnd
series b = $call($arg)
scalar s = @sum(b)
show s
PRG
  printf 'import numpy as np\na = np.random.default_rng(1).standard_normal(%s)\nb = np.%s(%s)\nprint(b.sum())\n' \
    "$n" "$(echo "$f" | sed 's/^a\(sin\|cos\|tan\)$/arc\1/')" "$np_arg" > "$work/$f.py"
  printf '== %s over %s values (load average: %s)\n' "$f" "$n" "$(cut -d' ' -f1-3 /proc/loadavg)"
  sh "$here/paired_rounds.sh" "$rounds" "$work" "ostrel" "$ostrel $work/$f.prg" "numpy" "/usr/bin/python3 $work/$f.py"
done
