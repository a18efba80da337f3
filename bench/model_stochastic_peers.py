"""numpy's side of model_stochastic_bench.cpp: the same linear 1,000-equation
model, every equation shocked by normal innovations with the covariance of
the residuals of the same actual series (sum of products over the larger
count, no mean subtracted), simulated in reduced form over 100 periods for
1,000 repetitions with batched draws (one matrix of draws per period for
all repetitions), then the mean, standard deviation and 2.5%/97.5% Hazen
quantiles per variable and period. Run: OPENBLAS_NUM_THREADS=1
/usr/bin/python3 bench/model_stochastic_peers.py; prints the time in ms and
the mean of Y0 at the last period."""
import math
import time

import numpy as np

B, R, T, REPS = 50, 475, 100, 1000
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
# Actuals 1 + 0.01 sin(7t + 3k) for each stem; residuals A y_t - b_t.
act = np.empty((T + 1, n))
for t in range(T + 1):
    for k in range(R):
        act[t, ry + k] = 1 + 0.01 * math.sin(7.0 * t + 3.0 * k)
        act[t, sy + k] = 1 + 0.01 * math.sin(7.0 * t + 3.0 * k)
    for k in range(B):
        act[t, yy + k] = 1 + 0.01 * math.sin(7.0 * t + 3.0 * k)


def rhs(t, y_prev):
    b = np.zeros((n,) + y_prev.shape[1:])
    for k in range(R):
        b[ry + k] = 1.01 * x[t, k % B] + 0.5 * x[t, (k + 1) % B]
    b[yy:yy + B] = (x[t] + 0.1 * y_prev.T).T
    return b


def run():
    e = np.array([A @ act[t] - rhs(t, act[t - 1, yy:yy + B][:, None])[:, 0] for t in range(1, T + 1)])
    S = e.T @ e / T
    w, v = np.linalg.eigh(S)
    keep = w >= n * w.max() * 2.220446e-16
    F = v[:, keep] * np.sqrt(w[keep])
    Ainv = np.linalg.inv(A)
    rng = np.random.default_rng(1)
    y_prev = np.ones((B, REPS)) * act[0, yy:yy + B][:, None]
    out = np.empty((T, n, REPS))
    for t in range(1, T + 1):
        z = rng.standard_normal((F.shape[1], REPS))
        y = Ainv @ (rhs(t, y_prev) + F @ z)
        out[t - 1] = y
        y_prev = y[yy:yy + B]
    mean = out.mean(axis=2)
    sd = out.std(axis=2)
    q = np.quantile(out, [0.025, 0.975], axis=2, method="hazen")
    return mean, sd, q


start = time.perf_counter()
mean, sd, q = run()
print("numpy reduced-form simulation, 1000 repetitions: %.0f ms; mean of Y0 at the last period %.6g"
      % ((time.perf_counter() - start) * 1000, mean[-1, yy]))
