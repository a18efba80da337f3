# The peer side of impulse_response_bench.cpp: statsmodels' analytic Cholesky
# impulse-response covariances over 24 periods and 1,000 Monte Carlo
# replications for a VAR(4) with 6 and 20 variables on 10^4 simulated
# observations. Run: /usr/bin/python3 bench/impulse_response_peers.py
import time
import numpy as np
from statsmodels.tsa.api import VAR

rng = np.random.default_rng(1)
for m in (6, 20):
    T = 10000
    x = np.zeros((T + 4, m))
    e = rng.standard_normal((T + 4, m))
    a = [np.array([[0.4 / ((lag + 1) * m) / (1 + abs(i - j)) for j in range(m)] for i in range(m)]) for lag in range(4)]
    for t in range(4, T + 4):
        x[t] = sum(a[lag] @ x[t - lag - 1] for lag in range(4)) + e[t]
    r = VAR(x[4:]).fit(4)
    ir = r.irf(24)
    start = time.perf_counter(); ir.cov(orth=True); analytic = time.perf_counter() - start
    start = time.perf_counter(); ir.errband_mc(orth=True, repl=1000, seed=1); mc = time.perf_counter() - start
    print(f"statsmodels m={m}: analytic {analytic * 1000:.1f} ms, Monte Carlo {mc * 1000:.1f} ms")
