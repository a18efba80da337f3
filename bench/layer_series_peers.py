#!/usr/bin/python3
"""Runs the benchmarks of layer_series_bench.cpp and numpy doing the same
scaling and rounding in one run: 10 series of 10^6 normal observations with 5%
NA and 1% outliers are coded to 16-bit steps (floor((v - min) / step + 0.5), NA
to 61440) and decoded forwards and backwards (code * step + min, NA for 61440).
Prints op, Ostrel ms, numpy ms (medians).

Usage: layer_series_peers.py BUILD_DIR [repetitions]"""
import json
import subprocess
import sys

import numpy as np

from peer_timing import median_ms

SERIES, OBSERVATIONS = 10, 1_000_000


def timed(fn, reps):
    return median_ms(fn, reps)


def code(values):
    coded = []
    for v in values:
        ok = ~np.isnan(v)
        low, high = v[ok].min(), v[ok].max()
        step = (high - low) / 61439
        if not step > 0:
            step = 1.0
        codes = np.full(v.shape, 61440, dtype=np.uint16)
        codes[ok] = np.floor((v[ok] - low) / step + 0.5)
        coded.append((codes, step, low))
    return coded


def decode(coded, backwards):
    for codes, step, low in coded:
        c = codes[::-1] if backwards else codes
        np.where(c == 61440, np.nan, c * step + low)


def main():
    build = sys.argv[1]
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    rng = np.random.default_rng(424242)
    values = []
    for _ in range(SERIES):
        draw = rng.random(OBSERVATIONS)
        v = rng.standard_normal(OBSERVATIONS)
        v[draw < 0.06] *= 1e4
        v[draw < 0.05] = np.nan
        values.append(v)
    coded = code(values)
    peer = {
        "BM_Code": timed(lambda: code(values), reps),
        "BM_DecodeForward": timed(lambda: decode(coded, False), reps),
        "BM_DecodeBackward": timed(lambda: decode(coded, True), reps),
    }
    result = subprocess.run([f"{build}/bench/graph_bench",
                             "--benchmark_filter=^(BM_Code|BM_DecodeForward|BM_DecodeBackward)(/|$)",
                             f"--benchmark_repetitions={reps}",
                             "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                            check=True, capture_output=True, text=True)
    ours = {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            ours[entry["run_name"]] = entry["real_time"]
    print("op ostrel_ms numpy_ms")
    for op, numpy_ms in peer.items():
        print(f"{op} {ours[op]:.1f} {numpy_ms:.1f}")


if __name__ == "__main__":
    main()
