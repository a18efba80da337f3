#!/bin/sh
# One run of the moving-window benchmark beside pandas rolling: ns per
# observation of @MOVAV, @MOVSTDEV and @MOVMAX against rolling mean, std and
# max, windows 12 and 1200, 10^7 observations.
#   bench/window_peers.sh <build dir> [repetitions]
# The peer is the "window" group of the shared bench peers
# (BENCH_PEERS, default ../shared/bench-peers beside the project's root).
set -e
build=${1:?build directory}
reps=${2:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
peers=${BENCH_PEERS:-$root/../shared/bench-peers}
out=$(mktemp -d)
OPENBLAS_NUM_THREADS=1 "$build/bench/ui_bench" --benchmark_filter='^(Window|ExpressionWindow)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"
OPENBLAS_NUM_THREADS=1 /usr/bin/python3 "$peers/peers_features.py" window "$reps" >"$out/pandas.tsv"
/usr/bin/python3 - "$out/ostrel.json" "$out/pandas.tsv" <<'PY'
import json, sys, statistics
names = ["@MOVAV", "@MOVSTDEV", "@MOVMAX"]
peer_ops = ["roll_mean", "roll_std", "roll_max"]
ours = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median" or not b["run_name"].startswith("Window/"):
        continue
    _, f, w = b["run_name"].split("/")[:3]
    ours[(int(f), int(w))] = b["ns_per_obs"] * 1e9
peer = {}
for line in open(sys.argv[2]):
    f = line.split()
    if len(f) >= 4 and f[0] in peer_ops:
        n, w = f[1].split("w")
        peer.setdefault((f[0], int(w)), []).append(float(f[-1]) / float(n) * 1e9)
print("%-12s %6s %12s %12s %8s" % ("function", "window", "ostrel ns", "pandas ns", "ratio"))
for i, name in enumerate(names):
    for w in (12, 1200):
        o = ours.get((i, w))
        p = statistics.median(peer.get((peer_ops[i], w), [float("nan")]))
        print("%-12s %6d %12.2f %12.2f %8.2f" % (name, w, o, p, o / p))
PY
rm -rf "$out"
