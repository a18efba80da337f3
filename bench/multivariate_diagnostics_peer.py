#!/usr/bin/python3
"""The peer of the joint residual tests.

  multivariate_diagnostics_peer.py reference
      prints every expected number of the residual-test unit tests and of
      tests/programs/estimation/var_residual_tests.prg: statsmodels'
      test_whiteness and test_normality, and the numpy formulas of the
      LM, White, Doornik-Hansen and Urzua statistics written out below.
  multivariate_diagnostics_peer.py bench BUILD_DIR [repetitions]
      draws a VAR(2) of k = 10 series over T = 10^4 observations, fits it
      with statsmodels, times test_whiteness(12) and test_normality() on
      the fit, writes the residuals and regressors for
      the benchmarks of multivariate_diagnostics_bench.cpp (OSTREL_BENCH_DATA)
      and runs them in the same run. Prints op, Ostrel ms, statsmodels ms
      (medians).

statsmodels 0.13.5 and numpy 1.24 (Debian 12's python3-statsmodels)."""
import itertools
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
import scipy.stats
import statsmodels.api as sm
from statsmodels.tsa.api import VAR


def centred(u):
    return u - u.mean(0)


def doornik_hansen(u):
    u = centred(u); n = u.shape[0]
    C0 = u.T @ u / n
    D = np.diag(1 / np.sqrt(np.diag(C0))); R = D @ C0 @ D
    lam, E = np.linalg.eigh(R); V = E @ np.diag(lam ** -0.5) @ E.T @ D @ u.T
    m3 = (V ** 3).mean(1); m4 = (V ** 4).mean(1)
    beta = 3 * (n * n + 27 * n - 70) * (n + 1) * (n + 3) / ((n - 2) * (n + 5) * (n + 7) * (n + 9))
    w2 = np.sqrt(2 * (beta - 1)) - 1; delta = 1 / np.sqrt(np.log(w2) / 2)
    y = m3 * np.sqrt((w2 - 1) * (n + 1) * (n + 3) / (12 * (n - 2))); z1 = delta * np.log(y + np.sqrt(y * y + 1))
    dk = (n - 3) * (n + 1) * (n * n + 15 * n - 4)
    a = (n - 2) * (n + 5) * (n + 7) * (n * n + 27 * n - 70) / (6 * dk)
    c = (n - 7) * (n + 5) * (n + 7) * (n * n + 2 * n - 5) / (6 * dk)
    kap = (n + 5) * (n + 7) * (n ** 3 + 37 * n * n + 11 * n - 313) / (12 * dk)
    al = a + c * m3 ** 2; chi = 2 * kap * (m4 - 1 - m3 ** 2)
    z2 = 3 * np.sqrt(al) * ((chi / (2 * al)) ** (1 / 3) - 1 + 1 / (9 * al))
    return z1 ** 2, z2 ** 2


def urzua(u):
    u = centred(u); n, k = u.shape
    C0 = u.T @ u / n
    lam, E = np.linalg.eigh(C0); V = E @ np.diag(lam ** -0.5) @ E.T @ u.T
    m3 = (V ** 3).mean(1); m4 = (V ** 4).mean(1)
    s1 = m3 ** 2 * (n + 1) * (n + 3) / (6 * (n - 2))
    s3 = (m4 - 3 * (n - 1) / (n + 1)) ** 2 * (n + 1) ** 2 * (n + 3) * (n + 5) / (24 * n * (n - 2) * (n - 3))
    M3 = lambda a, b, c: (V[a] * V[b] * V[c]).mean()
    M4 = lambda a, b, c, e: (V[a] * V[b] * V[c] * V[e]).mean()
    S = (m3 @ m3) / 6 + ((m4 - 3) @ (m4 - 3)) / 24
    for i in range(k):
        for j in range(k):
            if i != j:
                S += M3(i, i, j) ** 2 / 2 + M4(i, i, i, j) ** 2 / 6
    for i, j, l in itertools.combinations(range(k), 3):
        S += M3(i, j, l) ** 2
    for i in range(k):
        for j in range(k):
            for l in range(j + 1, k):
                if i != j and i != l:
                    S += M4(i, i, j, l) ** 2 / 2
    for i, j in itertools.combinations(range(k), 2):
        S += (M4(i, i, j, j) - 1) ** 2 / 4
    for q in itertools.combinations(range(k), 4):
        S += M4(*q) ** 2
    return s1, s3, n * S


def lm(u, X, j):
    """(T - m - k - 1/2) log(|S_u| / |S_e|) of u on X and u lagged j rows (0 on top)."""
    u = centred(u); n, k = u.shape; m = X.shape[1]
    lagged = np.zeros_like(u); lagged[j:] = u[:-j]
    Z = np.column_stack([X, lagged]); e = u - Z @ np.linalg.lstsq(Z, u, rcond=None)[0]
    return (n - m - k - 0.5) * np.log(np.linalg.det(np.cov(u.T, bias=True)) / np.linalg.det(np.cov(e.T, bias=True)))


def white(u, X, cross):
    u = centred(u); n, k = u.shape; m = X.shape[1]
    prods = [(i, i) for i in range(k)] + [(i, j) for i in range(1, k) for j in range(i)]
    Y = np.column_stack([u[:, i] * u[:, j] for i, j in prods]); Y = Y - Y.mean(0)
    cols = [X[:, j] for j in range(m)] + [X[:, j] ** 2 for j in range(m)]
    if cross:
        cols += [X[:, i] * X[:, j] for i in range(1, m) for j in range(i)]
    Z = np.column_stack(cols); Z = Z - Z.mean(0)
    p = np.linalg.matrix_rank(Z)
    E = Y - Z @ np.linalg.lstsq(Z, Y, rcond=None)[0]
    r2 = 1 - (E ** 2).sum(0) / (Y ** 2).sum(0)
    N = len(prods)
    return p, n * N * (1 - np.trace(np.linalg.solve(Y.T @ Y / n, E.T @ E / n)) / N), r2


def normality_rows(m3, m4, s, k):
    """The rows of a normality table: moments, chi-squares, probabilities."""
    for i in range(len(m3)):
        print(" component", i + 1, "%.6f %.6f %.4f | %.6f %.6f %.4f | JB %.6f %.4f" % (
            m3[i], s[i], scipy.stats.chi2.sf(s[i], 1), m4[i], k[i], scipy.stats.chi2.sf(k[i], 1), s[i] + k[i],
            scipy.stats.chi2.sf(s[i] + k[i], 2)))
    c = len(m3)
    print(" joint %.6f %.4f %.6f %.4f %.6f %.4f" % (s.sum(), scipy.stats.chi2.sf(s.sum(), c), k.sum(),
          scipy.stats.chi2.sf(k.sum(), c), s.sum() + k.sum(), scipy.stats.chi2.sf(s.sum() + k.sum(), 2 * c)))


def reference():
    d = sm.datasets.macrodata.load_pandas().data
    x = 100 * np.diff(np.log(d[['realgdp', 'realcons', 'realinv']].values), axis=0)
    r = VAR(x).fit(2, trend='c'); u = r.resid; n = u.shape[0]
    print("growth VAR(2): n", n)
    for h in (3, 10):
        print(" Q", h, repr(r.test_whiteness(h).test_statistic), repr(r.test_whiteness(h, adjusted=True).test_statistic))
    print(" test_normality", repr(r.test_normality().test_statistic))
    uu = centred(u); C0 = uu.T @ uu / n
    V = np.linalg.solve(np.linalg.cholesky(C0), uu.T); m3 = (V ** 3).mean(1); m4 = (V ** 4).mean(1)
    print(" Cholesky m3", [repr(v) for v in m3], "m4", [repr(v) for v in m4],
          repr(n * m3 @ m3 / 6), repr(n * (m4 - 3) @ (m4 - 3) / 24))
    C1 = uu[:-1].T @ uu[1:] / n
    print(" C1 corr [y1 lagged, y3]", repr(C1[0, 2] / np.sqrt(C0[0, 0] * C0[2, 2])),
          "[y3 lagged, y1]", repr(C1[2, 0] / np.sqrt(C0[0, 0] * C0[2, 2])))
    z1, z2 = doornik_hansen(u)
    print(" Doornik-Hansen", [repr(v) for v in z1], [repr(v) for v in z2], repr(z1.sum()), repr(z2.sum()))
    s1, s3, joint = urzua(u)
    print(" Urzua", repr(s1.sum()), repr(s3.sum()), repr(joint))
    X = np.column_stack([x[1:-1, 0], x[:-2, 0], x[1:-1, 1], x[:-2, 1], x[1:-1, 2], x[:-2, 2], np.ones(n)])
    for j in (1, 2, 5):
        print(" LM", j, repr(lm(u, X, j)))
    for cross in (False, True):
        p, stat, r2 = white(u, X, cross)
        print(" White cross" if cross else " White", p, repr(stat), repr(r2[0]), repr(r2[5]))
    r2 = VAR(x[:, :2]).fit(2, trend='c')
    print("growth VAR(2) of y1 y2: Q12", repr(r2.test_whiteness(12).test_statistic),
          repr(r2.test_whiteness(12, adjusted=True).test_statistic))
    z = np.linalg.solve(np.linalg.cholesky(u.T @ u / n), u.T).T
    print(" Cholesky-standardised first", [repr(v) for v in z[0]], "last", [repr(v) for v in z[-1]])
    v = np.array([1.0, -2.0, 0.5, 3.0, -1.5, 4.0]); w = v - v.mean()
    print("one series m3", repr((w ** 3).mean() / (w ** 2).mean() ** 1.5))
    g = np.array([1, -1, 2, -2, 1, 0, -1.]); l = np.array([0, 1, 0, 2, -2, 1, 0.])
    Z = np.column_stack([np.ones(7), l]); e = g - Z @ np.linalg.lstsq(Z, g, rcond=None)[0]
    print("gap LM", repr((7 - 1 - 1 - 0.5) * np.log(g.var() / e.var())))
    lv = VAR(d[['realcons', 'realgdp', 'realinv']].values).fit(4, trend='c')
    print("levels VAR(4) (JMulTi macrodata_jmulti_c_diag.txt)")
    for h in (5, 16):
        w = lv.test_whiteness(h); wa = lv.test_whiteness(h, adjusted=True)
        print(" Q", h, repr(w.test_statistic), repr(w.pvalue), repr(wa.test_statistic), repr(wa.pvalue), w.df)
    print(" test_normality", repr(lv.test_normality().test_statistic))
    u0 = centred(lv.resid); n0 = u0.shape[0]; C0i = np.linalg.inv(u0.T @ u0 / n0); q = qa = 0
    for h in range(1, 17):
        C = u0[:-h].T @ u0[h:] / n0; tau = np.trace(C.T @ C0i @ C @ C0i); q += n0 * tau; qa += n0 * n0 * tau / (n0 - h)
        df = 9 * (h - 4)
        print(" lag", h, "%.7g %.7g" % (q, qa), "p %.4f %.4f" % (scipy.stats.chi2.sf(q, df), scipy.stats.chi2.sf(qa, df)) if df > 0 else "")
    V = np.linalg.solve(np.linalg.cholesky(u0.T @ u0 / n0), u0.T); m3 = (V ** 3).mean(1); m4 = (V ** 4).mean(1)
    normality_rows(m3, m4, n0 * m3 ** 2 / 6, n0 * (m4 - 3) ** 2 / 24)
    z1, z2 = doornik_hansen(lv.resid)
    D = np.diag(1 / np.sqrt(np.diag(u0.T @ u0 / n0))); lam, E = np.linalg.eigh(D @ (u0.T @ u0 / n0) @ D)
    V = E @ np.diag(lam ** -0.5) @ E.T @ D @ u0.T; m3 = (V ** 3).mean(1); m4 = (V ** 4).mean(1)
    print(" Doornik-Hansen (JMulTi joint 84.2158, skewness 10.2312, kurtosis 73.9847)")
    normality_rows(m3, m4, z1, z2)
    uu = centred(lv.resid); n = uu.shape[0]; C0 = uu.T @ uu / n
    lam, E = np.linalg.eigh(C0); V = E @ np.diag(lam ** -0.5) @ E.T @ uu.T
    m3 = (V ** 3).mean(1); m4 = (V ** 4).mean(1)
    print(" C0^-1/2 components, moment statistics", repr(n * m3 @ m3 / 6), repr(n * (m4 - 3) @ (m4 - 3) / 24))
    from statsmodels.tsa.vector_ar.vecm import VECM
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "estimation", "var", "denmark_data.h")
    text = open(header).read().split("kDenmarkData")[1]
    rows = [line.strip().strip("{},") for line in text.splitlines() if line.strip().startswith("{")]
    dk = np.array([[float(v) for v in row.split(",")] for row in rows if row])
    for diff in (1, 2):
        vr = VECM(dk, k_ar_diff=diff, coint_rank=1, deterministic="co").fit()
        w = vr.test_whiteness(8); wa = vr.test_whiteness(8, adjusted=True)
        print("Danish VEC k_ar_diff=%d: test_whiteness(8)" % diff, repr(w.test_statistic), repr(wa.test_statistic),
              "df", w.df, "df of lag", diff + 1, 16 * 1 - 4)


def bench(build, repetitions):
    rng = np.random.default_rng(91)
    k, T, p = 10, 10000, 2
    A1 = 0.3 * np.eye(k) + 0.02 * rng.standard_normal((k, k)); A2 = -0.1 * np.eye(k)
    y = np.zeros((T + p + 100, k))
    e = rng.standard_t(6, (T + p + 100, k))
    for t in range(2, len(y)):
        y[t] = A1 @ y[t - 1] + A2 @ y[t - 2] + e[t]
    y = y[100:]
    r = VAR(y).fit(p, trend='c')
    def timed(f):
        f()
        runs = []
        for _ in range(repetitions):
            start = time.perf_counter(); f(); runs.append((time.perf_counter() - start) * 1000)
        return statistics.median(runs)
    peer = {"BM_Portmanteau12": timed(lambda: r.test_whiteness(12)),
            "BM_Normality": timed(lambda: r.test_normality())}
    with tempfile.TemporaryDirectory() as folder:
        n = r.resid.shape[0]
        # Regressors in estimation order: each series at lags 1, 2, then C.
        X = np.column_stack([y[p - l:len(y) - l, j] for j in range(k) for l in (1, 2)] + [np.ones(n)])
        r.resid.T.astype('<f8').tofile(os.path.join(folder, "u.f64"))
        X.T.astype('<f8').tofile(os.path.join(folder, "x.f64"))
        env = dict(os.environ, OSTREL_BENCH_DATA=folder)
        out = subprocess.run([os.path.join(build, "bench", "estimation_bench"),
                              "--benchmark_filter=^(BM_Portmanteau12|BM_LagrangeMultiplier12|BM_Normality)(/|$)",
                              "--benchmark_format=json", "--benchmark_repetitions=%d" % repetitions,
                              "--benchmark_report_aggregates_only=true"],
                             env=env, check=True, capture_output=True, text=True).stdout
    ours = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            ours[b["run_name"]] = b["real_time"] / (1e6 if b["time_unit"] == "ns" else 1e3 if b["time_unit"] == "us" else 1)
    print("op\tOstrel ms\tstatsmodels ms")
    for name in ("BM_Portmanteau12", "BM_LagrangeMultiplier12", "BM_Normality"):
        print("%s\t%.2f\t%s" % (name, ours.get(name, float("nan")), "%.2f" % peer[name] if name in peer else "-"))


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "reference":
        reference()
    elif len(sys.argv) >= 3 and sys.argv[1] == "bench":
        bench(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 5)
    else:
        print(__doc__)
