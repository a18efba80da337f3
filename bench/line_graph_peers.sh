#!/bin/sh
# One run of the line graph benchmark beside R's cairo png device and
# gnuplot's pngcairo terminal: milliseconds to draw a line graph of a
# 10^6-observation random walk with its axes, ticks and labels on a 5 x 4
# inch picture at 96 and 300 dpi and write the PNG (ostrel: LINE(N=...) from
# the page, layout, axes, line and PNG; R: plot(type = "l") with its axes,
# by system.time; gnuplot: the whole run less a run that plots a plain
# function), then the graph pane's first-frame time and cancel latency at
# 10^7 points.
#   bench/line_graph_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
OPENBLAS_NUM_THREADS=1 taskset -c 1-7 "$build/bench/graph_bench" \
    --benchmark_filter='^(BM_LineCommandToPng|BM_PaneFirstFrameAndCancel)(/|$)' --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"

Rscript -e '
set.seed(20261216); y <- cumsum(rnorm(1e6)); x <- seq_len(1e6)
con <- file(commandArgs(TRUE)[1], "wb"); writeBin(as.vector(rbind(x, y)), con); close(con)' "$out/walk.bin"

for dpi in 96 300; do
  Rscript -e '
args <- commandArgs(TRUE); dpi <- as.integer(args[2]); reps <- as.integer(args[3])
v <- readBin(args[1], "double", 2e6); y <- v[c(FALSE, TRUE)]
times <- replicate(reps, system.time({
  png(args[4], width = 5 * dpi, height = 4 * dpi, res = dpi, type = "cairo")
  plot(y, type = "l")
  dev.off()})[["elapsed"]])
cat(sprintf("R %d %.1f\n", dpi, 1000 * median(times)))' "$out/walk.bin" $dpi $reps "$out/r.png" >>"$out/peers.txt"
  for rep in $(seq "$reps"); do
    t0=$(date +%s.%N)
    gnuplot -e "set terminal pngcairo size $((5*dpi)),$((4*dpi)); set output '$out/g.png'; unset key; plot '$out/walk.bin' binary format='%float64%float64' using 1:2 with lines"
    t1=$(date +%s.%N)
    gnuplot -e "set terminal pngcairo size $((5*dpi)),$((4*dpi)); set output '$out/g0.png'; unset key; plot x with lines"
    t2=$(date +%s.%N)
    /usr/bin/python3 -c "print('gnuplot $dpi %.1f' % (($t1 - $t0 - ($t2 - $t1)) * 1000))" >>"$out/gnuplot_runs.txt"
  done
done

/usr/bin/python3 - "$out/ostrel.json" "$out/peers.txt" "$out/gnuplot_runs.txt" <<'PY'
import json, sys, statistics
ours, pane = {}, {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"]
    if name.startswith("BM_LineCommandToPng/"):
        ours[int(name.split("/")[1])] = b["real_time"]
    elif name.startswith("BM_PaneFirstFrameAndCancel"):
        pane = {"first frame ms": b["first_frame_ms"], "cancel ms": b["cancel_ms"]}
r = {}
for line in open(sys.argv[2]):
    _, dpi, ms = line.split()
    r[int(dpi)] = float(ms)
g = {}
for line in open(sys.argv[3]):
    _, dpi, ms = line.split()
    g.setdefault(int(dpi), []).append(float(ms))
print("%6s %12s %12s %12s %10s" % ("dpi", "ostrel ms", "R ms", "gnuplot ms", "R/ostrel"))
for dpi in (96, 300):
    o, rr, gg = ours[dpi], r[dpi], statistics.median(g[dpi])
    print("%6d %12.1f %12.1f %12.1f %10.2f" % (dpi, o, rr, gg, rr / o))
for key, value in pane.items():
    print("pane at 10^7 points, %s: %.1f" % (key, value))
PY
rm -rf "$out"
