#!/usr/bin/python3
"""Writes johtab.bin, the table file of the Johansen critical values and
p-values: our own simulated quantiles of the asymptotic trace and
maximum-eigenvalue statistics for n - r = 1..12 common trends under the five
trend cases, with the standard error of each quantile. These are not
MacKinnon, Haug and Michelis' published response surfaces.

Usage: /usr/bin/python3 tools/make_johtab.py [output] [replications] [processes]
       (default app/johtab.bin, 1,000,000 replications on every processor;
       about an hour of processor time)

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

(the C and E laws are those of drifting trends, not of the estimator on
driftless walks). M does not change when F is multiplied by a nonsingular
matrix, so only the shocks need unit variance. Each replication draws one 12-dimensional
random walk of 2,000 steps; its first m coordinates serve every m and case,
and the same shocks summed in pairs and fours give the walks of 1,000 and
500 steps. The quantiles of the three step counts are extrapolated to an
infinite one by Richardson's rule for a bias in 1/T and 1/T^2,
q = (8 q(2000) - 6 q(1000) + q(500)) / 3, batch by batch (20 batches) so
that the mean of the batches is the quantile and their spread its
standard error. The seed is fixed
(19990101, with the batch number), so a run gives the same file for the
same replications and processes.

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
TRENDS = 12
STEPS = (500, 1000, 2000)


def probabilities(urctab):
    with open(urctab, "rb") as f:
        head = f.read(ROWS * 16)
    values = struct.unpack("<%dd" % (2 * ROWS), head)
    return np.array(values[0::2])


def moments(shocks):
    """Sums over t of z z' and z e' for z_t = (W_(t-1), 1, u, u^2).

    shocks: (reps, T, 12). Returns zz (reps, 15, 15) and ze (reps, 15, 12).
    """
    reps, steps, _ = shocks.shape
    walks = np.cumsum(shocks, axis=1) - shocks
    u = np.arange(steps, dtype=float) / steps
    deterministic = np.broadcast_to(np.stack([np.ones(steps), u, u * u], axis=1), (reps, steps, 3))
    z = np.concatenate([walks, deterministic], axis=2)
    zt = np.ascontiguousarray(np.transpose(z, (0, 2, 1)))
    return zt @ z, zt @ shocks


def case_statistics(zz, ze, case, m):
    """The maximum-eigenvalue and trace statistics of every replication."""
    one, trend, square = TRENDS, TRENDS + 1, TRENDS + 2
    if case == "A":
        keep, partial = list(range(m)), []
    elif case == "B":
        keep, partial = list(range(m)) + [one], []
    elif case == "C":
        keep, partial = list(range(m - 1)) + [trend], [one]
    elif case == "D":
        keep, partial = list(range(m)) + [trend], [one]
    else:
        keep, partial = list(range(m - 1)) + [square], [one, trend]
    b = zz[:, keep][:, :, keep]
    a = ze[:, keep, :m]
    if partial:
        # The regressors are corrected for the unrestricted terms: the
        # partial moments S_ff - S_fx S_xx^-1 S_xf and S_fe - S_fx S_xx^-1 S_xe.
        sxx = zz[:, partial][:, :, partial]
        sxf = zz[:, partial][:, :, keep]
        sxe = ze[:, partial, :m]
        solved_f = np.linalg.solve(sxx, sxf)
        solved_e = np.linalg.solve(sxx, sxe)
        b = b - np.transpose(sxf, (0, 2, 1)) @ solved_f
        a = a - np.transpose(sxf, (0, 2, 1)) @ solved_e
    chol = np.linalg.cholesky(b)
    g = np.linalg.solve(chol, a)  # M = g'g
    trace = np.einsum("rij,rij->r", g, g)
    mm = np.transpose(g, (0, 2, 1)) @ g
    maxeig = np.linalg.eigvalsh(mm)[:, -1] if m > 1 else trace
    return maxeig, trace


def draws(rng, replications):
    """Both statistics of every step count, m and case, chunk by chunk:
    yields (steps, m, case, maximum eigenvalues, traces)."""
    chunk = 250
    for start in range(0, replications, chunk):
        reps = min(chunk, replications - start)
        shocks = rng.standard_normal((reps, STEPS[-1], TRENDS))
        for steps in STEPS:
            factor = STEPS[-1] // steps
            # Unit variance again: M grows with the shocks' variance.
            coarse = shocks.reshape(reps, steps, factor, TRENDS).sum(axis=2) / np.sqrt(factor)
            zz, ze = moments(coarse)
            for m in range(1, TRENDS + 1):
                for case in CASES:
                    e, t = case_statistics(zz, ze, case, m)
                    yield steps, m, case, e, t


def simulate(task):
    """One batch: for each step count, m and case, both statistics."""
    batch, replications = task
    rng = np.random.default_rng([19990101, batch])
    out = {}
    for steps, m, case, e, t in draws(rng, replications):
        out.setdefault((steps, m, case, 1), []).append(e)
        out.setdefault((steps, m, case, 2), []).append(t)
    probs = probabilities("app/urctab.bin")
    print("batch %d done" % batch, flush=True)
    return {key: np.quantile(np.concatenate(value), probs) for key, value in out.items()}


def extrapolate(q):
    return (8 * q[2] - 6 * q[1] + q[0]) / 3


def main():
    import multiprocessing
    import os

    output = sys.argv[1] if len(sys.argv) > 1 else "app/johtab.bin"
    replications = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
    processes = int(sys.argv[3]) if len(sys.argv) > 3 else (os.cpu_count() or 1)
    tasks = [(batch, replications // BATCHES) for batch in range(BATCHES)]
    with multiprocessing.Pool(processes) as pool:
        batches = pool.map(simulate, tasks)
    blocks = {}
    for m in range(1, TRENDS + 1):
        for case in CASES:
            for kind in (1, 2):
                keys = [(steps, m, case, kind) for steps in STEPS]
                each = np.array([extrapolate([b[k] for k in keys]) for b in batches])
                whole = each.mean(axis=0)
                # Quantiles rise with the probability; the extrapolation can
                # break that by noise in the far tails only.
                whole = np.maximum.accumulate(whole)
                errors = each.std(axis=0, ddof=1) / np.sqrt(BATCHES)
                blocks[((m - 1) * 2 + kind - 1) * 5 + CASES.index(case)] = (whole, errors)
    with open(output, "wb") as out:
        for index in range(120):
            quantiles, errors = blocks[index]
            for i in range(ROWS - 1, -1, -1):
                out.write(struct.pack("<dd", quantiles[i], errors[i]))
    print("wrote", output)


if __name__ == "__main__":
    main()
