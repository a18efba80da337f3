#!/usr/bin/python3
"""Runs the benchmark of pool_stack_bench.cpp and its numpy peer in one run:
the pool of N = 1,000 cross-sections, T = 50 periods and K = 10 variables of
pool_stack_bench.cpp with its first variable expanded into one column per
cross-section, numpy forming X.T @ X of the explicitly expanded
50,000 x 1,009 matrix (stacked by cross-section, then by period). Prints
op, Ostrel ms, numpy ms (medians) and their ratio.

Usage: OPENBLAS_NUM_THREADS=1 pool_stack_peers.py BUILD_DIR [repetitions]"""
import json
import statistics
import subprocess
import sys
import time

import numpy as np

N, T, K = 1000, 50, 10


def expanded(layout):
    i = np.repeat(np.arange(N), T) if layout == 1 else np.tile(np.arange(N), T)
    t = np.tile(np.arange(T), N) if layout == 1 else np.repeat(np.arange(T), N)
    obs = (i * T + t).astype(float)
    x = [np.sin(0.001 * obs * (k + 1)) + 0.01 * k for k in range(K)]
    specific = np.zeros((N * T, N))
    specific[np.arange(N * T), i] = x[0]
    return np.column_stack([specific] + x[1:])


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    out = subprocess.run([build + "/bench/estimation_bench",
                          "--benchmark_filter=^StackedCrossProduct(/|$)", "--benchmark_format=json",
                          "--benchmark_repetitions=%d" % reps], check=True, capture_output=True, text=True).stdout
    ours = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            ours[b["run_name"]] = b["real_time"]
    for layout in (1, 2):
        X = expanded(layout)
        times = []
        for _ in range(reps):
            start = time.perf_counter()
            X.T @ X
            times.append((time.perf_counter() - start) * 1000)
        peer = statistics.median(times)
        mine = ours["StackedCrossProduct/%d" % layout]
        print("layout %d\t%.2f\t%.2f\t%.3f" % (layout, mine, peer, mine / peer))


if __name__ == "__main__":
    main()
