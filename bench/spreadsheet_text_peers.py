#!/usr/bin/python3
"""pandas' side of the spreadsheet text benchmark: a Series of the same 10^6
values as spreadsheet_text_run.sh (sin(0.001 (k + 1)), indexed 1 ... 10^6),
turned into text by Series.to_string() and written to a file, timed over the
repetitions (building the Series is not timed); prints the median time in
seconds and the size of the file.

Usage: spreadsheet_text_peers.py [repetitions]"""
import os
import statistics
import sys
import tempfile
import time

import numpy as np
import pandas as pd


def main():
    reps = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    count = 1_000_000
    values = np.sin(0.001 * np.arange(1, count + 1, dtype=np.float64))
    series = pd.Series(values, index=np.arange(1, count + 1), name="X")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "pandas.txt")
        samples = []
        for _ in range(reps):
            start = time.perf_counter()
            with open(path, "w") as out:
                out.write(series.to_string())
            samples.append(time.perf_counter() - start)
        size = os.path.getsize(path)
    print(f"pandas Series.to_string() > file: {statistics.median(samples):.3f} s, {size} bytes")


if __name__ == "__main__":
    main()
