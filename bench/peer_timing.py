"""The timing every peer script uses, so that each figure beside ours is the same kind of number."""

import statistics
import time


def median_ms(fn, reps, warm_up=True):
    """Median wall time of `reps` calls of `fn` in milliseconds, after one untimed call when `warm_up`."""
    if warm_up:
        fn()
    samples = []
    for _ in range(reps):
        start = time.perf_counter()
        fn()
        samples.append(time.perf_counter() - start)
    return statistics.median(samples) * 1e3
