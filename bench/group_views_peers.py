#!/usr/bin/python3
"""Runs bench/group_views.prg through ostrel and its peers in one run: 20
AR(1) series of 10^6 observations (coefficient 0.5 over standard normal
draws; the peers draw their own of the same shape), pandas DataFrame.describe
(with skewness and kurtosis) for the statistics view, statsmodels acf with
its Q-statistics and the partial autocorrelations by Durbin-Levinson on the
same autocovariances at 36 lags of the first series for the correlogram
(statsmodels' pacf itself computes its autocorrelations without the FFT,
quadratic in the length), and statsmodels ccf of the first two series at 36
lags (both directions) for the cross-correlogram.
Prints view, Ostrel seconds, peer seconds.

Usage: group_views_peers.py BUILD_DIR"""
import os
import subprocess
import sys
import time

import numpy as np
import pandas as pd
from scipy.signal import lfilter
from statsmodels.tsa.stattools import acf, acovf, ccf, levinson_durbin


def ar1(rng, n):
    return lfilter([1.0], [1.0, -0.5], rng.standard_normal(n))


def peers():
    rng = np.random.default_rng(12345)
    n = 1000000
    frame = pd.DataFrame({f"s{k + 1}": ar1(rng, n) for k in range(20)})
    times = {}
    start = time.perf_counter()
    described = frame.describe()
    frame.skew(), frame.kurt()
    times["stats"] = time.perf_counter() - start
    x = frame["s1"].to_numpy()
    start = time.perf_counter()
    acf(x, nlags=36, qstat=True, fft=True)
    levinson_durbin(acovf(x, fft=True)[:37], nlags=36, isacov=True)
    times["correl"] = time.perf_counter() - start
    y = frame["s2"].to_numpy()
    start = time.perf_counter()
    ccf(x, y, adjusted=False, fft=True)[:37]
    ccf(y, x, adjusted=False, fft=True)[:37]
    times["cross"] = time.perf_counter() - start
    del described
    return times


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    program = os.path.join(os.path.dirname(os.path.abspath(__file__)), "group_views.prg")
    out = subprocess.run([os.path.join(build, "app", "ostrel"), program], capture_output=True, text=True)
    words = out.stdout.split()
    ours = {words[i]: float(words[i + 1]) for i in range(0, len(words) - 1, 2) if words[i] in ("stats", "correl", "cross")}
    theirs = peers()
    print("view      Ostrel s   peer s")
    for view in ("stats", "correl", "cross"):
        print(f"{view:8} {ours.get(view, float('nan')):9.3f} {theirs[view]:8.3f}")


if __name__ == "__main__":
    main()
