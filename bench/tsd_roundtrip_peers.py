#!/usr/bin/python3
"""Runs the benchmark of tsd_roundtrip_bench.cpp and its Python peer in one
run: the peer writes a TSD file of 10^4 monthly series of 240 observations (the
values as format(v, " .8E"), five 15-character fields to a line) and reads it
back by fixed 15-character slices. Prints Ostrel ms and Python ms (medians) for
the write and read together.

Usage: tsd_roundtrip_peers.py BUILD_DIR [repetitions]"""
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

SERIES, OBS = 10000, 240


def write(path, data):
    with open(path, "w", newline="") as out:
        for k, values in enumerate(data):
            out.write(("S%d" % k).ljust(16) + "\r\n")
            out.write(" " * 32 + "01/01/900000" + "199001  200912  M0 0\r\n")
            for i in range(0, OBS, 5):
                out.write("".join(format(v, " .8E") for v in values[i : i + 5]) + "\r\n")


def read(path):
    series = {}
    with open(path, newline="") as lines:
        lines = iter(lines)
        for name in lines:
            next(lines)
            values = []
            for _ in range((OBS + 4) // 5):
                line = next(lines).rstrip("\r\n")
                values.extend(float(line[j : j + 15]) for j in range(0, len(line), 15))
            series[name[:16].strip()] = values
    return series


build = sys.argv[1]
reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
random.seed(5)
data = [[100 * random.gauss(0, 1) for _ in range(OBS)] for _ in range(SERIES)]
with tempfile.TemporaryDirectory() as folder:
    path = os.path.join(folder, "peer.tsd")
    times = []
    for _ in range(reps):
        start = time.perf_counter()
        write(path, data)
        read(path)
        times.append((time.perf_counter() - start) * 1000)
out = subprocess.run([os.path.join(build, "bench", "io_bench"),
                      "--benchmark_filter=^BM_TsdSaveAndLoad(/|$)", "--benchmark_format=json",
                      f"--benchmark_repetitions={reps}"], env=dict(os.environ, OPENBLAS_NUM_THREADS="1"),
                     check=True, capture_output=True, text=True)
ours = [b["real_time"] for b in json.loads(out.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
print("op\tOstrel ms\tPython ms")
print(f"TSD write+read 10^4 x 240\t{statistics.median(ours):.0f}\t{statistics.median(times):.0f}")
