# Roots of four MINPACK test problems by scipy.optimize.root(f, x0,
# method="hybr") for hybrid_root_finder_test.cpp.
# Run: /usr/bin/python3 hybrid_root_finder_reference.py
import numpy as np
from scipy.optimize import root


def rosenbrock(x):
    return [10 * (x[1] - x[0] ** 2), 1 - x[0]]


def powell_badly_scaled(x):
    return [1e4 * x[0] * x[1] - 1, np.exp(-x[0]) + np.exp(-x[1]) - 1.0001]


def helical_valley(x):
    t = np.arctan(x[1] / x[0]) / (2 * np.pi)
    if x[0] < 0:
        t += 0.5
    return [10 * (x[2] - 10 * t), 10 * (np.hypot(x[0], x[1]) - 1), x[2]]


def broyden_tridiagonal(x):
    n = len(x)
    f = []
    for i in range(n):
        left = x[i - 1] if i > 0 else 0
        right = x[i + 1] if i < n - 1 else 0
        f.append((3 - 2 * x[i]) * x[i] - left - 2 * right + 1)
    return f


for name, f, x0 in [("rosenbrock", rosenbrock, [-1.2, 1]), ("powell", powell_badly_scaled, [0, 1]),
                    ("helical", helical_valley, [-1, 0, 0]), ("broyden", broyden_tridiagonal, [-1.0] * 10)]:
    r = root(f, x0, method="hybr", options={"xtol": 1e-14})
    print(name, r.success, r.status, ", ".join("%.17g" % v for v in r.x), np.linalg.norm(f(r.x)))
