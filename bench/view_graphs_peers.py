#!/usr/bin/python3
"""Runs the benchmark of view_graphs_bench.cpp and its peer on the same data in
one run: 1,000 random walks of 10^4 observations are written to a temporary
folder; R draws the first 900 as plot(type="l") panels with
par(mfrow = c(30, 30), mar = c(0, 0, 0, 0)) into a 1920 x 1920
png(type="cairo"); then the benchmark builds the multiple view graph of the
same series and writes its 96-dpi PNG of 20 by 20 inches, reading the data
through OSTREL_BENCH_DATA. Prints op, Ostrel ms, R ms (medians).

Usage: view_graphs_peers.py BUILD_DIR [repetitions]"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np

R_SCRIPT = r"""
args <- commandArgs(TRUE); folder <- args[1]; reps <- as.integer(args[2])
n <- 1e4; k <- 1000
x <- matrix(readBin(file.path(folder, "x.f64"), "double", n * k, 8, endian = "little"), nrow = n)
out <- file.path(folder, "peer.png")
draw <- function() {
  png(out, width = 1920, height = 1920, type = "cairo"); par(mfrow = c(30, 30), mar = c(0, 0, 0, 0))
  for (j in 1:900) plot(x[, j], type = "l", axes = FALSE, ann = FALSE)
  dev.off()
}
timed <- function(f) { f(); median(sapply(seq_len(reps), function(i) system.time(f())[["elapsed"]])) * 1000 }
cat(sprintf("BM_MultipleViewGraphToPng\t%.1f\n", timed(draw)))
"""


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    rng = np.random.default_rng(20261217)
    with tempfile.TemporaryDirectory() as folder:
        walks = np.cumsum(rng.random((1000, 10_000)) - 0.5, axis=1)
        walks.astype("<f8").tofile(os.path.join(folder, "x.f64"))
        script = os.path.join(folder, "peers.R")
        with open(script, "w") as out:
            out.write(R_SCRIPT)
        r_out = subprocess.run(["Rscript", script, folder, str(reps)], check=True, capture_output=True,
                               text=True).stdout
        r_ms = dict((line.split("\t")[0], float(line.split("\t")[1])) for line in r_out.strip().splitlines())
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1")
        out = subprocess.run([os.path.join(build, "bench", "graph_bench"),
                              "--benchmark_filter=^BM_MultipleViewGraphToPng(/|$)", "--benchmark_format=json",
                              "--benchmark_repetitions=%d" % reps, "--benchmark_report_aggregates_only=true"],
                             check=True, capture_output=True, text=True, env=env, cwd=folder).stdout
        ours = {}
        for entry in json.loads(out)["benchmarks"]:
            name = entry["run_name"].split("/")[0]
            if entry.get("aggregate_name") == "median" or (reps == 1 and entry.get("run_type") == "iteration"):
                ours[name] = entry["real_time"]
        print("op\tOstrel ms\tR ms")
        op = "BM_MultipleViewGraphToPng"
        print("%s\t%.1f\t%.1f" % (op, ours.get(op, float("nan")), r_ms.get(op, float("nan"))))


if __name__ == "__main__":
    main()
