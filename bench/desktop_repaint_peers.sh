#!/bin/sh
# One run of the desktop repaint benchmark beside R's cairo png device:
# milliseconds per repaint of a 640 x 480 window of a 10^6-point line graph
# (ostrel: the graph device alone, the graph pane's model without Qt, and the
# Qt graph window; the table window of 10^7 rows), and R's
# png(type = "cairo") of the same plot (plot(type = "l") of a 10^6-point
# random walk with its axes), 10 plots per repetition (R takes the better
# part of a second for one), by system.time.
#   bench/desktop_repaint_peers.sh <build dir> [repetitions]
# Large blocks stay in glibc's heap (its mmap threshold raised) for every
# side, so that no side is timed on first touches of fresh pages: on this
# machine a fresh 1.2 MB image costs more in page faults than drawing it.
set -e
build=${1:?build directory}
reps=${2:-3}
export GLIBC_TUNABLES=glibc.malloc.mmap_threshold=67108864:glibc.malloc.trim_threshold=268435456
export OPENBLAS_NUM_THREADS=1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen taskset -c 2 "$build/bench/desktop_bench" \
    --benchmark_filter='^(BM_GraphDeviceAlone|BM_GraphPaneModelAlone|BM_GraphWindowRepaint|BM_TableWindowRepaint)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '^BM_.*_median' |
    awk '{printf "ostrel %s %s ms\n", $1, $2}'
taskset -c 2 Rscript -e '
set.seed(20261217); y <- cumsum(rnorm(1e6)); reps <- as.integer(commandArgs(TRUE)[1])
path <- tempfile(fileext = ".png")
times <- replicate(reps, system.time(for (i in 1:10) {
  png(path, width = 640, height = 480, type = "cairo"); plot(y, type = "l"); dev.off()
})[["elapsed"]])
cat(sprintf("R png(type=\"cairo\") %.1f ms\n", 100 * median(times)))' "$reps"
