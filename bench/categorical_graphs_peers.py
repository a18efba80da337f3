#!/usr/bin/python3
"""Runs the benchmarks of categorical_graphs_bench.cpp and their peer on the
same data in one run: 10^7 uniform values y with factors a (100 categories) and
b (10) are written to a temporary folder; R draws, each into png(type="cairo"),
the box plots of y by a in 10 panels by b (boxplot(y ~ a) per level of b), the
bar graphs of tapply(y, list(a, b), mean) in 10 panels, and hist(y); then
the benchmark reads the same files through OSTREL_BENCH_DATA. Prints op,
Ostrel ms, R ms (medians).

Usage: categorical_graphs_peers.py BUILD_DIR [repetitions]"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np

R_SCRIPT = r"""
args <- commandArgs(TRUE); folder <- args[1]; reps <- as.integer(args[2]); n <- 1e7
rd <- function(f) readBin(file.path(folder, f), "double", n, 8, endian = "little")
y <- rd("y.f64"); a <- rd("a.f64"); b <- rd("b.f64")
out <- file.path(folder, "peer.png")
timed <- function(f) { f(); median(sapply(seq_len(reps), function(i) system.time(f())[["elapsed"]])) * 1000 }
box <- function() {
  png(out, width = 960, height = 576, type = "cairo"); par(mfrow = c(2, 5))
  for (k in 0:9) { s <- b == k; boxplot(y[s] ~ a[s], main = paste0("B=", k)) }
  dev.off()
}
bars <- function() {
  m <- tapply(y, list(a, b), mean)
  png(out, width = 960, height = 576, type = "cairo"); par(mfrow = c(2, 5))
  for (k in 1:10) barplot(m[, k], main = paste0("B=", k - 1))
  dev.off()
}
histogram <- function() { png(out, width = 576, height = 384, type = "cairo"); hist(y); dev.off() }
cat(sprintf("BM_BoxPlotByCategories\t%.1f\n", timed(box)))
cat(sprintf("BM_MeanBarsByCategories\t%.1f\n", timed(bars)))
cat(sprintf("BM_HistogramView\t%.1f\n", timed(histogram)))
"""


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    rng = np.random.default_rng(20261217)
    n = 10_000_000
    with tempfile.TemporaryDirectory() as folder:
        rng.integers(0, 100, n).astype("<f8").tofile(os.path.join(folder, "a.f64"))
        rng.integers(0, 10, n).astype("<f8").tofile(os.path.join(folder, "b.f64"))
        rng.random(n).astype("<f8").tofile(os.path.join(folder, "y.f64"))
        script = os.path.join(folder, "peers.R")
        with open(script, "w") as out:
            out.write(R_SCRIPT)
        r_out = subprocess.run(["Rscript", script, folder, str(reps)], check=True, capture_output=True,
                               text=True).stdout
        r_ms = dict((line.split("\t")[0], float(line.split("\t")[1])) for line in r_out.strip().splitlines())
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1")
        out = subprocess.run([os.path.join(build, "bench", "graph_bench"),
                              "--benchmark_filter=^(BM_BoxPlotByCategories|BM_MeanBarsByCategories|BM_HistogramView)(/|$)",
                              "--benchmark_format=json",
                              "--benchmark_repetitions=%d" % reps, "--benchmark_report_aggregates_only=true"],
                             check=True, capture_output=True, text=True, env=env, cwd=folder).stdout
        ours = {}
        # Names carry the "/real_time" suffix; one repetition reports no
        # aggregates, so its single run stands for the median.
        for entry in json.loads(out)["benchmarks"]:
            name = entry["run_name"].split("/")[0]
            if entry.get("aggregate_name") == "median" or (reps == 1 and entry.get("run_type") == "iteration"):
                ours[name] = entry["real_time"]
        print("op\tOstrel ms\tR ms")
        for op in ("BM_BoxPlotByCategories", "BM_MeanBarsByCategories", "BM_HistogramView"):
            print("%s\t%.1f\t%.1f" % (op, ours.get(op, float("nan")), r_ms.get(op, float("nan"))))


if __name__ == "__main__":
    main()
