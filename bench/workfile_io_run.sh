#!/bin/sh
# One run of the workfile save/open benchmark and, right after it on the same
# machine, the peers' plain write/read of the same 8 x 10^8 bytes and
# numpy.save/numpy.load of a 10^7 x 10 array (all in MB/s of value bytes).
# Usage: bench/workfile_io_run.sh BUILD_DIR [repetitions]
set -eu
build=${1:-build}
reps=${2:-2}
root=$(cd "$(dirname "$0")/.." && pwd)
peers=${PEERS:-$root/../shared/bench-peers}
work=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-io-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
TMPDIR=$work "$build/bench/io_bench" \
    --benchmark_filter='^(BM_WorkfileSavePlain|BM_WorkfileWritePlain|BM_WorkfileOpenPlain|BM_WorkfileWriteCompressedRandom|BM_WorkfileWriteCompressedDecimal|BM_WorkfileOpenCompressedDecimal)(/|$)'
# The peers' seconds as MB/s of the same 8 x 10^8 bytes (the CSV rows: of
# 8 x 10^6), one line per repetition.
W2_TMP=$work /usr/bin/python3 "$peers/peers_features.py" io "$reps" 2> /dev/null |
    awk -F'\t' '{ printf "%-14s %-7s %8.0f MB/s\n", $1, $3, $2 / $4 / 1e6 }'
