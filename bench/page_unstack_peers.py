#!/usr/bin/python3
"""Runs the benchmark of page_unstack_bench.cpp and pandas in one run: a panel
of 1,000 countries by 1,000 dates with five series (10^6 rows) is pivoted to
one column per country and series (DataFrame.pivot) and melted back to 10^6 x 5
long rows (DataFrame.melt), against PAGEUNSTACK COUNTRY T @ V1 ... V5 and
PAGESTACK V1? @ V1? ... V5? of the same frame. Prints Ostrel ms, pandas ms
(medians).

Usage: page_unstack_peers.py BUILD_DIR [repetitions]"""
import json
import statistics
import subprocess
import sys
import time

import numpy as np
import pandas as pd


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    n = 1000
    frame = pd.DataFrame({'country': np.repeat(np.arange(1, n + 1), n), 't': np.tile(np.arange(1, n + 1), n)})
    for k in range(1, 6):
        frame[f'v{k}'] = k * np.arange(1, n * n + 1, dtype=float)
    values = [f'v{k}' for k in range(1, 6)]

    def both():
        wide = frame.pivot(index='t', columns='country', values=values)
        return wide.reset_index().melt(id_vars='t')

    both()
    samples = []
    for _ in range(reps):
        start = time.perf_counter()
        both()
        samples.append(1000 * (time.perf_counter() - start))
    out = subprocess.run([f'{build}/bench/data_bench',
                          '--benchmark_filter=^BM_PageUnstackAndStack(/|$)', '--benchmark_format=json'], check=True,
                         capture_output=True, text=True).stdout
    ours = json.loads(out)['benchmarks'][0]['real_time']
    print(f'unstack+stack\t{ours:.1f}\t{statistics.median(samples):.1f}')


if __name__ == '__main__':
    main()
