"""Reference values of the formula function table, printed as C++ rows.

Run: /usr/bin/python3 tests/expr/formula_functions_reference.py
Distribution functions come from scipy.stats and scipy.special, the
bivariate normal from an mpmath quadrature, moving windows from pandas
rolling on the data below, annuities from the numpy-financial formulas
written out here.
"""
import math
import mpmath as mp
import numpy as np
import pandas as pd
from scipy import special as sp
from scipy import stats as st

rows = []


def row(text, value):
    rows.append((text, value))


ged_scale = lambda r: math.sqrt(math.gamma(1 / r) / math.gamma(3 / r))

row("@CNORM(1.3)", st.norm.cdf(1.3))
row("@DNORM(0.7)", st.norm.pdf(0.7))
row("@QNORM(0.975)", st.norm.ppf(0.975))
row("@LOGIT(0.4)", st.logistic.cdf(0.4))
row("@CLOGISTIC(0.4)", st.logistic.cdf(0.4))
row("@DLOGISTIC(0.4)", st.logistic.pdf(0.4))
row("@QLOGISTIC(0.3)", st.logistic.ppf(0.3))
row("@CEXTREME(0.5)", st.gumbel_l.cdf(0.5))
row("@DEXTREME(0.5)", st.gumbel_l.pdf(0.5))
row("@QEXTREME(0.3)", st.gumbel_l.ppf(0.3))
row("@CLAPLACE(-0.5)", st.laplace.cdf(-0.5))
row("@DLAPLACE(-0.5)", st.laplace.pdf(-0.5))
row("@QLAPLACE(0.8)", st.laplace.ppf(0.8))
row("@FACT(6)", 720.0)
row("@FACTLOG(10)", sp.gammaln(11))
row("@GAMMA(4.5)", sp.gamma(4.5))
row("@GAMMALOG(4.5)", sp.gammaln(4.5))
row("@ERF(0.6)", sp.erf(0.6))
row("@ERFC(0.6)", sp.erfc(0.6))
row("@TDIST(1.5, 4)", 2 * st.t.sf(1.5, 4))
row("@DTDIST(1.5, 4)", st.t.pdf(1.5, 4))
row("@CTDIST(1.5, 4)", st.t.cdf(1.5, 4))
row("@QTDIST(0.9, 4)", st.t.ppf(0.9, 4))
row("@CHISQ(3.2, 2)", st.chi2.sf(3.2, 2))
row("@CCHISQ(3.2, 2)", st.chi2.cdf(3.2, 2))
row("@DCHISQ(3.2, 2)", st.chi2.pdf(3.2, 2))
row("@QCHISQ(0.95, 3)", st.chi2.ppf(0.95, 3))
row("@CPOISSON(3, 2.5)", st.poisson.cdf(3, 2.5))
row("@DPOISSON(3, 2.5)", st.poisson.pmf(3, 2.5))
row("@QPOISSON(0.5, 2.5)", st.poisson.ppf(0.5, 2.5))
row("@BINOMIAL(10, 3)", 120.0)
row("@BINOMIALLOG(10, 3)", math.log(120))
row("@BETA(2.5, 1.5)", sp.beta(2.5, 1.5))
row("@BETALOG(2.5, 1.5)", sp.betaln(2.5, 1.5))
row("@GAMMAINC(2.5, 1.7)", sp.gammainc(2.5, 1.7))
row("@GAMMAINCINV(2.5, 0.4)", sp.gammaincinv(2.5, 0.4))
row("@CEXP(1.2, 2)", st.expon.cdf(1.2, scale=2))
row("@DEXP(1.2, 2)", st.expon.pdf(1.2, scale=2))
row("@QEXP(0.5, 2)", st.expon.ppf(0.5, scale=2))
row("@CGED(0.5, 1.5)", st.gennorm.cdf(0.5, 1.5, scale=ged_scale(1.5)))
row("@DGED(0.5, 1.5)", st.gennorm.pdf(0.5, 1.5, scale=ged_scale(1.5)))
row("@QGED(0.8, 1.5)", st.gennorm.ppf(0.8, 1.5, scale=ged_scale(1.5)))
row("@DLOGGED(0.5, 1.5)", st.gennorm.logpdf(0.5, 1.5, scale=ged_scale(1.5)))
row("@FDIST(2.5, 3, 10)", st.f.sf(2.5, 3, 10))
row("@DFDIST(2.5, 3, 10)", st.f.pdf(2.5, 3, 10))
row("@CFDIST(2.5, 3, 10)", st.f.cdf(2.5, 3, 10))
row("@QFDIST(0.9, 3, 10)", st.f.ppf(0.9, 3, 10))
row("@CWEIB(1.5, 2, 1.3)", st.weibull_min.cdf(1.5, 1.3, scale=2))
row("@DWEIB(1.5, 2, 1.3)", st.weibull_min.pdf(1.5, 1.3, scale=2))
row("@QWEIB(0.6, 2, 1.3)", st.weibull_min.ppf(0.6, 1.3, scale=2))
row("@CBINOM(3, 10, 0.4)", st.binom.cdf(3, 10, 0.4))
row("@DBINOM(3, 10, 0.4)", st.binom.pmf(3, 10, 0.4))
row("@QBINOM(0.5, 10, 0.4)", st.binom.ppf(0.5, 10, 0.4))
row("@CNEGBIN(3, 5, 0.4)", st.nbinom.cdf(3, 5, 0.4))
row("@DNEGBIN(3, 5, 0.4)", st.nbinom.pmf(3, 5, 0.4))
row("@QNEGBIN(0.5, 5, 0.4)", st.nbinom.ppf(0.5, 5, 0.4))
row("@CLOGNORM(1.5, 0.2, 0.8)", st.lognorm.cdf(1.5, 0.8, scale=math.exp(0.2)))
row("@DLOGNORM(1.5, 0.2, 0.8)", st.lognorm.pdf(1.5, 0.8, scale=math.exp(0.2)))
row("@QLOGNORM(0.3, 0.2, 0.8)", st.lognorm.ppf(0.3, 0.8, scale=math.exp(0.2)))
row("@BETAINC(0.3, 2, 3)", sp.betainc(2, 3, 0.3))
row("@BETAINCINV(0.4, 2, 3)", sp.betaincinv(2, 3, 0.4))
row("@DBETA(0.3, 2, 3)", st.beta.pdf(0.3, 2, 3))
row("@CBETA(0.3, 2, 3)", st.beta.cdf(0.3, 2, 3))
row("@QBETA(0.6, 2, 3)", st.beta.ppf(0.6, 2, 3))
row("@DGAMMA(1.5, 2, 3)", st.gamma.pdf(1.5, 3, scale=2))
row("@CGAMMA(1.5, 2, 3)", st.gamma.cdf(1.5, 3, scale=2))
row("@QGAMMA(0.4, 2, 3)", st.gamma.ppf(0.4, 3, scale=2))
row("@DUNIF(0.3, 0, 2)", 0.5)
row("@CUNIF(0.3, 0, 2)", 0.15)
row("@QUNIF(0.25, 0, 2)", 0.5)
row("@CPARETO(3, 1, 2)", st.pareto.cdf(3, 2, scale=1))
row("@DPARETO(3, 1, 2)", st.pareto.pdf(3, 2, scale=1))
row("@QPARETO(0.5, 1, 2)", st.pareto.ppf(0.5, 2, scale=1))
row("@DBVNORM(0.3, -0.2, 0.5)", st.multivariate_normal.pdf([0.3, -0.2], cov=[[1, 0.5], [0.5, 1]]))

mp.mp.dps = 30


def bvn(x, y, r):
    # P(X < x, Y < y) = integral of phi(t) Phi((y - r t) / sqrt(1 - r^2)) up to x.
    s = mp.sqrt(1 - r * r)
    f = lambda t: mp.npdf(t) * mp.ncdf((y - r * t) / s)
    return float(mp.quad(f, [-mp.inf, x]))


for x, y, r in [(0, 0, 0), (0.5, -0.3, 0.2), (1.2, 0.4, -0.6), (-0.7, -1.1, 0.9),
                (2.0, 1.5, 0.95), (0.3, 0.8, -0.97), (-1.5, 2.5, 0.5)]:
    row("@CBVNORM(%s, %s, %s)" % (x, y, r), bvn(mp.mpf(x), mp.mpf(y), mp.mpf(r)))


# Annuities: numpy-financial's present value, payment, future value and
# periods with our sign convention (payments and the future value enter
# with the sign opposite to numpy-financial's).
def npf_pv(r, n, pmt, fv=0, when=0):
    return (fv + pmt * (1 + r * when) / r * ((1 + r) ** n - 1)) / (1 + r) ** n


def npf_pmt(r, n, pv, fv=0, when=0):
    # pv = pmt (1 + r w) ((1 + r)^n - 1) / (r (1 + r)^n) + fv / (1 + r)^n
    a = (1 + r) ** n
    return (pv - fv / a) * r * a / ((1 + r * when) * (a - 1))


row("@PV(0.1, 2, 100)", npf_pv(0.1, 2, 100))
row("@PV(0.05, 10, 50, 200)", npf_pv(0.05, 10, 50, 200))
row("@PV(0.05, 10, 50, 200, 1)", npf_pv(0.05, 10, 50, 200, 1))
row("@PMT(0.05, 10, 1000)", npf_pmt(0.05, 10, 1000))
row("@PMT(0.05, 10, 1000, 100, 1)", npf_pmt(0.05, 10, 1000, 100, 1))
row("@RATE(2, 100, %r)" % npf_pv(0.1, 2, 100), 0.1)
row("@RATE(10, 50, %r, 200)" % npf_pv(0.05, 10, 50, 200), 0.05)
row("@NPER(0, 10, 100)", 10.0)
row("@NPER(0.05, 50, %r)" % npf_pv(0.05, 10, 50), 10.0)

print("// Generated rows: formula, value.")
for text, value in rows:
    print('    {"%s", %r},' % (text.replace('"', '\\"'), float(value)))

# Moving windows of one and two series.
X = [1.5, -2.0, 0.0, 4.0, np.nan, 0.25, 3.0, 10.0, 2.0, -1.0, 5.0, 7.0]
Y = [2.0, 2.0, -1.0, 3.0, 5.0, 0.5, 3.0, -4.0, 1.0, np.nan, 2.0, 6.0]
x = pd.Series(X)
y = pd.Series(Y)
sumsq = lambda v: float(np.sum(v * v))
skew = lambda v: st.skew(v, bias=True)
kurt = lambda v: st.kurtosis(v, fisher=False, bias=True)
nonna = lambda f: (lambda v: f(v[~np.isnan(v)]) if np.any(~np.isnan(v)) else np.nan)
win = {
    "@MOVSTDEV(X, 3)": x.rolling(3).std(),
    "@MOVSTDEVP(X, 3)": x.rolling(3).std(ddof=0),
    "@MOVVAR(X, 3)": x.rolling(3).var(ddof=0),
    "@MOVVARS(X, 3)": x.rolling(3).var(),
    "@MOVMAX(X, 4)": x.rolling(4).max(),
    "@MOVMIN(X, 4)": x.rolling(4).min(),
    "@MOVSUMSQ(X, 3)": x.rolling(3).apply(sumsq, raw=True),
    "@MOVSKEW(X, 4)": x.rolling(4).apply(skew, raw=True),
    "@MOVKURT(X, 4)": x.rolling(4).apply(kurt, raw=True),
    "@MOVOBS(X, 3)": x.rolling(3, min_periods=0).count().where(x.index >= 2),
    "@MOVNAS(X, 3)": (3 - x.rolling(3, min_periods=0).count()).where(x.index >= 2),
    "@MAV(X, 3)": x.rolling(3, min_periods=1).mean(),
    "@MSUM(X, 3)": x.rolling(3, min_periods=1).sum(),
    "@MSTDEV(X, 3)": x.rolling(3, min_periods=2).std(),
    "@MVAR(X, 3)": x.rolling(3, min_periods=1).var(ddof=0),
    "@MMAX(X, 4)": x.rolling(4, min_periods=1).max(),
    "@MSUMSQ(X, 3)": x.rolling(3, min_periods=1).apply(nonna(sumsq), raw=True),
    "@MOBS(X, 3)": x.rolling(3, min_periods=0).count(),
    "@MOVCOV(X, Y, 4)": x.rolling(4).cov(y, ddof=0),
    "@MOVCOVS(X, Y, 4)": x.rolling(4).cov(y),
    "@MOVCOR(X, Y, 4)": x.rolling(4).corr(y),
    "@MOVINNER(X, Y, 3)": (x * y).rolling(3).sum(),
    "@MCOV(X, Y, 4)": x.where(y.notna()).rolling(4, min_periods=1).cov(y.where(x.notna()), ddof=0),
    "@MOVAV(X, 3)": x.rolling(3).mean(),
    "@MOVSUM(X(-1), 2)": x.shift(1).rolling(2).sum(),
    "@MOVAVC(X, 4)": (0.5 * x.shift(-2) + x.shift(-1) + x + x.shift(1) + 0.5 * x.shift(2)) / 4,
    "@MOVAVC(X, 3)": x.rolling(3, center=True).mean(),
    "@MAVC(X, 4)": pd.Series([np.nan] * len(X)),
}
# @MAVC(X, 4): the centred window of five with half weights at its ends,
# shortened at the page's ends, NA values skipped (weights and values).
mavc = []
for t in range(len(X)):
    s = m = 0.0
    for k, w in zip(range(2, -3, -1), [0.5, 1, 1, 1, 0.5]):
        if 0 <= t + k < len(X) and not np.isnan(X[t + k]):
            s += w * X[t + k]
            m += w
    mavc.append(s / m if m > 0 else np.nan)
win["@MAVC(X, 4)"] = pd.Series(mavc)
print("// Generated windows: formula, values.")
for text, values in win.items():
    vals = ", ".join("NA" if (v is None or np.isnan(v)) else repr(float(v)) for v in values)
    print('    {"%s", {%s}},' % (text, vals))
