#!/usr/bin/python3
"""Runs the benchmarks of table_clipboard_bench.cpp and their peer on the same
data in one run: 10 columns of 10^5 uniform values are written to a temporary
folder; pandas writes them with to_csv(sep="\\t") into memory (as a clipboard
takes text), then the benchmark reads the same columns through
OSTREL_BENCH_DATA and copies the block of its group spreadsheet: the text item
alone, and the Rich Text and text items together. Prints Ostrel ms, pandas ms
and their ratio (medians); the targets are 1.5 for the text item and 4 for
both.

Usage: table_clipboard_peers.py BUILD_DIR [repetitions]"""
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
K = 10


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    rng = np.random.default_rng(11)
    columns = {f"c{j}": rng.random(N) for j in range(K)}
    frame = pd.DataFrame(columns)
    with tempfile.TemporaryDirectory() as folder:
        for j in range(K):
            columns[f"c{j}"].astype("<f8").tofile(os.path.join(folder, f"c{j}.f64"))
        times = []
        for _ in range(reps):
            start = time.perf_counter()
            text = frame.to_csv(sep="\t", index=False, header=False)
            times.append((time.perf_counter() - start) * 1000)
        pandas_ms = statistics.median(times)
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1", TMPDIR=folder)
        out = subprocess.run([os.path.join(build, "bench", "output_bench"),
                              "--benchmark_filter=^(BM_CopyTextItem|BM_CopyRtfAndTextItems)(/|$)",
                              "--benchmark_format=json"],
                             env=env, check=True, capture_output=True, text=True).stdout
    results = {}
    for item in json.loads(out)["benchmarks"]:
        if item.get("run_type") == "iteration":
            results.setdefault(item["name"], []).append(item["real_time"])
    print("op\tostrel_ms\tpandas_ms\tratio")
    for name, values in results.items():
        ours = statistics.median(values)
        print(f"{name}\t{ours:.1f}\t{pandas_ms:.1f}\t{ours / pandas_ms:.2f}")
    print(f"# pandas text: {len(text)} bytes")


if __name__ == "__main__":
    main()
