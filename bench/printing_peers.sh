#!/bin/sh
# One run of the printing benchmark beside R's pdf device: milliseconds to
# print a line graph of a 10^5-point random walk on one PDF page (ostrel:
# the graph laid out and drawn on the "PDF file" printer's page, the file
# renamed into place; R: pdf() with plot(type = "l") and dev.off(), by
# system.time), and the pages per second of the 10^4 rows of a table
# printed on that printer (target: at least 50).
#   bench/printing_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-5}
out=$(mktemp -d)
OPENBLAS_NUM_THREADS=1 "$build/bench/output_bench" --benchmark_filter='^(BM_PrintLineGraph|BM_PrintTablePages)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"
Rscript -e '
reps <- as.integer(commandArgs(TRUE)[1]); out <- commandArgs(TRUE)[2]
set.seed(20261217); y <- cumsum(rnorm(1e5))
times <- replicate(reps, system.time({
  pdf(out, width = 8.5, height = 11)
  plot(y, type = "l")
  dev.off()})[["elapsed"]])
cat(sprintf("%.1f\n", 1000 * median(times)))' "$reps" "$out/r.pdf" >"$out/r.txt"
/usr/bin/python3 - "$out/ostrel.json" "$out/r.txt" <<'PY'
import json, sys
graph = pages = rate = None
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    if b["run_name"] == "BM_PrintLineGraph":
        graph = b["real_time"]
    elif b["run_name"] == "BM_PrintTablePages":
        pages, rate = b["pages"], b["pages_per_s"]
r = float(open(sys.argv[2]).read())
print("line graph of 10^5 points: ostrel %.1f ms, R pdf() %.1f ms, R/ostrel %.2f" % (graph, r, r / graph))
print("table of 10^4 rows: %d pages, %.0f pages per second (target 50)" % (pages, rate))
PY
rm -rf "$out"
