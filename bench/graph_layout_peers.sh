#!/bin/sh
# One run of the graph layout benchmark beside R: pairs() of 30 columns of
# 10^4 observations with empty panels on png(type = "cairo") at 12 x 9
# inches and 300 dpi (R lays out the 30 x 30 grid and draws every panel's
# box), against laying out and drawing the frames of a 30 x 30 multiple
# graph of the same data on a picture of the same size. The save and
# reload of 1,000 graphs is reported on its own (R has no such store).
#   bench/graph_layout_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
taskset -c 1-7 "$build/bench/graph_bench" --benchmark_filter='^(BM_LayoutAndDrawGrid|BM_SaveAndReloadGraphs)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"
taskset -c 1-7 Rscript -e '
reps <- as.integer(commandArgs(TRUE)[1]); set.seed(20261216)
x <- matrix(cumsum(rnorm(1e4)), nrow = 1e4, ncol = 30)
times <- replicate(reps, system.time({
  png(commandArgs(TRUE)[2], width = 12 * 300, height = 9 * 300, res = 300, type = "cairo")
  pairs(x, panel = function(...) NULL)
  dev.off()})[["elapsed"]])
cat(sprintf("%.1f\n", 1000 * median(times)))' "$reps" "$out/r.png" >"$out/r.txt"
/usr/bin/python3 - "$out/ostrel.json" "$out/r.txt" <<'PY'
import json, sys
ours = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
r = float(open(sys.argv[2]).read())
grid = ours["BM_LayoutAndDrawGrid"]
print("%-34s %12s %12s %10s" % ("case", "ostrel ms", "R ms", "R/ostrel"))
print("%-34s %12.1f %12.1f %10.2f" % ("30 x 30 grid, frames at 300 dpi", grid, r, r / grid))
print("%-34s %12.1f %12s %10s" % ("save and reload 1,000 graphs", ours["BM_SaveAndReloadGraphs"], "-", "-"))
PY
rm -rf "$out"
