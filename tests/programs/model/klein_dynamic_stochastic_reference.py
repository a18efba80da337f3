# The forecast moments of the dynamic Klein model I that
# klein_dynamic_stochastic.prg checks its stochastic solve against:
# two-stage least squares over 1921-1941 in numpy, the model written as
# A x(t) = B x(t-1) + c(t) + u(t) in x = (CONSUMP, INVEST, PRIVWAGE, GNP,
# CORPPROF, WAGES, CAPITALLAG), solved from the actual values of 1928, so
# that the mean follows the deterministic path and the variance
# V(t) = Phi V(t-1) Phi' + A^-1 S A^-T from V(1928) = 0, Phi = A^-1 B.
# Run from this folder: /usr/bin/python3 klein_dynamic_stochastic_reference.py
# (numpy 1.24). With "mc" as argument it also simulates 200,000 dynamic
# paths with normal draws of u, the model solved each year with them.
import sys
import numpy as np

d = np.genfromtxt('../../../examples/data/klein.csv', delimiter=',', names=True)
yr = d['year'].astype(int)
ix = lambda y: int(np.where(yr == y)[0][0])
C, P, W1, I, K, Y = d['consump'], d['corpProf'], d['privWage'], d['invest'], d['capitalLag'], d['gnp']
Wg, G, T, TR = d['govWage'], d['govExp'], d['taxes'], d['trend']
lag = lambda v: np.r_[np.nan, v[:-1]]
est = np.arange(ix(1921), ix(1941) + 1)
one = np.ones(len(yr))
Z = np.column_stack([one, G, T, Wg, TR, K, lag(P), lag(Y)])[est]


def tsls(y, X):
    X, y = X[est], y[est]
    Xh = Z @ np.linalg.lstsq(Z, X, rcond=None)[0]
    b = np.linalg.lstsq(Xh, y, rcond=None)[0]
    return b, y - X @ b


bc, ec = tsls(C, np.column_stack([one, P, lag(P), W1 + Wg]))
bi, ei = tsls(I, np.column_stack([one, P, lag(P), K]))
bw, ew = tsls(W1, np.column_stack([one, Y, lag(Y), TR]))
E = np.vstack([ec, ei, ew])
# "full": the residual covariance over 1921-1941, cross products / 21
# (v=f with the estimation sample 1921 1941).
# "default": cross products over the years before the forecast that have
# every residual, 1921-1928 (1920 has no lagged values) / 8, rescaled so
# that each variance is the equation's s.e. squared, SSR / (21 - 4).
pre = yr[est] <= 1928
S8 = E[:, pre] @ E[:, pre].T / pre.sum()
h = np.sqrt((E ** 2).sum(1) / (E.shape[1] - 4) / np.diag(S8))
covariances = {'full': E @ E.T / E.shape[1], 'default': S8 * np.outer(h, h)}

A = np.zeros((7, 7))
B = np.zeros((7, 7))
A[0, [0, 4, 5]] = [1, -bc[1], -bc[3]]
B[0, 4] = bc[2]
A[1, [1, 4, 6]] = [1, -bi[1], -bi[3]]
B[1, 4] = bi[2]
A[2, [2, 3]] = [1, -bw[1]]
B[2, 3] = bw[2]
A[3, [3, 0, 1]] = [1, -1, -1]
A[4, [4, 3, 2]] = [1, -1, 1]
A[5, [5, 2]] = [1, -1]
A[6, 6] = 1
B[6, [6, 1]] = [1, 1]
Ai = np.linalg.inv(A)
Phi = Ai @ B
L = np.zeros((7, 3))
L[0, 0] = L[1, 1] = L[2, 2] = 1
c = lambda t: np.array([bc[0], bi[0], bw[0] + bw[3] * TR[t], G[t], -T[t], Wg[t], 0.0])
start = np.array([C, I, W1, Y, P, W1 + Wg, K])[:, ix(1928)]
for name, S in covariances.items():
    x, V = start.copy(), np.zeros((7, 7))
    if len(sys.argv) > 1:
        rng = np.random.default_rng(2026)
        X = np.tile(start[:, None], (1, 200000))
        F = np.linalg.cholesky(S)
    for y in range(1929, 1942):
        x = Phi @ x + Ai @ c(ix(y))
        V = Phi @ V @ Phi.T + Ai @ L @ S @ L.T @ Ai.T
        line = '%s %d GNP mean %r variance %r' % (name, y, x[3], V[3, 3])
        if len(sys.argv) > 1:
            X = Phi @ X + (Ai @ c(ix(y)))[:, None] + Ai @ L @ (F @ rng.standard_normal((3, X.shape[1])))
            line += ' (simulated: mean %.4f s.d. %.4f, exact s.d. %.4f)' % (X[3].mean(), X[3].std(), np.sqrt(V[3, 3]))
        print(line)
