#!/bin/sh
# Rows of the speed table as fresh processes, from start to exit, in
# alternating rounds (paired_rounds.sh), each beside the fastest peer a
# user would reach for:
#  - @cnorm over 10^7 normal draws (the draws included on both sides)
#    beside scipy's ndtr;
#  - WFOPEN of a CSV of 10^6 rows x 10 columns and the sum of a column
#    beside data.table's fread;
#  - a program loop of 10^6 passes of three scalar statements calling @sqrt
#    beside the same loop in Python (math.sqrt);
# then the peak memory (the largest resident size, /usr/bin/time) of a page
# of 10^7 observations, empty and with two series, and of WFOPEN of a
# workfile of 10^7 x 10, beside numpy holding the same arrays.
# Usage: bench/scalar_rows_process.sh BUILD_DIR [rounds]
set -eu
build=${1:-build}
rounds=${2:-5}
ostrel="$build/app/ostrel"
work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-scalar-rows-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
py=/usr/bin/python3
export OPENBLAS_NUM_THREADS=1

cat > "$work/cnorm.prg" <<'PRG'
wfcreate u 10000000
rndseed 1
series a = nrnd
series b = @cnorm(a)
scalar s = @sum(b)
show s
PRG
cat > "$work/cnorm.py" <<'PY'
import numpy as np
from scipy.special import ndtr
a = np.random.default_rng(1).standard_normal(10000000)
print(ndtr(a).sum())
PY
printf '== @cnorm over 10^7 normal draws (load average: %s)\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
sh "$here/paired_rounds.sh" "$rounds" "$work" "ostrel" "$ostrel $work/cnorm.prg" "ndtr" "$py $work/cnorm.py"

"$py" - "$work/big.csv" <<'PY'
import sys
import numpy as np
x = np.random.default_rng(2).standard_normal((1000000, 10))
np.savetxt(sys.argv[1], x, delimiter=",", fmt="%.10g", header=",".join(f"v{k}" for k in range(10)), comments="")
PY
printf 'wfopen "%s"\nscalar s = @sum(v9)\nshow s\n' "$work/big.csv" > "$work/csv.prg"
printf 'suppressMessages(library(data.table)); d <- fread("%s"); cat(sum(d$v9), "\\n")\n' "$work/big.csv" > "$work/csv.R"
printf '== CSV read, 10^6 rows x 10 columns (load average: %s)\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
sh "$here/paired_rounds.sh" "$rounds" "$work" "ostrel" "$ostrel $work/csv.prg" "fread" "Rscript $work/csv.R"

printf 'wfcreate u 1\n!s = 0\n!acc = 0\nfor !i = 1 to 1000000\n  !s = !s + !i * 0.5\n  !t = @sqrt(!s) / !i\n  !acc = !acc + !t\nnext\nscalar acc = !acc\nshow acc\n' \
  > "$work/loop.prg"
printf 'import math\ns = 0.0\nacc = 0.0\nfor i in range(1, 1000001):\n    s = s + i * 0.5\n    t = math.sqrt(s) / i\n    acc = acc + t\nprint(acc)\n' \
  > "$work/loop.py"
printf '== a loop of 10^6 passes calling @sqrt (load average: %s)\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
sh "$here/paired_rounds.sh" "$rounds" "$work" "ostrel" "$ostrel $work/loop.prg" "python" "$py $work/loop.py"

peak() {  # label command...: the peak resident size in MB
  label=$1
  shift
  /usr/bin/time -f "%M" -o "$work/peak" "$@" > /dev/null 2>&1 || true
  printf '  %s: %s MB\n' "$label" "$(awk '{ printf "%.0f", $1 / 1024 }' "$work/peak")"
}
printf 'wfcreate u 10000000\n' > "$work/empty.prg"
printf 'wfcreate u 10000000\nseries a = 1\nseries b = 2\nscalar s = @sum(b)\nshow s\n' > "$work/two.prg"
printf 'import numpy as np\na = np.full(10000000, 1.0)\nb = np.full(10000000, 2.0)\nprint(b.sum())\n' > "$work/two.py"
printf 'wfcreate u 10000000\nrndseed 3\nfor !k = 0 to 9\n  series v{!k} = nrnd\nnext\nwfsave "%s"\n' "$work/wide.wf1" > "$work/save.prg"
"$ostrel" "$work/save.prg" > /dev/null
printf 'wfopen "%s"\nscalar s = @sum(v9)\nshow s\n' "$work/wide.wf1" > "$work/open.prg"
"$py" -c "import numpy as np; np.save('$work/wide.npy', np.random.default_rng(3).standard_normal((10, 10000000)))"
printf 'import numpy as np\nx = np.load("%s")\nprint(x[9].sum())\n' "$work/wide.npy" > "$work/open.py"
printf '== peak memory (load average: %s)\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
peak "ostrel, an empty page of 10^7" "$ostrel" "$work/empty.prg"
peak "ostrel, two series on it" "$ostrel" "$work/two.prg"
peak "numpy, two arrays of 10^7" "$py" "$work/two.py"
peak "ostrel, WFOPEN of 10^7 x 10" "$ostrel" "$work/open.prg"
peak "numpy, np.load of 10^7 x 10" "$py" "$work/open.py"
