#!/usr/bin/python3
"""Runs the page SORT and the sort of 10^7 doubles beside their peers in one
run: ostrel's BM_PageSort (page_sample_bench.cpp: a page of 10^7 observations
sorted by one uniform key, one more series moved along) beside pandas'
DataFrame.sort_values(kind="stable") of the same two columns, and
BM_SortDoubles (sort_quantile_bench.cpp: 10^7 uniform doubles) beside R's
sort(method = "radix") and numpy's stable sort. The peers draw their own
uniform values (the work, not the digits, is the same). Prints op, ostrel
ms, peer ms and their ratio (medians of the repetitions, wall clock).

Usage: sort_peers.py BUILD_DIR [repetitions]"""
import json
import os
import shutil
import subprocess
import sys

import numpy as np
import pandas as pd

from peer_timing import median_ms

N = 10_000_000


def ostrel(build, executable, pattern, reps):
    """Median real time in ms of the benchmarks of executable matching pattern."""
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1")
    out = subprocess.run([os.path.join(build, "bench", executable), "--benchmark_format=json",
                          f"--benchmark_filter={pattern}", f"--benchmark_repetitions={reps}",
                          "--benchmark_report_aggregates_only=true"],
                         env=env, check=True, capture_output=True, text=True).stdout
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median" or reps == 1:
            return b["real_time"] * scale[b["time_unit"]]
    return float("nan")


def r_radix_ms(reps):
    """R's sort(method = "radix") of 10^7 uniform doubles, median ms (after one warm-up)."""
    if not shutil.which("Rscript"):
        return float("nan")
    script = (f"set.seed(88172645); v <- runif({N}); invisible(sort(v, method = 'radix')); "
              f"t <- replicate({reps}, system.time(sort(v, method = 'radix'))[['elapsed']]); "
              "cat(median(t) * 1000, '\\n')")
    out = subprocess.run(["Rscript", "-e", script], check=True, capture_output=True, text=True).stdout
    return float(out.split()[0])


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    rng = np.random.default_rng(88172645)
    frame = pd.DataFrame({"key": rng.random(N), "other": np.arange(N, dtype=np.float64)})
    values = rng.random(N)
    page_sort = ostrel(build, "data_bench", "^BM_PageSort(/|$)", reps)
    sort = ostrel(build, "data_bench", "^BM_SortDoubles$", reps)
    rows = [
        ("page SORT 10^7", page_sort, "pandas sort_values",
         median_ms(lambda: frame.sort_values("key", kind="stable"), reps)),
        ("sort 10^7 doubles", sort, "R radix", r_radix_ms(reps)),
        ("sort 10^7 doubles", sort, "numpy stable", median_ms(lambda: np.sort(values, kind="stable"), reps)),
    ]
    print("op\tostrel_ms\tpeer\tpeer_ms\tratio")
    for op, ours, peer, theirs in rows:
        print(f"{op}\t{ours:.1f}\t{peer}\t{theirs:.1f}\t{ours / theirs:.2f}")


if __name__ == "__main__":
    main()
