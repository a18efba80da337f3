#!/usr/bin/python3
"""Runs the benchmark of model_solvers_bench.cpp and its peer in one run: the
1,000-equation model of the benchmark solved over 100 periods by a Python loop
of scipy.optimize.root(method="hybr") per period on the 50-equation block,
starting from the period before, with the recursive equations in numpy.
Prints per solver Ostrel's ms per 100-period solve, the peer's ms and their
ratio, and both values of Y0 at the last period.

Usage: model_solvers_peers.py BUILD_DIR [repetitions]"""
import json
import statistics
import subprocess
import sys
import time

import numpy as np
from scipy.optimize import root

B, R, T = 50, 475, 100
i = np.arange(B)
k = np.arange(R)


def solve_model():
    t = np.arange(T + 1)
    x = 1 + 0.1 * np.sin(t[:, None] + i[None, :])  # x[t, i]
    y_prev = np.ones(B)
    for s in range(1, T + 1):
        xs = x[s]
        r = 1.01 * xs[k % B] + 0.5 * xs[(k + 1) % B]
        const = xs + 0.1 * y_prev + 0.001 * r[(9 * i) % R]

        def f(y):
            return y - (const + 0.3 * np.log(1 + y[(i + 1) % B] ** 2) - 0.2 * y[(i + 7) % B] / (1 + y[(i + 3) % B] ** 2))

        sol = root(f, y_prev, method="hybr", options={"xtol": 1e-8})
        y = sol.x
        _s = y[k % B] ** 2 + 0.1 * r
        y_prev = y
    return y_prev[0]


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    out = subprocess.run([build + "/bench/estimation_bench",
                          "--benchmark_filter=^BM_SolveModel(/|$)", "--benchmark_repetitions=%d" % reps,
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True, env={"OPENBLAS_NUM_THREADS": "1"}).stdout
    ours = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            ours[int(b["run_name"].split("/")[1])] = (b["real_time"], b["y0_last"])
    solve_model()  # warm-up
    times = []
    for _ in range(reps):
        start = time.perf_counter()
        y0 = solve_model()
        times.append((time.perf_counter() - start) * 1e3)
    peer = statistics.median(times)
    print("%-14s %12s %12s %8s %20s %20s" % ("solver", "Ostrel ms", "scipy ms", "ratio", "Y0 Ostrel", "Y0 scipy"))
    for kind, name in enumerate(["Gauss-Seidel", "Newton", "Broyden"]):
        ms, y = ours.get(kind, (float("nan"), float("nan")))
        print("%-14s %12.2f %12.2f %8.2f %20.15f %20.15f" % (name, ms, peer, ms / peer, y, y0))


main()
