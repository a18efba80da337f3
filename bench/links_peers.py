#!/usr/bin/python3
"""Runs the benchmarks of links_bench.cpp and their peers on the same data in
one run: 10^6 source rows (an identifier among 10^5 and a uniform value), 10^6
destination identifiers and 10^6 codes among 1,000 are written to a temporary
folder; pandas' merge of the destination identifiers with groupby(id).mean() of
the source (after one source value changes) and Series.map of the codes with a
dict of 1,000 labels are timed on them, then the benchmark reads them
through OSTREL_BENCH_DATA. Prints op, Ostrel ms, pandas ms (medians).

Usage: links_peers.py BUILD_DIR [repetitions]"""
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
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    rng = np.random.default_rng(20261217)
    rows, ids, entries = 1_000_000, 100_000, 1000
    src_id = rng.integers(0, ids, rows).astype("<f8")
    src_v = rng.random(rows)
    dst_id = rng.integers(0, ids, rows).astype("<f8")
    codes = rng.integers(0, entries, rows).astype("<f8")
    source = pd.DataFrame({"id": src_id, "v": src_v})
    destination = pd.DataFrame({"id": dst_id})
    labels = {float(code): f"label {code}" for code in range(entries)}
    series = pd.Series(codes)
    changed = [0]

    def merge():
        at = changed[0]
        source.iat[at, 1] += 1.0
        changed[0] = (at + 7919) % rows
        means = source.groupby("id")["v"].mean()
        return destination.merge(means, left_on="id", right_index=True, how="left")

    def lookups():
        return series.map(labels)

    pandas_ms = {"BM_LinkMatchMergeMeanAfterOneChange": timed(merge, reps), "BM_ValueMapLookups": timed(lookups, reps)}
    with tempfile.TemporaryDirectory() as folder:
        for name, values in (("src_id", src_id), ("src_v", src_v), ("dst_id", dst_id), ("codes", codes)):
            values.astype("<f8").tofile(os.path.join(folder, name + ".f64"))
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1")
        out = subprocess.run([os.path.join(build, "bench", "data_bench"),
                              "--benchmark_filter=^(BM_LinkMatchMergeMeanAfterOneChange|BM_ValueMapLookups)(/|$)",
                              "--benchmark_format=json",
                              f"--benchmark_repetitions={reps}", "--benchmark_report_aggregates_only=true"],
                             env=env, check=True, capture_output=True, text=True).stdout
    ours = {}
    for item in json.loads(out)["benchmarks"]:
        if item.get("aggregate_name") == "median":
            ours[item["run_name"].split("/")[0]] = item["real_time"]
    print("op\tostrel_ms\tpandas_ms")
    for name, peer in pandas_ms.items():
        print(f"{name}\t{ours.get(name, float('nan')):.1f}\t{peer:.1f}")


if __name__ == "__main__":
    main()
