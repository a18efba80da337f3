#!/usr/bin/python3
"""Runs the benchmarks of tabulation_bench.cpp and pandas on the same data in
one run: 10^7 observations of a row factor of 100 values, a column factor of 50
and a uniform series are written to a temporary folder, pandas is timed on them
(crosstab with margins and the chi-square test of scipy on its table;
groupby of the two factors with the mean and the variance, and the same over
each factor and the whole for the margins), then the benchmark reads them
through OSTREL_BENCH_DATA. Prints op, Ostrel ms, pandas ms (medians).

Usage: tabulation_peers.py BUILD_DIR [repetitions]"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
import pandas as pd
from scipy.stats import chi2_contingency

from peer_timing import median_ms


def timed(fn, reps):
    return median_ms(fn, reps)


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    rng = np.random.default_rng(20261216)
    n = 10_000_000
    a = rng.integers(0, 100, n).astype("<f8")
    b = rng.integers(0, 50, n).astype("<f8")
    x = rng.random(n)
    with tempfile.TemporaryDirectory() as folder:
        a.tofile(os.path.join(folder, "a.f64"))
        b.tofile(os.path.join(folder, "b.f64"))
        x.astype("<f8").tofile(os.path.join(folder, "x.f64"))
        frame = pd.DataFrame({"a": a, "b": b, "x": x})

        def crosstab():
            table = pd.crosstab(frame["a"], frame["b"], margins=True)
            return chi2_contingency(table.iloc[:-1, :-1].to_numpy(), correction=False)

        def statistics_by_cell():
            cells = frame.groupby(["a", "b"])["x"].agg(["mean", "var"])
            rows = frame.groupby("a")["x"].agg(["mean", "var"])
            columns = frame.groupby("b")["x"].agg(["mean", "var"])
            return cells, rows, columns, frame["x"].mean(), frame["x"].var()

        peers = {
            "BM_CrossTabulation": timed(crosstab, reps),
            "BM_StatisticsByCell": timed(statistics_by_cell, reps),
        }
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1")
        out = subprocess.run([os.path.join(build, "bench", "stats_bench"),
                              "--benchmark_filter=^(BM_CrossTabulation|BM_StatisticsByCell)(/|$)",
                              "--benchmark_format=json",
                              f"--benchmark_repetitions={reps}", "--benchmark_report_aggregates_only=true"],
                             env=env, check=True, capture_output=True, text=True).stdout
    ours = {}
    for item in json.loads(out)["benchmarks"]:
        if item.get("aggregate_name") == "median":
            ours[item["run_name"].split("/")[0]] = item["real_time"]
    print("op\tostrel_ms\tpandas_ms")
    for name, peer in peers.items():
        print(f"{name}\t{ours.get(name, float('nan')):.1f}\t{peer:.1f}")


if __name__ == "__main__":
    main()
