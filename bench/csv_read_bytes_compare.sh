#!/bin/sh
# Writes CSV files of 2 x 10^5 to 10^6 rows (numbers; numbers with NA, the
# NA text and empty cells; texts and quotes; a column of numbers with a
# text far down it; dates; lines of other lengths and empty lines), opens
# each with two builds of ostrel, saves the pages and compares the
# workfiles byte for byte but for their time stamps
# (workfile_bytes_compare.sh).
#   bench/csv_read_bytes_compare.sh OSTREL_BEFORE OSTREL_AFTER
set -eu
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-csv-bytes.XXXXXX")
trap 'rm -rf "$data"' EXIT
/usr/bin/python3 - "$data" <<'PY'
import sys
import numpy as np
out = sys.argv[1]
rng = np.random.default_rng(5)
x = rng.standard_normal((1000000, 10))
np.savetxt(out + "/numbers.csv", x, delimiter=",", fmt="%.10g", header=",".join(f"v{k}" for k in range(10)), comments="")
n = 200000
with open(out + "/gaps.csv", "w") as f:
    f.write("a,b,c\n")
    for i in range(n):
        a = "NA" if i % 97 == 0 else "%.17g" % x[i, 0]
        b = "" if i % 1013 == 5 else "%.6f" % x[i, 1]
        c = "" if i % 3 == 0 else "%d" % i
        f.write(f"{a},{b},{c}\n")
with open(out + "/texts.csv", "w") as f:
    f.write("id,name,note\n")
    for i in range(n):
        note = f'"a, ""quoted"" {i}"' if i % 5 == 0 else f"plain{i % 17}"
        f.write(f"{i},name{i % 101},{note}\n")
with open(out + "/mixed.csv", "w") as f:
    f.write("x,y\n")
    for i in range(n):
        y = "late" if i == n - 7 else "%.12g" % x[i, 2]
        f.write("%.12g,%s\n" % (x[i, 3], y))
with open(out + "/dated.csv", "w") as f:
    f.write("date,v\n")
    for i in range(n):
        f.write("%04d-%02d-%02d,%.10g\n" % (1900 + i // 372, i // 31 % 12 + 1, i % 28 + 1, x[i, 4]))
with open(out + "/ragged.csv", "w") as f:
    f.write("p,q,r\n")
    for i in range(n):
        f.write("%d,%d\n" % (i, -i) if i % 1000 == 1 else "\n" if i % 5000 == 7 else "%d,%d,%d\n" % (i, -i, 2 * i))
PY
sh "$here/workfile_bytes_compare.sh" "$1" "$2" "$here/csv_read_bytes.prg" "$data"
