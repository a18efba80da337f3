#!/bin/sh
# One run of the least-squares benchmark beside its peers at 10^6 x 10 and
# 10^5 x 100: R's lm.fit and lm (and sandwich's HC1 and Newey-West), and
# gretl's ols when gretlcli is installed. Prints milliseconds per estimation
# (median). bench/equation_ls_job.sh times the whole job as one process.
#   bench/equation_ls_peers.sh <build dir> [repetitions]
# The peers are the "ls" group of the shared bench peers
# (BENCH_PEERS, default ../shared/bench-peers beside the project's root).
set -e
build=${1:?build directory}
reps=${2:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
peers=${BENCH_PEERS:-$root/../shared/bench-peers}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
OPENBLAS_NUM_THREADS=1 "$build/bench/estimation_bench" \
    --benchmark_filter='^(BM_EquationLs|BM_EquationLsWhite|BM_EquationLsNeweyWest|BM_EquationLsWide|BM_LinearFitCore)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"
OPENBLAS_NUM_THREADS=1 Rscript "$peers/peers_features.R" ls "$reps" >"$out/r.tsv"
if command -v gretlcli >/dev/null 2>&1; then
    OPENBLAS_NUM_THREADS=1 sh "$peers/peers_features_gretl.sh" ls "$reps" >"$out/gretl.tsv"
else
    : >"$out/gretl.tsv"
fi
/usr/bin/python3 - "$out/ostrel.json" "$out/r.tsv" "$out/gretl.tsv" <<'PY'
import json, sys, statistics
rows = []
runs = json.load(open(sys.argv[1]))["benchmarks"]
# One repetition gives no aggregates: then the runs themselves.
aggregated = any(b.get("run_type") == "aggregate" for b in runs)
for b in runs:
    if b.get("aggregate_name") == "median" or (not aggregated and b.get("run_type") == "iteration"):
        rows.append(("ostrel " + b["run_name"].replace("BM_", ""), b["real_time"]))
for path, who in ((sys.argv[2], "R"), (sys.argv[3], "gretl")):
    times = {}
    for line in open(path):
        f = line.rstrip("\n").split("\t")
        if len(f) == 4 and f[1] in ("1000000x10", "100000x100"):
            times.setdefault((f[0], f[1]), []).append(float(f[3]) * 1e3)
    for (op, size), ts in sorted(times.items()):
        rows.append(("%s %s %s" % (who, op, size), statistics.median(ts)))
print("%-32s %10s" % ("10^6 x 10 unless named", "ms"))
for name, ms in rows:
    print("%-32s %10.1f" % (name, ms))
PY
