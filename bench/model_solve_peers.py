"""numpy's side of model_solve_bench.cpp: the same linear 1,000-equation model
(475 recursive equations, a 50-equation block, 475 more) solved
dynamically over 100 periods by one dense numpy.linalg.solve of all 1,000
equations per period. Run: /usr/bin/python3 bench/model_solve_peers.py
(OPENBLAS_NUM_THREADS=1 for one thread); prints the median time of 5 runs
in ms and Y0 at the last period."""
import math
import time

import numpy as np

B, R, T = 50, 475, 100
n = 2 * R + B
x = np.array([[1 + 0.1 * math.sin(t + i) for i in range(B)] for t in range(T + 1)])
A = np.eye(n)
ry, yy, sy = 0, R, R + B
for i in range(B):
    A[yy + i, yy + (i + 1) % B] -= 0.3
    A[yy + i, yy + (i + 7) % B] += 0.2
    A[yy + i, ry + (9 * i) % R] -= 0.001
for k in range(R):
    A[sy + k, yy + k % B] -= 0.5
    A[sy + k, ry + k] -= 0.1


def solve():
    y_prev = np.ones(B)
    out = None
    for t in range(1, T + 1):
        b = np.zeros(n)
        for k in range(R):
            b[ry + k] = 1.01 * x[t, k % B] + 0.5 * x[t, (k + 1) % B]
        b[yy:yy + B] = x[t] + 0.1 * y_prev
        out = np.linalg.solve(A, b)
        y_prev = out[yy:yy + B]
    return out


times = []
for _ in range(5):
    start = time.perf_counter()
    last = solve()
    times.append((time.perf_counter() - start) * 1000)
print("numpy dense per-period solve: %.2f ms (median of 5); Y0 at the last period %.15g"
      % (sorted(times)[2], last[yy]))
