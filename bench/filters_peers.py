#!/usr/bin/python3
"""Runs the benchmarks of filters_bench.cpp and their peers on the same random
walk in one run (its increments from the 32-bit linear congruential generator
the benchmark uses): statsmodels' hpfilter at n = 10^6, cffilter (random walk,
drift off) at T = 2,000, ExponentialSmoothing (no trend, level estimated) at
n = 10^6, and R's mFilter cffilter with theta = c(1, 0.5, 0.25), root =
TRUE, asymmetric at T = 2,000 and symmetric at T = 500 (timed once: it takes
minutes). Prints op, Ostrel
ms, peer, peer ms (medians).

Usage: filters_peers.py BUILD_DIR [repetitions]"""
import json
import subprocess
import sys
import tempfile
import warnings

import numpy as np
from statsmodels.tsa.filters.cf_filter import cffilter
from statsmodels.tsa.filters.hp_filter import hpfilter
from statsmodels.tsa.holtwinters import ExponentialSmoothing

from peer_timing import median_ms


def walk(n):
    x = 12345
    out = np.empty(n)
    for k in range(n):
        x = (1664525 * x + 1013904223) % 4294967296
        out[k] = x / 4294967296.0 - 0.5
    return np.cumsum(out)


def timed(fn, reps):
    return median_ms(fn, reps)


R_SCRIPT = r"""
suppressMessages(library(mFilter))
walk <- function(n) { x <- 12345; inc <- numeric(n)
  for (k in 1:n) { x <- (1664525 * x + 1013904223) %% 2^32; inc[k] <- x / 2^32 - 0.5 }
  cumsum(inc) }
reps <- as.integer(commandArgs(TRUE)[1])
timed <- function(f) { f(); s <- replicate(reps, system.time(f())[["elapsed"]]); median(s) * 1000 }
y2000 <- walk(2000); y500 <- walk(500); th <- c(1, 0.5, 0.25)
cat("cfasym", timed(function() cffilter(y2000, pl=6, pu=32, root=TRUE, type="asymmetric", theta=th)), "\n")
# One run only: the symmetric filter with MA innovations takes minutes in R.
cat("cfsym", system.time(cffilter(y500, pl=6, pu=32, root=TRUE, type="symmetric", theta=th))[["elapsed"]] * 1000, "\n")
"""


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    warnings.simplefilter("ignore")
    big, t2000 = walk(1000000), walk(2000)
    peers = {
        "hp": ("statsmodels hpfilter", timed(lambda: hpfilter(big, lamb=1600), reps)),
        "cfasym": ("statsmodels cffilter (no MA)", timed(lambda: cffilter(t2000, 6, 32, drift=False), reps)),
        "smooth": ("statsmodels ExponentialSmoothing", timed(
            lambda: ExponentialSmoothing(big, trend=None, initialization_method="known",
                                         initial_level=big[:500000].mean()).fit(), reps)),
    }
    with tempfile.NamedTemporaryFile("w", suffix=".R", delete=False) as script:
        script.write(R_SCRIPT)
    r = subprocess.run(["Rscript", script.name, str(reps)], capture_output=True, text=True, check=True)
    mfilter = {line.split()[0]: float(line.split()[1]) for line in r.stdout.splitlines() if line.strip()}
    out = subprocess.run([build + "/bench/stats_bench",
                          "--benchmark_filter=^(BM_HodrickPrescott|BM_ChristianoFitzgerald|BM_ExponentialSmoothingEstimated)(/|$)",
                          "--benchmark_format=json",
                          "--benchmark_repetitions=%d" % reps, "--benchmark_report_aggregates_only=true"],
                         capture_output=True, text=True, check=True, env={"OPENBLAS_NUM_THREADS": "1"})
    ours = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        # One repetition has no aggregates: the run itself is the median.
        if b.get("aggregate_name") == "median" or (reps == 1 and b.get("run_type") == "iteration"):
            ours[b["run_name"]] = b["real_time"]
    rows = [("HP n=10^6", ours.get("BM_HodrickPrescott/1000000"), *peers["hp"]),
            ("CFASYM MA(2) T=2000", ours.get("BM_ChristianoFitzgerald/2000/2"), "mFilter cffilter", mfilter["cfasym"]),
            ("CFASYM MA(2) T=2000", ours.get("BM_ChristianoFitzgerald/2000/2"), *peers["cfasym"]),
            ("CFSYM MA(2) T=500", ours.get("BM_ChristianoFitzgerald/500/3"), "mFilter cffilter", mfilter["cfsym"]),
            ("SMOOTH estimated n=10^6", ours.get("BM_ExponentialSmoothingEstimated/1000000"), *peers["smooth"])]
    for op, mine, peer, theirs in rows:
        print("%-26s Ostrel %10.2f ms   %-34s %10.2f ms" % (op, mine, peer, theirs))


if __name__ == "__main__":
    main()
