#!/bin/sh
# One run of the estimation-sample benchmark beside R's complete.cases over
# the same ten lag columns of 10^6 observations (1% missing), in seconds per
# call. The peer is the "missing" group of the shared bench peers
# (BENCH_PEERS, default ../shared/bench-peers beside the project's root).
#   bench/estimation_sample_peers.sh <build dir> [repetitions]
set -e
build=${1:?build directory}
reps=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
peers=${BENCH_PEERS:-$root/../shared/bench-peers}
out=$(mktemp -d)
"$build/bench/estimation_bench" --benchmark_filter='^BM_ExcludeMissingTenLags(/|$)' --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"
Rscript "$peers/peers_features.R" missing "$reps" >"$out/r.tsv" 2>"$out/r.err"
/usr/bin/python3 - "$out/ostrel.json" "$out/r.tsv" <<'PY'
import json, sys, statistics
ours = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"]
ostrel = ours[0]["real_time"] / 1e3 if ours else float("nan")  # milliseconds to seconds
r = [float(line.split()[-1]) for line in open(sys.argv[2]) if line.startswith("cc_mask\t")]
print("%-40s %12s" % ("estimation sample, 10^6 obs x 10 lags", "seconds"))
print("%-40s %12.6f" % ("ostrel sample::ExcludeMissing", ostrel))
print("%-40s %12.6f" % ("R complete.cases (median)", statistics.median(r) if r else float("nan")))
PY
rm -rf "$out"
