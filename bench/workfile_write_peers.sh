#!/bin/sh
# The workfile write without fsync (10^7 obs x 10 series) beside np.save of
# the same 10^7 x 10 doubles, alternating in one run: each round runs the
# write benchmark (one untimed write, then the given repetitions) and then
# np.save (one untimed save, then as many), and prints the best and median
# of each in GB/s (10^9 bytes) of the 8 x 10^8 value bytes, with the load
# average. Pin it to two cores for steadier figures:
#   taskset -c 6,7 sh bench/workfile_write_peers.sh BUILD_DIR [rounds] [repetitions]
set -eu
build=$(cd "${1:?build directory}" && pwd)
rounds=${2:-3}
reps=${3:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-write-peers.XXXXXX")
trap 'rm -rf "$work"' EXIT
summary() {  # seconds, one a line -> "best X GB/s, median Y GB/s"
    sort -n | awk '{ t[NR] = $1 } END { printf "best %.2f GB/s, median %.2f GB/s", 8e8 / t[1] / 1e9, 8e8 / t[int((NR + 1) / 2)] / 1e9 }'
}
for round in $(seq "$rounds"); do
    printf 'round %d (load average: %s)\n' "$round" "$(cut -d' ' -f1-3 /proc/loadavg)"
    printf '  ostrel write  '
    TMPDIR=$work "$build/bench/io_bench" --benchmark_filter='^BM_WorkfileWritePlain(/|$)' \
        --benchmark_repetitions="$reps" --benchmark_format=csv 2> /dev/null |
        awk -F, '$1 ~ /WorkfileWritePlain/ && $1 !~ /_(mean|median|stddev|cv)"?$/ { print $3 / 1000 }' | summary
    echo
    printf '  np.save       '
    /usr/bin/python3 - "$work/peer.npy" "$reps" <<'PY' | summary
import sys, time
import numpy as np
path, reps = sys.argv[1], int(sys.argv[2])
a = np.random.default_rng(99).standard_normal((10_000_000, 10))
np.save(path, a)
for _ in range(reps):
    t = time.perf_counter()
    np.save(path, a)
    print(time.perf_counter() - t)
PY
    echo
    rm -f "$work"/*
done
