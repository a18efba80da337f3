#!/usr/bin/python3
"""Checks johtab.bin against a second, independent simulation: for every
block (n - r = 1..12, both statistics, five cases) the share of new draws
above the table's 90%, 95% and 99% quantiles, extrapolated in the step
count by the generator's own rule, must equal 10%, 5% and 1% within the
noise of both: z = (share - size) / sqrt(se_share^2 + (slope * se_q)^2),
with se_q the table's standard error of the quantile and slope the
probability per unit of the statistic around it.

Usage: /usr/bin/python3 tools/check_johtab.py [table] [replications] [processes]
       (default app/johtab.bin, 200,000 replications with seed 20261217)

Prints the largest |z| and every check beyond 3; of 360 honest checks
about one lies beyond 3 by chance.
"""
import importlib.util
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_johtab", os.path.join(HERE, "make_johtab.py"))
gen = importlib.util.module_from_spec(spec)
spec.loader.exec_module(gen)

SIZES = (0.10, 0.05, 0.01)


def read_table(path):
    pairs = np.fromfile(path, dtype="<f8").reshape(120, gen.ROWS, 2)[:, ::-1, :]
    return pairs[:, :, 0], pairs[:, :, 1]


def shares(task):
    """One batch of the second seed: the shares above each critical value."""
    batch, replications, critical = task
    rng = np.random.default_rng([20261217, batch])
    above = {}
    for steps, m, case, e, t in gen.draws(rng, replications):
        for kind, values in ((1, e), (2, t)):
            block = ((m - 1) * 2 + kind - 1) * 5 + gen.CASES.index(case)
            counts = (values[:, None] > critical[block][None, :]).sum(axis=0)
            key = (steps, block)
            above[key] = above.get(key, 0) + counts
    return {key: value / replications for key, value in above.items()}


def main():
    import multiprocessing

    path = sys.argv[1] if len(sys.argv) > 1 else "app/johtab.bin"
    replications = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
    processes = int(sys.argv[3]) if len(sys.argv) > 3 else (os.cpu_count() or 1)
    quantiles, errors = read_table(path)
    probs = gen.probabilities("app/urctab.bin")
    rows = [int(np.argmin(np.abs(probs - (1 - size)))) for size in SIZES]
    critical = {block: quantiles[block, rows] for block in range(120)}
    tasks = [(batch, replications // gen.BATCHES, critical) for batch in range(gen.BATCHES)]
    with multiprocessing.Pool(processes) as pool:
        batches = pool.map(shares, tasks)
    worst, beyond = 0.0, []
    for block in range(120):
        each = np.array([gen.extrapolate([b[(steps, block)] for steps in gen.STEPS]) for b in batches])
        share = each.mean(axis=0)
        se_share = each.std(axis=0, ddof=1) / np.sqrt(len(batches))
        for j, (size, row) in enumerate(zip(SIZES, rows)):
            slope = (probs[row + 1] - probs[row - 1]) / (quantiles[block, row + 1] - quantiles[block, row - 1])
            z = (share[j] - size) / np.hypot(se_share[j], slope * errors[block, row])
            worst = max(worst, abs(z))
            if abs(z) > 3:
                beyond.append((block, size, share[j], z))
    print("checks: %d, largest |z| %.2f, beyond 3: %d" % (120 * len(SIZES), worst, len(beyond)))
    for block, size, share, z in beyond:
        print("  block %d size %.2f share %.5f z %.2f" % (block, size, share, z))


if __name__ == "__main__":
    main()
