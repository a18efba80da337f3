#!/usr/bin/python3
"""Runs the benchmarks of hypothesis_tests_bench.cpp and their peers on the
same data in one run: 5,000 and 500 normal draws for the BDS test (m = 6,
epsilon 1.0) and 10^6 observations in 100 groups of unequal means and variances
are written to a temporary folder; statsmodels' bds (once at n = 5,000; at
n = 500 once plus 1,000 times on resampled data, as a bootstrap does) and scipy's
f_oneway, bartlett with levene(center="mean") and levene(center="median"), and
kruskal with median_test are timed on them, then the benchmark reads them
through OSTREL_BENCH_DATA. Prints op, Ostrel ms, peer ms (medians).

Usage: hypothesis_tests_peers.py BUILD_DIR [repetitions]"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy import stats
from statsmodels.tsa.stattools import bds

from peer_timing import median_ms


def timed(fn, reps):
    return median_ms(fn, reps)


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    rng = np.random.default_rng(20261216)
    x5000 = rng.standard_normal(5000)
    x500 = rng.standard_normal(500)
    n = 1_000_000
    g = rng.integers(0, 100, n).astype("<f8")
    y = g / 50 + (1 + g / 100) * rng.standard_normal(n)
    with tempfile.TemporaryDirectory() as folder:
        for name, data in (("bds5000", x5000), ("bds500", x500), ("g", g), ("y", y)):
            data.astype("<f8").tofile(os.path.join(folder, name + ".f64"))
        def cells():
            # The grouping is part of the work, as the classification is
            # in Ostrel's timing.
            order = np.argsort(g, kind="stable")
            return np.split(y[order], np.searchsorted(g[order], np.arange(1, 100)))

        def bootstrap():
            bds(x500, max_dim=6, epsilon=1.0)
            draws = np.random.default_rng(1)
            for _ in range(1000):
                bds(x500[draws.integers(0, 500, 500)], max_dim=6, epsilon=1.0)

        def variances():
            groups = cells()
            return (stats.bartlett(*groups), stats.levene(*groups, center="mean"),
                    stats.levene(*groups, center="median"))

        def medians():
            groups = cells()
            return stats.kruskal(*groups), stats.median_test(*groups)

        peers = {
            "BM_BDS5000": timed(lambda: bds(x5000, max_dim=6, epsilon=1.0), reps),
            "BM_BDS500Bootstrap": timed(bootstrap, 1),
            "BM_EqualMeans": timed(lambda: stats.f_oneway(*cells()), reps),
            "BM_EqualVariances": timed(variances, reps),
            "BM_EqualMedians": timed(medians, reps),
        }
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1")
        out = subprocess.run([os.path.join(build, "bench", "stats_bench"),
                              "--benchmark_filter=^(BM_BDS5000|BM_BDS500Bootstrap|BM_EqualMeans|BM_EqualVariances|BM_EqualMedians)(/|$)",
                              "--benchmark_format=json",
                              f"--benchmark_repetitions={reps}", "--benchmark_report_aggregates_only=true"],
                             env=env, check=True, capture_output=True, text=True).stdout
    ours = {}
    for item in json.loads(out)["benchmarks"]:
        if item.get("aggregate_name") == "median":
            ours[item["run_name"].split("/")[0]] = item["real_time"]
    print("op\tostrel_ms\tpeer_ms")
    for name, peer in peers.items():
        print(f"{name}\t{ours.get(name, float('nan')):.1f}\t{peer:.1f}")


if __name__ == "__main__":
    main()
