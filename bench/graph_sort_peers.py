#!/usr/bin/python3
"""Runs the benchmark of graph_sort_bench.cpp and its peer on the same data in
one run: 10 series of 10^5 whole numbers 0 to 999 are written to a temporary
folder; pandas builds the quarterly labels of the observations
(period_range("1000Q1", periods=n, freq="Q").astype(str)) and sorts the
frame with them by s2 descending, then s5 and s8 ascending
(sort_values(["s2", "s5", "s8"], ascending=[False, True, True],
kind="stable")), then the benchmark reads the same files through
OSTREL_BENCH_DATA. Prints Ostrel ms, pandas ms and their ratio (medians).

Usage: graph_sort_peers.py BUILD_DIR [repetitions]"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
import pandas as pd

N = 100000


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    rng = np.random.default_rng(7)
    with tempfile.TemporaryDirectory() as folder:
        columns = {}
        for k in range(10):
            values = rng.integers(0, 1000, N).astype("<f8")
            values.tofile(os.path.join(folder, "s%d.f64" % k))
            columns["s%d" % k] = values
        frame = pd.DataFrame(columns)

        def peer():
            labels = pd.period_range("1000Q1", periods=N, freq="Q").astype(str)
            indexed = frame.set_axis(labels)
            return indexed.sort_values(["s2", "s5", "s8"], ascending=[False, True, True], kind="stable")

        peer()
        times = []
        for _ in range(reps):
            start = time.perf_counter()
            peer()
            times.append((time.perf_counter() - start) * 1000)
        env = dict(os.environ, OSTREL_BENCH_DATA=folder)
        out = subprocess.run([os.path.join(build, "bench", "graph_bench"),
                              "--benchmark_filter=^BM_GraphSortThreeKeys(/|$)", "--benchmark_format=json",
                              "--benchmark_repetitions=%d" % reps],
                             env=env, check=True, capture_output=True, text=True).stdout
        runs = [b for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"]
        ours = runs[0]["real_time"]
        theirs = statistics.median(times)
        print("op\tOstrel ms\tpandas ms\tratio")
        print("BM_GraphSortThreeKeys\t%.1f\t%.1f\t%.2f" % (ours, theirs, ours / theirs))


if __name__ == "__main__":
    main()
