#!/usr/bin/python3
"""Runs the benchmarks of descriptive_stats_bench.cpp and their peers on the
same data in one run: an AR(1) of 10^6 observations for the correlogram
(statsmodels acf with qstat and pacf by Levinson-Durbin, 36 lags; acf through
the FFT, since its direct form is quadratic in n), 10^7 normal values for the
moments and quartiles (numpy mean, var, third and fourth moments, min, max and
percentile), and 10 AR(1) series of 10^5 observations for the pairwise
Granger tests with 4 lags (statsmodels grangercausalitytests on each
ordered pair). The data go to a temporary folder that the benchmark reads
through OSTREL_BENCH_DATA. Prints op, Ostrel ms, peer ms (medians).

Usage: descriptive_stats_peers.py BUILD_DIR [repetitions] [benchmark name]
(a name runs that benchmark and its peer alone)."""
import json
import os
import subprocess
import sys
import tempfile
import warnings

import numpy as np
from statsmodels.tsa.stattools import acf, grangercausalitytests, pacf

from peer_timing import median_ms


def timed(fn, reps):
    return median_ms(fn, reps, warm_up=reps > 1)


def ar1(rng, n):
    e = rng.standard_normal(n)
    x = np.empty(n)
    previous = 0.0
    for i in range(n):
        previous = 0.5 * previous + e[i]
        x[i] = previous
    return x


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    rng = np.random.default_rng(20261216)
    x = ar1(rng, 1_000_000)
    v = rng.standard_normal(10_000_000)
    g = np.vstack([ar1(rng, 100_000) for _ in range(10)])
    with tempfile.TemporaryDirectory() as folder:
        x.astype("<f8").tofile(os.path.join(folder, "acf.f64"))
        v.astype("<f8").tofile(os.path.join(folder, "moments.f64"))
        g.astype("<f8").tofile(os.path.join(folder, "granger.f64"))

        def correlogram():
            acf(x, nlags=36, adjusted=False, fft=True, qstat=True)
            pacf(x, nlags=36, method="ldb")

        def moments():
            m = v.mean()
            d = v - m
            d2 = (d * d).mean()
            ((d * d * d).mean() / d2 ** 1.5, (d2 * d2).mean() / d2 ** 2, v.var(ddof=1), v.min(), v.max())
            np.percentile(v, [25, 50, 75])

        def granger():
            with warnings.catch_warnings():
                warnings.simplefilter("ignore")
                for i in range(10):
                    for j in range(10):
                        if i != j:
                            grangercausalitytests(np.column_stack([g[i], g[j]]), [4], verbose=False)

        # pacf's Levinson-Durbin takes the autocovariances by the direct,
        # quadratic sum (about five minutes here), and the Granger peer
        # about half a minute: each runs once.
        only = sys.argv[3] if len(sys.argv) > 3 else None
        runs = {"BM_Correlogram36": (correlogram, 1), "BM_MomentsAndQuartiles": (moments, reps),
                "BM_GrangerPairs": (granger, 1)}
        peers = {name: timed(fn, n) for name, (fn, n) in runs.items() if only in (None, name)}
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1")
        out = subprocess.run([os.path.join(build, "bench", "stats_bench"), "--benchmark_format=json",
                              f"--benchmark_repetitions={reps}", "--benchmark_report_aggregates_only=true",
                              "--benchmark_filter=^(%s)(/|$)" % (only or "|".join(runs))],
                             env=env, check=True, capture_output=True, text=True).stdout
    ours = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            ours[b["run_name"]] = b["real_time"]
    print("%-24s %12s %12s" % ("op", "Ostrel ms", "peer ms"))
    for name, peer in peers.items():
        print("%-24s %12.1f %12.1f" % (name, ours.get(name, float("nan")), peer))


if __name__ == "__main__":
    main()
