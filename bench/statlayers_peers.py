#!/usr/bin/python3
"""Runs the benchmarks of statlayers_bench.cpp and their peers on the same data
in one run: 10^6 standard normal values and 10^5 pairs (x uniform on [0, 10],
y = sin(x) plus normal noise of sd 0.3) are written to a temporary folder; R
times KernSmooth's bkde(x, "epanech", bandwidth=0.3, gridsize=401,
range.x=range(x) + c(-0.9, 0.9)) and density(x, bw=0.3, kernel="epanechnikov",
n=401) on the values, and lowess(x, y, f=0.3, iter=3,
delta=diff(range(x))/99) on the pairs; then the benchmark reads the same
files through OSTREL_BENCH_DATA. Prints op, Ostrel ms and the peers' ms
(medians).

Usage: statlayers_peers.py BUILD_DIR [repetitions]"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np

R_SCRIPT = r"""
suppressMessages(library(KernSmooth))
args <- commandArgs(TRUE); folder <- args[1]; reps <- as.integer(args[2])
kx <- readBin(file.path(folder, "kx.f64"), "double", 1e6, 8, endian = "little")
lx <- readBin(file.path(folder, "lx.f64"), "double", 1e5, 8, endian = "little")
ly <- readBin(file.path(folder, "ly.f64"), "double", 1e5, 8, endian = "little")
timed <- function(f) { f(); median(sapply(seq_len(reps), function(i) system.time(f())[["elapsed"]])) * 1000 }
r <- range(kx) + c(-0.9, 0.9)
cat(sprintf("bkde\t%.2f\n", timed(function() bkde(kx, "epanech", bandwidth = 0.3, gridsize = 401L, range.x = r))))
cat(sprintf("density\t%.2f\n", timed(function() density(kx, bw = 0.3, kernel = "epanechnikov", n = 401))))
cat(sprintf("lowess\t%.2f\n", timed(function() lowess(lx, ly, f = 0.3, iter = 3, delta = diff(range(lx)) / 99))))
"""


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    rng = np.random.default_rng(20261217)
    kx = rng.standard_normal(1_000_000)
    lx = rng.random(100_000) * 10
    ly = np.sin(lx) + 0.3 * rng.standard_normal(100_000)
    with tempfile.TemporaryDirectory() as folder:
        for name, values in (("kx", kx), ("lx", lx), ("ly", ly)):
            values.astype("<f8").tofile(os.path.join(folder, name + ".f64"))
        script = os.path.join(folder, "peers.R")
        with open(script, "w") as out:
            out.write(R_SCRIPT)
        r_out = subprocess.run(["Rscript", script, folder, str(reps)], check=True, capture_output=True,
                               text=True).stdout
        peers = dict((line.split("\t")[0], float(line.split("\t")[1])) for line in r_out.strip().splitlines())
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1")
        out = subprocess.run([os.path.join(build, "bench", "graph_bench"),
                              "--benchmark_filter=^(BM_BinnedEpanechnikovDensity|BM_NearestNeighbourFit)(/|$)",
                              "--benchmark_format=json",
                              f"--benchmark_repetitions={reps}", "--benchmark_report_aggregates_only=true"],
                             env=env, check=True, capture_output=True, text=True).stdout
    ours = {}
    for item in json.loads(out)["benchmarks"]:
        if item.get("aggregate_name") == "median":
            ours[item["run_name"].split("/")[0]] = item["real_time"]
    print("op\tostrel_ms\tpeer\tpeer_ms\tratio")
    rows = (("BM_BinnedEpanechnikovDensity", "bkde"), ("BM_BinnedEpanechnikovDensity", "density"),
            ("BM_NearestNeighbourFit", "lowess"))
    for name, peer in rows:
        mine = ours.get(name, float("nan"))
        print(f"{name}\t{mine:.2f}\t{peer}\t{peers[peer]:.2f}\t{mine / peers[peer]:.2f}")


if __name__ == "__main__":
    main()
