#!/bin/sh
# One run of the graph export benchmark beside gnuplot's epscairo, emf and
# pngcairo terminals and R's postscript() device: milliseconds to write a
# line graph of a 10^6-observation random walk on a 5 x 4 inch picture (PNG
# at 96 dpi) and the file's size in bytes (ostrel: the graph writers on a
# built graph; gnuplot: the whole run less a run that plots a plain
# function; R: plot(type = "l") under system.time).
#   bench/graph_export_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-3}
out=$(mktemp -d)
OPENBLAS_NUM_THREADS=1 taskset -c 1-7 "$build/bench/graph_bench" --benchmark_filter='^BM_SaveLineGraph(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"

Rscript -e '
set.seed(20261216); y <- cumsum(rnorm(1e6)); x <- seq_len(1e6)
con <- file(commandArgs(TRUE)[1], "wb"); writeBin(as.vector(rbind(x, y)), con); close(con)' "$out/walk.bin"

Rscript -e '
args <- commandArgs(TRUE); reps <- as.integer(args[2])
v <- readBin(args[1], "double", 2e6); y <- v[c(FALSE, TRUE)]
times <- replicate(reps, system.time({
  postscript(args[3], width = 5, height = 4, horizontal = FALSE, onefile = FALSE, paper = "special")
  plot(y, type = "l")
  dev.off()})[["elapsed"]])
cat(sprintf("R eps %.1f %d\n", 1000 * median(times), file.size(args[3])))
times <- replicate(reps, system.time({
  png(args[4], width = 480, height = 384, res = 96, type = "cairo")
  plot(y, type = "l")
  dev.off()})[["elapsed"]])
cat(sprintf("R png %.1f %d\n", 1000 * median(times), file.size(args[4])))' "$out/walk.bin" "$reps" "$out/r.eps" "$out/r.png" >>"$out/peers.txt"

for kind in eps emf png; do
  case $kind in
    eps) terminal="epscairo size 5in,4in" ;;
    emf) terminal="emf size 480,384" ;;
    png) terminal="pngcairo size 480,384" ;;
  esac
  for rep in $(seq "$reps"); do
    t0=$(date +%s.%N)
    gnuplot -e "set terminal $terminal; set output '$out/g.$kind'; unset key; plot '$out/walk.bin' binary format='%float64%float64' using 1:2 with lines"
    t1=$(date +%s.%N)
    gnuplot -e "set terminal $terminal; set output '$out/g0.$kind'; unset key; plot x with lines"
    t2=$(date +%s.%N)
    /usr/bin/python3 -c "print('gnuplot $kind %.1f %d' % (($t1 - $t0 - ($t2 - $t1)) * 1000, $(stat -c %s "$out/g.$kind")))" >>"$out/gnuplot_runs.txt"
  done
done

/usr/bin/python3 - "$out/ostrel.json" "$out/peers.txt" "$out/gnuplot_runs.txt" <<'PY'
import json, sys, statistics
names = {"0": "eps", "1": "emf", "2": "png"}
ours = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    ours[names[b["run_name"].split("/")[1]]] = (b["real_time"], b["bytes"])
r = {}
for line in open(sys.argv[2]):
    _, kind, ms, size = line.split()
    r[kind] = (float(ms), int(size))
g = {}
for line in open(sys.argv[3]):
    _, kind, ms, size = line.split()
    g.setdefault(kind, []).append((float(ms), int(size)))
print("%5s %10s %12s %10s %12s %12s %12s" % ("kind", "ostrel ms", "ostrel bytes", "R ms", "R bytes", "gnuplot ms", "gnuplot bytes"))
for kind in ("eps", "emf", "png"):
    o = ours[kind]
    rr = r.get(kind, (float("nan"), 0))
    gg = (statistics.median(t for t, _ in g[kind]), g[kind][-1][1])
    print("%5s %10.1f %12d %10.1f %12d %12.1f %12d" % (kind, o[0], o[1], rr[0], rr[1], gg[0], gg[1]))
PY
rm -rf "$out"
