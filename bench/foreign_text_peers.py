#!/usr/bin/python3
"""Runs the benchmarks of foreign_text_bench.cpp and pandas on the same csv
file in one run: a 10^6 x 10 file of doubles (a header row of names) is written
to a temporary folder, pandas.read_csv and DataFrame.to_csv are timed on it,
then the benchmark reads and writes it through OSTREL_BENCH_DATA. Prints op,
Ostrel ms, pandas ms (medians).

Usage: foreign_text_peers.py BUILD_DIR [repetitions]"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
import pandas as pd

from peer_timing import median_ms


def timed(fn, reps):
    return median_ms(fn, reps, warm_up=False)


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    rng = np.random.default_rng(31337)
    frame = pd.DataFrame(rng.uniform(-100, 100, (1_000_000, 10)), columns=["x%d" % j for j in range(10)])
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "foreign_text.csv")
        frame.to_csv(path, index=False, float_format="%.17g")
        read = timed(lambda: pd.read_csv(path), reps)
        loaded = pd.read_csv(path)
        out = os.path.join(folder, "pandas_out.csv")
        write = timed(lambda: loaded.to_csv(out, index=False), reps)
        env = dict(os.environ, OSTREL_BENCH_DATA=folder, OPENBLAS_NUM_THREADS="1")
        result = subprocess.run([os.path.join(build, "bench", "io_bench"),
                                 "--benchmark_filter=^(BM_ReadCsv|BM_WriteCsv)(/|$)", "--benchmark_format=json"],
                                env=env, check=True, capture_output=True, text=True)
        times = {b["name"].split("/")[0]: b["real_time"] for b in json.loads(result.stdout)["benchmarks"]}
    print("op\tOstrel ms\tpandas ms")
    print("read csv 10^6 x 10\t%.0f\t%.0f" % (times["BM_ReadCsv"], read))
    print("write csv 10^6 x 10\t%.0f\t%.0f" % (times["BM_WriteCsv"], write))


if __name__ == "__main__":
    main()
