#!/usr/bin/python3
"""Runs the benchmarks of dataset_page_bench.cpp and their peers on the same
files in one run: a 10^6 x 10 frame of normal draws is written by pandas as
wide.csv (to_csv) and wide.dta (to_stata, version 118) into a temporary folder,
pandas.read_csv and pandas.read_stata of them are timed, then the benchmark
opens both as pages through OSTREL_BENCH_DATA. Prints Ostrel ms and pandas
ms (medians).

Usage: dataset_page_peers.py BUILD_DIR [repetitions]"""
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


def timed(read, path):
    read(path)
    times = []
    for _ in range(reps):
        start = time.perf_counter()
        read(path)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


with tempfile.TemporaryDirectory() as folder:
    rng = np.random.default_rng(5)
    frame = pd.DataFrame(rng.standard_normal((1000000, 10)), columns=[f"x{k}" for k in range(10)])
    csv = os.path.join(folder, "wide.csv")
    dta = os.path.join(folder, "wide.dta")
    frame.to_csv(csv, index=False)
    frame.to_stata(dta, write_index=False, version=118)
    peers = {"BM_OpenCsvAsPage": timed(pd.read_csv, csv), "BM_OpenDtaAsPage": timed(pd.read_stata, dta)}
    env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1")
    out = subprocess.run([os.path.join(build, "bench", "io_bench"),
                          "--benchmark_filter=^(BM_OpenCsvAsPage|BM_OpenDtaAsPage)(/|$)", "--benchmark_format=json",
                          f"--benchmark_repetitions={reps}"], env=env, check=True, capture_output=True, text=True)
    ours = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        if b.get("run_type") == "iteration":
            ours.setdefault(b["run_name"].split("/")[0], []).append(b["real_time"])
    print("op\tOstrel ms\tpandas ms")
    for name, label in (("BM_OpenCsvAsPage", "read_csv 10^6 x 10"), ("BM_OpenDtaAsPage", "read_stata 10^6 x 10")):
        print(f"{label}\t{statistics.median(ours[name]):.0f}\t{peers[name]:.0f}")
