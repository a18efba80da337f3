#!/usr/bin/python3
"""Runs the benchmark of page_struct_bench.cpp and pandas on the same data in
one run: a shuffled unbalanced annual panel of 10^4 firms over the years
1901-2000, each firm-year kept with probability 0.9, is written to a temporary
folder; pandas is timed sorting it by firm and year (a stable sort) and
reindexing it onto every firm in every year (MultiIndex.from_product), then the
benchmark reads the same rows through OSTREL_BENCH_DATA and times
PAGESTRUCT(BAL=SEM) FIRM @DATE(YEAR). Prints op, Ostrel ms, pandas ms
(medians) and the rows each ends with.

Usage: page_struct_peers.py BUILD_DIR [repetitions]"""
import datetime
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
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    rng = np.random.default_rng(31337)
    firms, years = np.meshgrid(np.arange(1, 10_001), np.arange(1901, 2001), indexing="ij")
    keep = rng.random(firms.shape) < 0.9
    firm, year = firms[keep].astype(np.float64), years[keep]
    order = rng.permutation(firm.size)
    firm, year = firm[order], year[order]
    day = np.array([datetime.date(y, 1, 1).toordinal() - 1 for y in range(1901, 2001)], dtype=np.float64)
    year_days = day[year - 1901]
    x = np.arange(firm.size, dtype=np.float64)
    df = pd.DataFrame({"firm": firm, "year": year, "x": x})

    def balance():
        s = df.sort_values(["firm", "year"], kind="stable")
        full = pd.MultiIndex.from_product([np.unique(firm), range(1901, 2001)], names=["firm", "year"])
        return s.set_index(["firm", "year"]).reindex(full)

    peer = timed(balance, reps)
    peer_rows = len(balance())
    with tempfile.TemporaryDirectory() as folder:
        firm.astype("<f8").tofile(os.path.join(folder, "firm.f64"))
        year_days.astype("<f8").tofile(os.path.join(folder, "year.f64"))
        x.astype("<f8").tofile(os.path.join(folder, "x.f64"))
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1")
        out = subprocess.run([os.path.join(build, "bench", "data_bench"),
                              "--benchmark_filter=^BM_PageStructBalanceSEM(/|$)", "--benchmark_format=json"],
                             env=env, check=True, capture_output=True, text=True).stdout
    ours, rows = float("nan"), 0
    for b in json.loads(out)["benchmarks"]:
        if b["name"].startswith("BM_PageStructBalanceSEM"):
            ours, rows = b["real_time"], int(b.get("rows", 0))
    print("op\tostrel_ms\tpandas_ms\tostrel_rows\tpandas_rows")
    print(f"BM_PageStructBalanceSEM\t{ours:.1f}\t{peer:.1f}\t{rows}\t{peer_rows}")


if __name__ == "__main__":
    main()
