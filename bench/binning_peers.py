#!/usr/bin/python3
"""Runs the benchmarks of binning_bench.cpp and their peers on the same data in
one run: 10^7 uniform values y and 10^7 categories g (1,000 of them) are
written to a temporary folder; R's cut by the 10 quantile classes of type 5
(quantile(y, 0:10/10, type=5), the top value in the last class) and
tapply of mean, median and the two quartiles (type 5) by g with the
margins, and pandas' qcut(y, 10) with groupby(g)[y].agg(mean, median)
and .quantile(0.25), .quantile(0.75) with the margins, are timed on them,
then the benchmark reads them through OSTREL_BENCH_DATA. Prints op,
Ostrel ms, R ms, pandas ms (medians).

Usage: binning_peers.py BUILD_DIR [repetitions]"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
import pandas as pd

from peer_timing import median_ms

R_SCRIPT = r"""
args <- commandArgs(TRUE); folder <- args[1]; reps <- as.integer(args[2]); n <- 1e7
y <- readBin(file.path(folder, "y.f64"), "double", n, 8, endian = "little")
g <- readBin(file.path(folder, "g.f64"), "double", n, 8, endian = "little")
timed <- function(f) { f(); median(sapply(seq_len(reps), function(i) system.time(f())[["elapsed"]])) * 1000 }
classify <- function() { q <- quantile(y, 1:9/10, type = 5); cut(y, c(-Inf, q, Inf), right = FALSE) }
statby <- function() {
  f <- factor(g)
  q1 <- function(v) quantile(v, 0.25, type = 5); q3 <- function(v) quantile(v, 0.75, type = 5)
  list(tapply(y, f, mean), tapply(y, f, median), tapply(y, f, q1), tapply(y, f, q3),
       mean(y), median(y), q1(y), q3(y))
}
cat(sprintf("BM_ClassifyQuantiles\t%.1f\n", timed(classify)))
cat(sprintf("BM_StatByMeanMedianQuartiles\t%.1f\n", timed(statby)))
"""


def timed(fn, reps):
    return median_ms(fn, reps)


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    rng = np.random.default_rng(20261216)
    n = 10_000_000
    g = rng.integers(0, 1000, n).astype("<f8")
    y = rng.random(n)
    frame = pd.DataFrame({"g": g, "y": y})
    with tempfile.TemporaryDirectory() as folder:
        g.tofile(os.path.join(folder, "g.f64"))
        y.astype("<f8").tofile(os.path.join(folder, "y.f64"))

        def classify():
            return pd.qcut(frame["y"], 10, labels=False)

        def statby():
            grouped = frame.groupby("g")["y"]
            return (grouped.agg(["mean", "median"]), grouped.quantile(0.25), grouped.quantile(0.75),
                    frame["y"].agg(["mean", "median"]), frame["y"].quantile([0.25, 0.75]))

        pandas_ms = {"BM_ClassifyQuantiles": timed(classify, reps),
                     "BM_StatByMeanMedianQuartiles": timed(statby, reps)}
        script = os.path.join(folder, "peers.R")
        with open(script, "w") as out:
            out.write(R_SCRIPT)
        r_out = subprocess.run(["Rscript", script, folder, str(reps)], check=True, capture_output=True,
                               text=True).stdout
        r_ms = dict((line.split("\t")[0], float(line.split("\t")[1])) for line in r_out.strip().splitlines())
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1")
        out = subprocess.run([os.path.join(build, "bench", "data_bench"),
                              "--benchmark_filter=^(BM_ClassifyQuantiles|BM_StatByMeanMedianQuartiles)(/|$)",
                              "--benchmark_format=json",
                              f"--benchmark_repetitions={reps}", "--benchmark_report_aggregates_only=true"],
                             env=env, check=True, capture_output=True, text=True).stdout
    ours = {}
    for item in json.loads(out)["benchmarks"]:
        if item.get("aggregate_name") == "median":
            ours[item["run_name"].split("/")[0]] = item["real_time"]
    print("op\tostrel_ms\tR_ms\tpandas_ms")
    for name, peer in pandas_ms.items():
        print(f"{name}\t{ours.get(name, float('nan')):.1f}\t{r_ms.get(name, float('nan')):.1f}\t{peer:.1f}")


if __name__ == "__main__":
    main()
