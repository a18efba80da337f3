#!/bin/sh
# One run of the panel unit-root benchmark: ostrel's UROOT(SUM) over 1000
# random walks of 50 observations (panel_unit_root_timing.prg) beside
# plm's purtest with LLC, IPS, Maddala-Wu and Hadri (panel_unit_root_peers.R)
# and gretl's levinlin (panel_unit_root_peers_gretl.inp), round by round so
# that they share the machine's noise. Prints every sample, then the median
# seconds of each and ostrel's time as a multiple of plm's summed tests.
#   bench/panel_unit_root_peers.sh <build dir> [rounds]
set -e
build=${1:?build directory}
rounds=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
i=0
while [ "$i" -lt "$rounds" ]; do
    (cd "$work" && OPENBLAS_NUM_THREADS=1 "$build/app/ostrel" "$here/panel_unit_root_timing.prg") |
        grep -E '^uroot_(sum|llc_lag1) ' >>"$work/samples"
    OPENBLAS_NUM_THREADS=1 Rscript "$here/panel_unit_root_peers.R" >>"$work/samples"
    if command -v gretlcli >/dev/null 2>&1; then
        (cd "$work" && OPENBLAS_NUM_THREADS=1 gretlcli -b "$here/panel_unit_root_peers_gretl.inp") |
            grep -E '^uroot_llc_lag1 ' >>"$work/samples"
    fi
    i=$((i + 1))
done
cat "$work/samples"
/usr/bin/python3 - "$work/samples" <<'PY'
import statistics, sys
times = {}
for line in open(sys.argv[1]):
    op, size, tool, seconds = line.split()
    times.setdefault((op, tool), []).append(float(seconds))
for (op, tool), values in sorted(times.items()):
    print("%-18s %-7s median %.4f s  min %.4f s" % (op, tool, statistics.median(values), min(values)))
ours, peer = times.get(("uroot_sum", "ostrel")), times.get(("uroot_sum", "plm"))
if ours and peer:
    print("uroot_sum ostrel / plm: %.3fx (target at most 1.0x)" % (statistics.median(ours) / statistics.median(peer)))
ours, peer = times.get(("uroot_llc_lag1", "ostrel")), times.get(("uroot_llc_lag1", "gretl"))
if ours and peer:
    print("uroot_llc_lag1 ostrel / gretl: %.3fx" % (statistics.median(ours) / statistics.median(peer)))
PY
