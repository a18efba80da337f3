#!/usr/bin/python3
"""Runs the benchmark of dataset_read_bench.cpp and its peer on the same file
in one run: a 10^6 x 10 frame of normal draws is written by pandas (to_stata,
version 118) into a temporary folder, pandas.read_stata of it is timed, then
the benchmark reads it through OSTREL_BENCH_DATA. Prints Ostrel ms and pandas
ms (medians).

Usage: dataset_read_peers.py BUILD_DIR [repetitions]"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
import pandas as pd

build = sys.argv[1]
reps = int(sys.argv[2]) if len(sys.argv) > 2 else 5
with tempfile.TemporaryDirectory() as folder:
    rng = np.random.default_rng(5)
    frame = pd.DataFrame(rng.standard_normal((1000000, 10)), columns=[f"x{k}" for k in range(10)])
    path = os.path.join(folder, "wide.dta")
    frame.to_stata(path, write_index=False, version=118)
    pd.read_stata(path)
    times = []
    for _ in range(reps):
        start = time.perf_counter()
        pd.read_stata(path)
        times.append((time.perf_counter() - start) * 1000)
    env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1")
    out = subprocess.run([os.path.join(build, "bench", "io_bench"),
                          "--benchmark_filter=^BM_ReadEveryCellOfDta(/|$)", "--benchmark_format=json",
                          f"--benchmark_repetitions={reps}"], env=env, check=True, capture_output=True, text=True)
    ours = [b["real_time"] for b in json.loads(out.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
    print("op\tOstrel ms\tpandas ms")
    print(f"read_stata 10^6 x 10\t{statistics.median(ours):.0f}\t{statistics.median(times):.0f}")
