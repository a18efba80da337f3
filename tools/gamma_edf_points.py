#!/usr/bin/python3
"""Asymptotic upper-tail points of the Cramer-von Mises (W2), Watson (U2) and
Anderson-Darling (A2) statistics for the gamma distribution with parameters
estimated by maximum likelihood.

Under the null the estimated empirical process tends to a Gaussian process on
(0, 1) with covariance K(s, t) = min(s, t) - s t - g(s)' I^-1 g(t), where g is
the derivative of the distribution function in the estimated parameters at
the quantile of t and I the Fisher information of one observation. Each
statistic is then a weighted sum of independent chi-square(1) variables whose
weights are the eigenvalues of K (weighted by 1/(t(1-t)) for A2, centred for
U2); the eigenvalues come from a Nystrom discretisation on Gauss-Legendre
nodes and the points from Imhof's inversion of the characteristic function.

mask 1: scale estimated, shape known; 2: shape estimated, scale known;
3: both estimated. Prints the rows the EDF tests look up.
"""
import sys
import numpy as np
from scipy import special, integrate, optimize

NODES = int(sys.argv[1]) if len(sys.argv) > 1 else 400
LEVELS = {1: [0.10, 0.05, 0.025, 0.01], 2: [0.25, 0.10, 0.05, 0.025, 0.01, 0.005],
          3: [0.25, 0.10, 0.05, 0.025, 0.01, 0.005]}


def derivatives(shape, t):
    x = special.gammaincinv(shape, t)
    density = np.exp((shape - 1) * np.log(x) - x - special.gammaln(shape))
    d_scale = -x * density                       # at scale 1
    h = 1e-5 * shape
    d_shape = (special.gammainc(shape + h, x) - special.gammainc(shape - h, x)) / (2 * h)
    return d_scale, d_shape


def covariance(shape, mask, t):
    s, u = np.meshgrid(t, t, indexing="ij")
    k = np.minimum(s, u) - s * u
    d_scale, d_shape = derivatives(shape, t)
    info = np.array([[shape, 1.0], [1.0, special.polygamma(1, shape)]])
    g = np.vstack([d_scale, d_shape])
    keep = [0] if mask == 1 else [1] if mask == 2 else [0, 1]
    g = g[keep]
    inv = np.linalg.inv(info[np.ix_(keep, keep)])
    return k - g.T @ inv @ g


def weights(shape, mask, statistic, nodes, w):
    k = covariance(shape, mask, nodes)
    if statistic == "U2":
        a = k @ w
        total = w @ a
        k = k - a[:, None] - a[None, :] + total
    if statistic == "A2":
        r = 1 / np.sqrt(nodes * (1 - nodes))
        k = k * r[:, None] * r[None, :]
    sw = np.sqrt(w)
    lam = np.linalg.eigvalsh(sw[:, None] * k * sw[None, :])
    return lam[lam > 1e-12]


def tail(x, lam):
    def integrand(u):
        theta = 0.5 * np.sum(np.arctan(lam * u)) - 0.5 * x * u
        rho = np.exp(0.25 * np.sum(np.log1p((lam * u) ** 2)))
        return np.sin(theta) / (u * rho)
    value, _ = integrate.quad(integrand, 0, np.inf, limit=2000, epsabs=1e-11)
    return 0.5 + value / np.pi


def point(level, lam):
    mean = lam.sum()
    return optimize.brentq(lambda x: tail(x, lam) - level, 1e-4, 50 * mean, xtol=1e-9)


def main():
    x, w = np.polynomial.legendre.leggauss(NODES)
    nodes, w = (x + 1) / 2, w / 2
    shapes = [float(a) for a in sys.argv[2:]] or [1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 1e4]
    for statistic in ("W2", "U2", "A2"):
        for mask in (1, 2, 3):
            for shape in shapes:
                lam = weights(shape, mask, statistic, nodes, w)
                row = [point(a, lam) for a in LEVELS[mask]]
                print(statistic, mask, shape, " ".join(f"{v:.4f}" for v in row))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
