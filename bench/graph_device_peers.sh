#!/bin/sh
# One run of the polyline benchmark of the graph device beside R's cairo png
# device (plot type "l") and gnuplot's pngcairo terminal: milliseconds to
# draw a 10^6-point random walk, solid and dashed, on a 6 x 4 inch picture
# at 96 and 300 dpi and write the PNG. The peers read their points from a
# binary file made beforehand; only the drawing and writing are timed (R by
# system.time, gnuplot as the whole run less a run that plots a plain
# function).
#   bench/graph_device_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
taskset -c 1-7 "$build/bench/graph_bench" --benchmark_filter='^BM_Polyline(/|$)' --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"

Rscript -e '
set.seed(20261216); y <- cumsum(rnorm(1e6)); x <- seq_len(1e6)
con <- file(commandArgs(TRUE)[1], "wb"); writeBin(as.vector(rbind(x, y)), con); close(con)' "$out/walk.bin"

for dpi in 96 300; do
  for lty in 1 2; do
    # R: the median of the repetitions' elapsed times.
    Rscript -e '
args <- commandArgs(TRUE); dpi <- as.integer(args[2]); lty <- as.integer(args[3]); reps <- as.integer(args[4])
v <- readBin(args[1], "double", 2e6); x <- v[c(TRUE, FALSE)]; y <- v[c(FALSE, TRUE)]
times <- replicate(reps, system.time({
  png(args[5], width = 6 * dpi, height = 4 * dpi, res = dpi, type = "cairo")
  par(mar = c(0, 0, 0, 0)); plot(x, y, type = "l", lty = lty, axes = FALSE, ann = FALSE, lwd = 0.75)
  dev.off()})[["elapsed"]])
cat(sprintf("R %d %d %.1f\n", dpi, lty, 1000 * median(times)))' "$out/walk.bin" $dpi $lty $reps "$out/r.png" >>"$out/peers.txt"
    # gnuplot: whole runs, less one that sets up the same picture and plots
    # a function of a hundred samples.
    for rep in $(seq "$reps"); do
      t0=$(date +%s.%N)
      gnuplot -e "set terminal pngcairo size $((6*dpi)),$((4*dpi)); set output '$out/g.png'; unset border; unset tics; unset key; set margins 0,0,0,0; plot '$out/walk.bin' binary format='%float64%float64' using 1:2 with lines dt $lty lw 0.75"
      t1=$(date +%s.%N)
      gnuplot -e "set terminal pngcairo size $((6*dpi)),$((4*dpi)); set output '$out/g0.png'; unset border; unset tics; unset key; set margins 0,0,0,0; plot x with lines"
      t2=$(date +%s.%N)
      python3 -c "print('gnuplot $dpi $lty %.1f' % (($t1 - $t0 - ($t2 - $t1)) * 1000))" >>"$out/gnuplot_runs.txt"
    done
  done
done

/usr/bin/python3 - "$out/ostrel.json" "$out/peers.txt" "$out/gnuplot_runs.txt" <<'PY'
import json, sys, statistics
ours = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    _, dpi, pattern = b["run_name"].split("/")[:3]
    ours[(int(dpi), 1 if pattern == "0" else 2)] = b["real_time"]
r = {}
for line in open(sys.argv[2]):
    _, dpi, lty, ms = line.split()
    r[(int(dpi), int(lty))] = float(ms)
g = {}
for line in open(sys.argv[3]):
    _, dpi, lty, ms = line.split()
    g.setdefault((int(dpi), int(lty)), []).append(float(ms))
print("%-8s %6s %12s %12s %12s %10s" % ("line", "dpi", "ostrel ms", "R ms", "gnuplot ms", "R/ostrel"))
for dpi in (96, 300):
    for lty in (1, 2):
        o, rr, gg = ours[(dpi, lty)], r[(dpi, lty)], statistics.median(g[(dpi, lty)])
        print("%-8s %6d %12.1f %12.1f %12.1f %10.2f" % ("solid" if lty == 1 else "dashed", dpi, o, rr, gg, rr / o))
PY
rm -rf "$out"
