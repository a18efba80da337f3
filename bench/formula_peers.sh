#!/bin/sh
# One run of the formula benchmark beside its numpy peer: ns per observation
# of the interpreters, generated code, the hand-written loops (the formula
# as it stands, and the same recursion as the per-observation rows) and numpy,
# formula by formula, and the translation time of a 30-term formula; the
# medians of the repetitions, then their minimums. The repetitions of our
# benchmarks are interleaved at random, so that a change of the machine's
# load falls on all of them alike.
#   bench/formula_peers.sh <build dir> [repetitions]
# The peer is the "formula" group of the shared bench peers
# (BENCH_PEERS, default ../shared/bench-peers beside the project's root).
set -e
build=${1:?build directory}
reps=${2:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
peers=${BENCH_PEERS:-$root/../shared/bench-peers}
out=$(mktemp -d)
OPENBLAS_NUM_THREADS=1 "$build/bench/program_bench" \
    --benchmark_filter='^(Interpreter|ObservationInterpreter|NativeRange|NativeObservation|ListObservation|NativeRangeEntry|NativeRangeEntrySSE2|NativeRangeEntryScalar|NativeMainEntry|Translation|HandLoop|HandLoopRecursive)(/|$)' \
    --benchmark_repetitions="$reps" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$out/ostrel.json"
OPENBLAS_NUM_THREADS=1 /usr/bin/python3 "$peers/peers_features.py" formula "$reps" >"$out/numpy.tsv"
/usr/bin/python3 - "$out/ostrel.json" "$out/numpy.tsv" <<'PY'
import json, sys, statistics
names = ["log(x)+0.5*x(-1)", "(x-y)^2/abs(z)", "10-term polynomial", "@recode(x>y,x,z)"]
peer_ops = ["f_log_lag", "f_sqdiff_abs", "f_horner10", "f_where"]
ours = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    stat = b.get("aggregate_name")
    if stat not in ("median", "min"):
        continue
    kind, arg = b["run_name"].split("/")[:2]
    # The translation has no formula argument: its counter is per formula.
    ours[(stat, kind, int(arg) if arg.isdigit() else 0)] = b["ns_per_obs"] * 1e9
peer = {}
for line in open(sys.argv[2]):
    f = line.split()
    if len(f) >= 4 and f[0] in peer_ops:
        peer.setdefault(f[0], []).append(float(f[-1]) / float(f[1]) * 1e9)
nan = float("nan")
kinds = ("Interpreter", "ObservationInterpreter", "NativeRange", "NativeObservation", "ListObservation",
         "NativeRangeEntry", "NativeRangeEntrySSE2", "NativeRangeEntryScalar", "NativeMainEntry", "HandLoop", "HandLoopRecursive")
# Two hand loops: "hand loop" the formula as it stands (no recursion; g++
# vectorises some), "hand rec" the recursion the "native obs" column
# evaluates, "+ 0*R(-1)" kept, each observation waiting on the one before.
# "list obs" is that recursion through an equation list (an estimation's
# road), without the assignment's compile and its copy kept against a break.
for stat, pick in (("median", statistics.median), ("min", min)):
    print("%s of the repetitions" % stat)
    print("%-22s %12s %12s %12s %12s %12s %12s %12s %12s %12s %12s %12s %10s" % ("formula", "interpreter",
          "per-obs int", "native", "native obs", "list obs", "range entry", "range sse2", "range 1", "main entry", "hand loop", "hand rec",
          "numpy"))
    for i, name in enumerate(names):
        row = [ours.get((stat, kind, i), nan) for kind in kinds]
        p = pick(peer[peer_ops[i]]) if peer_ops[i] in peer else nan
        print("%-22s" % name + "".join(" %9.2f ns" % v for v in row) + " %9.2f ns" % p)
    print("translation of a 30-term formula: %.1f us" % (ours.get((stat, "Translation", 0), nan) / 1000))
    # The targets: the recursion's entry 10x (polynomial) and 3x faster than
    # the per-observation interpreter and within 1.5x of the hand loop; the
    # range entry (alone and on the assignment road) within 1.25x of it.
    # The recursion's entry is given against both hand loops: the formula as
    # it stands ("native obs/hand") and the same recursion ("obs/hand rec").
    print("%-22s %14s %14s %14s %14s %14s %14s" % ("ratios", "per-obs/native", "native obs/hand", "obs/hand rec",
                                                   "list/hand rec", "range entry/hand", "native/hand"))
    for i, name in enumerate(names):
        get = lambda kind: ours.get((stat, kind, i), nan)
        print("%-22s %14.2f %14.2f %14.2f %14.2f %14.2f %14.2f" % (name,
              get("ObservationInterpreter") / get("NativeObservation"), get("NativeObservation") / get("HandLoop"),
              get("NativeObservation") / get("HandLoopRecursive"), get("ListObservation") / get("HandLoopRecursive"),
              get("NativeRangeEntry") / get("HandLoop"), get("NativeRange") / get("HandLoop")))
PY
rm -rf "$out"
