#!/usr/bin/python3
"""Writes johtab.bin, the table file of the Johansen critical values and
p-values: simulated quantiles of the asymptotic trace and maximum-eigenvalue
statistics for n - r = 1..12 common trends under the five trend cases, with
the standard error of each quantile.

Usage: /usr/bin/python3 tools/make_johtab.py [output] [replications] [processes]
       (default app/johtab.bin, 100000 replications of 250 and of 1000
       steps, on half the processors; about 20 minutes of processor time)

The statistics are the Brownian functionals of the likelihood-ratio tests:
with W a standard Brownian motion of m = n - r dimensions and F the process
of the trend case,

    M = (int F dW')' (int F F')^-1 (int F dW'),  trace = tr M,
    maximum eigenvalue = the largest eigenvalue of M,

    A (no deterministic terms):        F = W
    B (constant in the relations):     F = (W', 1)'
    C (constant, trend in the data):   F = (W_1 .. W_m-1, u), demeaned
    D (trend in the relations):        F = (W', u)', demeaned
    E (trend, quadratic in the data):  F = (W_1 .. W_m-1, u^2), detrended

approximated by random walks of T steps. M does not change when F is
multiplied by a nonsingular matrix, so the walks need no scaling.

Layout, little-endian IEEE doubles, nothing else: 120 blocks of 221
(quantile, standard error) pairs, block ((m - 1) * 2 + kind - 1) * 5 + case
for kind 1 (maximum eigenvalue) or 2 (trace) and case 0..4 in the order
A, C, E, B, D, and the pairs of a block stored last probability first. The
221 probabilities are those of urctab.bin, whose first 3,536 bytes hold them.
"""
import struct
import sys

import numpy as np

ROWS = 221
BATCHES = 20
CASES = "ACEBD"


def probabilities(urctab):
    with open(urctab, "rb") as f:
        head = f.read(ROWS * 16)
    values = struct.unpack("<%dd" % (2 * ROWS), head)
    return np.array(values[0::2])


def design(case, walks, steps):
    """F_t for t = 1..T from the walks W_(t-1): (reps, T, k)."""
    reps, _, m = walks.shape
    u = (np.arange(steps, dtype=float) / steps)[None, :, None]
    u = np.broadcast_to(u, (reps, steps, 1))
    if case == "A":
        return walks
    if case == "B":
        return np.concatenate([walks, np.ones((reps, steps, 1))], axis=2)
    if case == "C":
        f = np.concatenate([walks[:, :, : m - 1], u], axis=2)
        return f - f.mean(axis=1, keepdims=True)
    if case == "D":
        f = np.concatenate([walks, u], axis=2)
        return f - f.mean(axis=1, keepdims=True)
    # E: detrended against a constant and a linear trend.
    f = np.concatenate([walks[:, :, : m - 1], u * u], axis=2)
    x = np.stack([np.ones(steps), np.arange(steps, dtype=float) / steps], axis=1)
    coefficients = np.linalg.solve(x.T @ x, x.T @ f)  # (reps, 2, k)
    return f - x @ coefficients


def statistics(rng, case, m, reps, steps):
    shocks = rng.standard_normal((reps, steps, m))
    walks = np.cumsum(shocks, axis=1) - shocks  # W at t - 1
    f = design(case, walks, steps)
    ft = np.ascontiguousarray(np.transpose(f, (0, 2, 1)))
    a = ft @ shocks
    b = ft @ f
    mm = np.transpose(a, (0, 2, 1)) @ np.linalg.solve(b, a)
    mm = 0.5 * (mm + np.transpose(mm, (0, 2, 1)))
    eig = np.linalg.eigvalsh(mm)
    return eig[:, -1], eig.sum(axis=1)


def simulate(task):
    """Both statistics' quantiles and standard errors for m trends and a case.

    The random walks bias the quantiles by about c / T, which grows with m
    (near 1.5% at m = 12 and T = 1000): two step counts T and 4T remove it
    by Richardson's rule, q = (4 q(4T) - q(T)) / 3, batch by batch so that
    the spread of the batches gives the standard error of the combination.
    """
    m, case, replications, steps, probs = task
    rng = np.random.default_rng([19990101, m, CASES.index(case)])
    per_batch = replications // BATCHES
    chunk = 500
    result = {}
    draws = {(kind, t): [] for kind in (1, 2) for t in (steps, 4 * steps)}
    for _ in range(BATCHES):
        for t in (steps, 4 * steps):
            maxeig, trace = [], []
            for start in range(0, per_batch, chunk):
                e, tr = statistics(rng, case, m, min(chunk, per_batch - start), t)
                maxeig.append(e)
                trace.append(tr)
            draws[(1, t)].append(np.concatenate(maxeig))
            draws[(2, t)].append(np.concatenate(trace))
    for kind in (1, 2):
        short, long = draws[(kind, steps)], draws[(kind, 4 * steps)]
        each = np.array([(4 * np.quantile(b, probs) - np.quantile(a, probs)) / 3 for a, b in zip(short, long)])
        whole = (4 * np.quantile(np.concatenate(long), probs) - np.quantile(np.concatenate(short), probs)) / 3
        # Quantiles rise with the probability; the combination can break
        # that by noise in the far tails only.
        whole = np.maximum.accumulate(whole)
        errors = each.std(axis=0, ddof=1) / np.sqrt(BATCHES)
        result[((m - 1) * 2 + kind - 1) * 5 + CASES.index(case)] = (whole, errors)
    print("m=%d case %s done" % (m, case), flush=True)
    return result


def main():
    import multiprocessing
    import os

    output = sys.argv[1] if len(sys.argv) > 1 else "app/johtab.bin"
    replications = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    processes = int(sys.argv[3]) if len(sys.argv) > 3 else max(1, (os.cpu_count() or 2) // 2)
    steps = 250
    probs = probabilities("app/urctab.bin")
    tasks = [(m, case, replications, steps, probs) for m in range(12, 0, -1) for case in CASES]
    blocks = {}
    with multiprocessing.Pool(processes) as pool:
        for result in pool.imap_unordered(simulate, tasks):
            blocks.update(result)
    with open(output, "wb") as out:
        for index in range(120):
            quantiles, errors = blocks[index]
            for i in range(ROWS - 1, -1, -1):
                out.write(struct.pack("<dd", quantiles[i], errors[i]))
    print("wrote", output)


if __name__ == "__main__":
    main()
