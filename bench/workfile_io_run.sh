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
"$build/bench/workfile_io_bench"
/usr/bin/python3 "$peers/peers_features.py" io "$reps"
