#!/usr/bin/python3
"""pandas' side of the table export benchmark: the same 10^5 x 10 cells as
table_export_bench.cpp (cell (r, c) = sin(0.001 (r + 1) (c + 1)), six decimals)
written by DataFrame.to_csv, timed over the repetitions; prints the median
rate in MB/s of the file written and its size.

Usage: table_export_peers.py [repetitions]"""
import os
import statistics
import sys
import tempfile
import time

import numpy as np
import pandas as pd


def main():
    reps = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    rows, columns = 100_000, 10
    r = np.arange(1, rows + 1, dtype=np.float64)[:, None]
    c = np.arange(1, columns + 1, dtype=np.float64)[None, :]
    frame = pd.DataFrame(np.sin(0.001 * r * c))
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "pandas_export.csv")
        frame.to_csv(path, header=False, index=False, float_format="%.6f")  # warm-up
        samples = []
        for _ in range(reps):
            start = time.perf_counter()
            frame.to_csv(path, header=False, index=False, float_format="%.6f")
            samples.append(time.perf_counter() - start)
        size = os.path.getsize(path)
    seconds = statistics.median(samples)
    print(f"pandas_to_csv  {seconds * 1e3:.0f} ms  {size / seconds / 2**20:.1f} MB/s  file_MB={size / 1e6:.3f}")


if __name__ == "__main__":
    main()
