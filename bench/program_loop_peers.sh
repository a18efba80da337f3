#!/bin/sh
# One run of the program loop benchmark beside its peers: million statements
# per second of a 10^6-pass loop of three scalar statements, plain (its root
# as ^0.5, and as @sqrt as the peers write it) and with the target named
# through a string, in ostrel, R and gretl (each peer only
# when it is installed); and ostrel's plain loop inside a subroutine, and
# the three statements as a subroutine called 3.3 x 10^5 times.
#   bench/program_loop_peers.sh <build dir> [repetitions]
# The peers are the "loop" group of the shared bench peers
# (BENCH_PEERS, default ../shared/bench-peers beside the project's root).
set -e
build=${1:?build directory}
reps=${2:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
peers=${BENCH_PEERS:-$root/../shared/bench-peers}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/bench/program_bench" \
    --benchmark_filter='^(BM_PlainLoop|BM_SqrtLoop|BM_SubstitutionLoop|BM_SubroutineLoop|BM_CallLoop)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/ostrel.json"
: >"$out/peers.tsv"
if command -v Rscript >/dev/null; then Rscript "$peers/peers_features.R" loop "$reps" >>"$out/peers.tsv"; fi
if command -v gretlcli >/dev/null; then sh "$peers/peers_features_gretl.sh" loop "$reps" >>"$out/peers.tsv"; fi
/usr/bin/python3 - "$out/ostrel.json" "$out/peers.tsv" <<'PY'
import json, sys, statistics
ours = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    # One repetition gives no aggregates: its own run stands.
    if b.get("aggregate_name") == "median" or (b.get("run_type") == "iteration" and b["run_name"] not in ours):
        # Wall-clock time, as the peers measure (the counter divides by CPU
        # time): 3 x 10^6 statements per run, 10^6 in the calls row.
        seconds = b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        ours[b["run_name"]] = (1.0 if b["run_name"] == "BM_CallLoop" else 3.0) / seconds
peer = {}
for line in open(sys.argv[2]):
    f = line.split("\t")
    if len(f) >= 4 and f[0].startswith("loop_"):
        passes, statements = (int(x) for x in f[1].split("x"))
        peer.setdefault((f[0], f[2]), []).append(passes * statements / float(f[3]) / 1e6)
# The subroutine row stands beside the peers' plain loop (R's runs inside a
# function); the calls row has no peer.
# The peers' loop takes its root with sqrt: the sqrt row is the like for
# like; the plain row's root is ^0.5.
rows = [("plain", "BM_PlainLoop", "loop_scalar"), ("sqrt", "BM_SqrtLoop", "loop_scalar"), ("substitution", "BM_SubstitutionLoop", "loop_scalar_subst"),
        ("subroutine", "BM_SubroutineLoop", "loop_scalar"), ("calls", "BM_CallLoop", None)]
print("%-14s %10s %10s %10s   (million statements/s, wall clock, median)" % ("loop", "ostrel", "R", "gretl"))
for name, mine, op in rows:
    cells = [ours.get(mine, float("nan"))]
    for who in ("R", "gretl"):
        v = peer.get((op, who))
        cells.append(statistics.median(v) if v else float("nan"))
    print("%-14s %10.2f %10.2f %10.2f" % (name, *cells))
PY
