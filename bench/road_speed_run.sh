#!/bin/sh
# Every everyday-road benchmark beside its peers, one after the other in one
# run, so that all figures share the machine's state: the program loops,
# workfile save and open (in process and as a fresh process; the write
# again alternating with np.save; the save until it is on the disk beside
# np.save and gretl's store, each followed by an fsync), match merge,
# page SORT and the sort of doubles, least squares (the estimation and the
# whole job), the series formulas against the hand-written loop, the
# elementwise functions beside numpy and the WFOPEN of wide CSV files
# beside fread. Before each row the load average is printed, so that figures taken under load are
# seen as such. Writes everything to standard output; bench/ROAD_SPEED.md
# holds the figures of past runs.
#   bench/road_speed_run.sh <build dir with the benchmarks> [repetitions]
# The build needs the benchmarks of the program, io, data and estimation
# areas and ostrel (`make bench` builds every area; or build program_bench
# io_bench data_bench estimation_bench and ostrel).
build=$(cd "${1:?build directory}" && pwd)
reps=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
# The shared peers beside the project's root, or beside the folder of
# worktrees a checkout may sit in.
if [ -z "${BENCH_PEERS:-}" ]; then
    for folder in "$here/../../shared/bench-peers" "$here/../../../shared/bench-peers"; do
        if [ -d "$folder" ]; then BENCH_PEERS=$(cd "$folder" && pwd); break; fi
    done
fi
export BENCH_PEERS PEERS="${PEERS:-$BENCH_PEERS}"
# A row that fails says so and the run goes on with the next.
row() {
    printf '\n== %s  (load average: %s)\n' "$1" "$(cut -d' ' -f1-3 /proc/loadavg)"
}
run() {
    "$@" || echo "(failed: $*)"
}
row "program loops"
run sh "$here/program_loop_peers.sh" "$build" "$reps"
row "workfile save and open in process (MB/s of values)"
run sh "$here/workfile_io_run.sh" "$build" "$reps"
row "workfile write, no fsync, alternating with np.save (GB/s of values)"
run sh "$here/workfile_write_peers.sh" "$build" "$reps"
row "workfile save until on the disk, beside np.save+fsync and gretl's store+fsync"
run sh "$here/workfile_save_process.sh" "$build" "$reps"
row "workfile open as a fresh process"
run sh "$here/workfile_open_process.sh" "$build" "$reps"
row "match merge and ranks"
run /usr/bin/python3 "$here/match_rank_peers.py" "$build" "$reps"
row "page SORT and sort of doubles"
run /usr/bin/python3 "$here/sort_peers.py" "$build" "$reps"
row "least squares"
run sh "$here/equation_ls_peers.sh" "$build" "$reps"
row "the whole least-squares job"
run sh "$here/equation_ls_job.sh" "$build" "$reps"
row "series formulas"
run sh "$here/formula_peers.sh" "$build" "$reps"
row "elementwise functions over 10^7 values beside numpy"
run sh "$here/elementwise_process.sh" "$build" "$reps"
row "WFOPEN of wide CSV files beside fread"
run sh "$here/wide_csv_process.sh" "$build" "$reps"
row "end"
