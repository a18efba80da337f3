#!/bin/sh
# One run of the graph types benchmark beside R's cairo png device:
# milliseconds to draw and write as a 5 x 4 inch PNG at 96 dpi a scatter of
# 10^6 normal points (R: plot(x, y, pch = ".")), 1,000 bars (barplot) and
# box plots of 10^6 values in 100 groups of 10^4 (boxplot, statistics
# included), R's times by system.time.
#   bench/graph_types_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
OPENBLAS_NUM_THREADS=1 "$build/bench/graph_bench" \
    --benchmark_filter='^(BM_Scatter|BM_ThousandBars|BM_BoxPlotsOfHundredGroups)(/|$)' --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"
Rscript -e '
reps <- as.integer(commandArgs(TRUE)[1]); f <- commandArgs(TRUE)[2]
set.seed(1); x <- rnorm(1e6); y <- rnorm(1e6); v <- 10 + rnorm(1000); g <- rep(1:100, each = 1e4)
time <- function(draw) median(replicate(reps, system.time({
  png(f, width = 480, height = 384, res = 96, type = "cairo"); draw(); dev.off()})[["elapsed"]])) * 1000
cat(sprintf("BM_Scatter %.1f\n", time(function() plot(x, y, pch = "."))))
cat(sprintf("BM_ThousandBars %.1f\n", time(function() barplot(v))))
cat(sprintf("BM_BoxPlotsOfHundredGroups %.1f\n", time(function() boxplot(split(x, g), range = 1.5))))
' "$reps" "$out/r.png" >"$out/r.txt"
/usr/bin/python3 - "$out/ostrel.json" "$out/r.txt" <<'PY'
import json, sys
ours = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
print("%-28s %12s %12s %10s" % ("graph", "ostrel ms", "R ms", "R/ostrel"))
for line in open(sys.argv[2]):
    name, ms = line.split()
    print("%-28s %12.1f %12.1f %10.2f" % (name, ours[name], float(ms), float(ms) / ours[name]))
PY
rm -rf "$out"
