#!/usr/bin/python3
"""Runs the benchmarks of unit_root_bench.cpp and their peers on the same data
in one run: 10^4 random walks of 200 observations for the augmented
Dickey-Fuller test with a constant and its lag chosen by AIC up to 14 lags
(statsmodels adfuller with maxlag=14, autolag="AIC", which also gives the
MacKinnon p-value and critical values; gretl adf 14 y --c --test-down=AIC), and
10^5 tau statistics for MacKinnon p-values at T = 200 with a constant (gretl
urcpval; statsmodels' mackinnonp uses MacKinnon's 1994 surfaces and is
timed for reference). The data go to a temporary folder that the benchmark
reads through OSTREL_BENCH_DATA. Prints op, Ostrel ms, peer ms (medians of
the benchmark's repetitions; the peers run once).

Usage: unit_root_peers.py BUILD_DIR [repetitions]"""
import json
import os
import subprocess
import sys
import tempfile
import time
import warnings

import numpy as np
from statsmodels.tsa.adfvalues import mackinnonp
from statsmodels.tsa.stattools import adfuller

SERIES, LENGTH, PVALUES, MAXLAG = 10000, 200, 100000, 14


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    rng = np.random.default_rng(20261216)
    walks = np.cumsum(rng.uniform(-0.5, 0.5, (SERIES, LENGTH)), axis=1)
    taus = rng.uniform(-6.0, 1.0, PVALUES)
    with tempfile.TemporaryDirectory() as folder:
        walks.astype("<f8").tofile(os.path.join(folder, "uroot_series.f64"))
        taus.astype("<f8").tofile(os.path.join(folder, "uroot_tau.f64"))
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1")
        out = subprocess.run([os.path.join(build, "bench", "stats_bench"),
                              "--benchmark_filter=^(BM_AdfAutomaticLag|BM_UrcPValues)(/|$)", "--benchmark_format=json",
                              f"--benchmark_repetitions={reps}", "--benchmark_report_aggregates_only=true"],
                             check=True, capture_output=True, text=True, env=env).stdout
        ours = {}
        for b in json.loads(out)["benchmarks"]:
            if b.get("aggregate_name") == "median" or "aggregate_name" not in b:
                ours[b["run_name"] if "run_name" in b else b["name"]] = b["real_time"]

        warnings.simplefilter("ignore")
        start = time.perf_counter()
        for w in walks:
            adfuller(w, maxlag=MAXLAG, autolag="AIC", regression="c")
        statsmodels_adf = (time.perf_counter() - start) * 1e3
        start = time.perf_counter()
        for t in taus:
            mackinnonp(t, regression="c", N=1)
        statsmodels_p = (time.perf_counter() - start) * 1e3

        # gretl reads the same numbers as text matrices.
        np.savetxt(os.path.join(folder, "walks.mat"), walks.T, header=f"{LENGTH} {SERIES}", comments="")
        np.savetxt(os.path.join(folder, "taus.mat"), taus.reshape(-1, 1), header=f"{PVALUES} 1", comments="")
        script = os.path.join(folder, "peer.inp")
        with open(script, "w") as f:
            f.write(f"""set verbose off
nulldata {LENGTH} --preserve
matrix M = mread("{folder}/walks.mat")
matrix T = mread("{folder}/taus.mat")
set stopwatch
loop i=1..{SERIES} --quiet
  series y = M[,i]
  adf {MAXLAG} y --c --test-down=AIC --quiet
endloop
printf "adf %.3f\\n", $stopwatch * 1000
set stopwatch
scalar s = 0
loop i=1..{PVALUES} --quiet
  s += urcpval(T[i], {LENGTH}, 1, 2)
endloop
printf "urcpval %.3f\\n", $stopwatch * 1000
""")
        gretl = {}
        text = subprocess.run(["gretlcli", "-b", script], check=True, capture_output=True, text=True).stdout
        for line in text.splitlines():
            parts = line.split()
            if len(parts) == 2 and parts[0] in ("adf", "urcpval"):
                gretl[parts[0]] = float(parts[1])

    def ms(name):
        for key, value in ours.items():
            if key.startswith(name):
                return value
        return float("nan")

    print(f"{'op':44s} {'Ostrel ms':>10s} {'peer ms':>10s}")
    print(f"{'ADF, AIC lag, 10^4 x 200 (statsmodels)':44s} {ms('BM_AdfAutomaticLag'):10.1f} {statsmodels_adf:10.1f}")
    print(f"{'ADF, AIC lag, 10^4 x 200 (gretl adf)':44s} {ms('BM_AdfAutomaticLag'):10.1f} {gretl.get('adf', float('nan')):10.1f}")
    print(f"{'10^5 p-values (gretl urcpval)':44s} {ms('BM_UrcPValues'):10.1f} {gretl.get('urcpval', float('nan')):10.1f}")
    print(f"{'10^5 p-values (statsmodels mackinnonp, 1994)':44s} {ms('BM_UrcPValues'):10.1f} {statsmodels_p:10.1f}")


if __name__ == "__main__":
    main()
