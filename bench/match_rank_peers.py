#!/usr/bin/python3
"""Runs the benchmarks of match_rank_bench.cpp and pandas on the same data in
one run: the data of the peers' merge group (10^5 sparse identifiers, 10^6
source rows, 10^7 uniform values and the same floored to 1000 distinct values)
are written to a temporary folder, pandas is timed on them, then the benchmark
reads them through OSTREL_BENCH_DATA. Prints op, Ostrel ms, pandas ms
(medians).

Usage: match_rank_peers.py BUILD_DIR [repetitions]"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
import pandas as pd

from peer_timing import median_ms


def timed(fn, reps):
    return median_ms(fn, reps)


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    rng = np.random.default_rng(31337)
    ids = rng.permutation(np.arange(100_000, dtype=np.int64) * 7 + 1000)
    src_id = ids[rng.integers(0, 100_000, 1_000_000)]
    src_v = rng.standard_normal(1_000_000)
    v = np.random.default_rng(88172645463325252).random(10_000_000)
    with tempfile.TemporaryDirectory() as folder:
        ids.astype("<i8").tofile(os.path.join(folder, "ids.i64"))
        src_id.astype("<i8").tofile(os.path.join(folder, "src_id.i64"))
        src_v.astype("<f8").tofile(os.path.join(folder, "src_v.f64"))
        v.astype("<f8").tofile(os.path.join(folder, "rank.f64"))

        dst = pd.DataFrame({"id": ids})
        src = pd.DataFrame({"id": src_id, "v": src_v})

        def match_mean():
            g = src.groupby("id", sort=False)["v"].mean().rename("v_mean")
            return dst.merge(g, left_on="id", right_index=True, how="left")

        sv = pd.Series(v)
        st = pd.Series(np.floor(v * 1000.0))
        peers = {
            "BM_MatchMergeMean": timed(match_mean, reps),
            "BM_RankAverage": timed(lambda: sv.rank(), reps),
            "BM_RankAverageTies": timed(lambda: st.rank(), reps),
        }
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1")
        out = subprocess.run([os.path.join(build, "bench", "data_bench"),
                              "--benchmark_filter=^(BM_MatchMergeMean|BM_RankAverage|BM_RankAverageTies)(/|$)",
                              "--benchmark_format=json",
                              f"--benchmark_repetitions={reps}", "--benchmark_report_aggregates_only=true"],
                             env=env, check=True, capture_output=True, text=True).stdout
    ours = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            ours[b["run_name"]] = b["real_time"]
    print("op\tostrel_ms\tpandas_ms")
    for name, peer in peers.items():
        print(f"{name}\t{ours.get(name, float('nan')):.1f}\t{peer:.1f}")


if __name__ == "__main__":
    main()
