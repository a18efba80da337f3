#!/bin/sh
# One run of the table export benchmark and its pandas peer, one after the
# other on the same machine: Ostrel's CSV, HTML and RTF rates (bytes_per_second)
# and pandas' to_csv rate of the same cells, both in MB/s.
# Usage: bench/table_export_run.sh BUILD_DIR [repetitions]
set -eu
build=${1:-build}
reps=${2:-3}
"$build/bench/output_bench" --benchmark_filter='^(BM_ExportCsv|BM_ExportHtml|BM_ExportRtf)(/|$)' \
    --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true
/usr/bin/python3 "$(dirname "$0")/table_export_peers.py" "$reps"
