#!/usr/bin/python3
"""Runs the benchmark of group_sheet_bench.cpp and its peer on the same data in
one run: 20 columns of 10^6 values (the first 1,000 distinct integers, the
others uniform) are written to a temporary folder; pandas sorts them with
sort_values(["c0", "c1"], ascending=[False, True], kind="stable") and
writes the result with to_csv, then the benchmark reads the same columns
through OSTREL_BENCH_DATA and sorts and writes its group spreadsheet view.
Prints Ostrel ms, pandas ms and their ratio (medians).

Usage: group_sheet_peers.py BUILD_DIR [repetitions]"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
import pandas as pd

N = 1000000
K = 20


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    rng = np.random.default_rng(7)
    columns = {}
    for j in range(K):
        u = rng.random(N)
        columns[f"c{j}"] = np.floor(u * 1000) if j == 0 else u
    frame = pd.DataFrame(columns)
    with tempfile.TemporaryDirectory() as folder:
        for j in range(K):
            columns[f"c{j}"].astype("<f8").tofile(os.path.join(folder, f"c{j}.f64"))
        target = os.path.join(folder, "peer.csv")
        times = []
        for _ in range(reps):
            start = time.perf_counter()
            frame.sort_values(["c0", "c1"], ascending=[False, True], kind="stable").to_csv(target)
            times.append((time.perf_counter() - start) * 1000)
        pandas_ms = statistics.median(times)
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1", TMPDIR=folder)
        out = subprocess.run([os.path.join(build, "bench", "ui_bench"),
                              "--benchmark_filter=^BM_GroupSheetSortAndCsv(/|$)", "--benchmark_format=json"],
                             env=env, check=True, capture_output=True, text=True).stdout
    ours = [item["real_time"] for item in json.loads(out)["benchmarks"] if item.get("run_type") == "iteration"]
    ostrel_ms = statistics.median(ours)
    print("op\tostrel_ms\tpandas_ms\tratio")
    print(f"BM_GroupSheetSortAndCsv\t{ostrel_ms:.1f}\t{pandas_ms:.1f}\t{ostrel_ms / pandas_ms:.2f}")


if __name__ == "__main__":
    main()
