// The binomial, Poisson and negative binomial distributions, the integer
// quantile search and the uniform random integer.
#include "numerics/discrete/discrete_distributions.h"

#include <algorithm>
#include <cmath>

#include "core/text/current_error.h"
#include "numerics/random/rnd_gen.h"
#include "numerics/special/beta_family.h"
#include "numerics/special/conventions.h"
#include "numerics/special/gamma_family.h"
#include "numerics/special/normal_family.h"

namespace {

// Evaluates and inverts three count distributions and draws from them. The distribution functions
// reduce to incomplete beta or gamma ratios, and the quantiles take a normal approximation as
// their first guess and hand a narrow bracket to one shared search, which calls the distribution
// function back. Draws count simulated trials or multiply uniforms where that is cheap, and
// otherwise use rejection, so the number of uniforms taken from the current generator varies from
// draw to draw. Failures return NA, and several routines also stop when an error is already
// pending.
constexpr double kPi = 3.141592653589793;

inline double Draw() { return CurrentRndGen().Uniform(); }
inline bool IsWhole(double x) { return std::floor(x) == x; }

// The Poisson distribution function in the shape of the search's callback.
double PoissonCdfOfTwo(double x, double m, double) { return PoissonCdf(x, m); }

// A negative binomial draw simulates every trial; beyond this many expected
// trials (n / p) the draw would run for minutes and is refused instead.
constexpr double kMaxNegBinomialTrials = 1e8;

}  // namespace

// --- binomial -------------------------------------------------------------------------

double BinomialDensity(double x, double n, double p) {
    if (IsMissing(x)) return NA;
    if (CheckNonNegativeArg(n, 1) || CheckProbabilityArg(p)) return NA;
    // A fractional or out-of-range count is a valid question with probability 0, not an error.
    if (!IsWhole(x) || x < 0 || x > n) return 0.0;
    // A certain outcome: all mass on 0 failures or n successes (the general
    // formula would take the logarithm of 0).
    if (p == 0) return x == 0 ? 1.0 : 0.0;
    if (p == 1) return x == n ? 1.0 : 0.0;
    double coefficient = LogBinomialCoefficient(n, x);
    if (IsMissing(coefficient)) return NA;
    // Working in logarithms keeps a huge coefficient and tiny powers from overflowing or
    // underflowing separately. With n = 2, x = 1, p = 0.5 the sum is log(0.25) + log(2), which
    // gives 0.5.
    return CheckedExp(x * std::log(p) + (n - x) * std::log(1.0 - p) + coefficient);
}

double BinomialCdf(double x, double n, double p) {
    if (IsMissing(x) || CheckNonNegativeArg(n, 1) || CheckProbabilityArg(p)) return NA;
    if (x < 0) return 0.0;
    // This test must precede the one for p = 1, because all the mass then sits on n and only
    // points below n have probability 0.
    if (x >= n) return 1.0;
    if (p == 0) return 1.0;
    if (p == 1) return 0.0;
    double k = std::floor(x);
    // P(X <= k) is the incomplete beta ratio at 1 - p with parameters n - k and k + 1. The first
    // parameter is positive because x < n here. With n = 2, k = 0, p = 0.5 it gives 0.25.
    return IncompleteBetaPair(1.0 - p, p, n - k, k + 1.0, 0);
}

double BinomialQuantile(double q, double n, double p) {
    if (CheckProbabilityArg(q) || CheckNonNegativeArg(n, 1) || CheckProbabilityArg(p)) return NA;
    if (p == 0) return 0.0;
    if (p == 1) return n;
    if (q == 0) return 0.0;
    if (q == 1) return n;
    double atZero = BinomialDensity(0.0, n, p);
    if (IsMissing(atZero)) return NA;
    if (q < atZero) return 0.0;
    double atN = BinomialDensity(n, n, p);
    if (IsMissing(atN)) return NA;
    // If the mass at n exceeds 1 - q, then F(n - 1) is below q, so n is the answer and no search
    // is needed.
    if (atN > 1.0 - q) return n;
    double z = NormalQuantile(q);
    if (IsMissing(z)) return NA;
    // Normal approximation rounded to a whole count: n = 100, p = 0.5, q = 0.975 gives 9.8 + 50.5,
    // so g = 60 and the bracket below runs from 59 to 60.
    double g = std::floor(z * std::sqrt(n * p * (1.0 - p)) + n * p + 0.5);
    g = std::max(g - 1.0, 0.0);
    return DiscreteQuantileSearch(BinomialCdf, q, std::min(g + 1.0, n), g, n, p);
}

double BinomialDraw(double n, double p) {
    if (CheckNonNegativeArg(n, 1) || CheckProbabilityArg(p)) return NA;
    // Simulates the rarer of the two outcomes, which keeps the mean n * pp low; the last line
    // turns the count back. With p = 0.8 and n = 10, a count of 3 is 3 failures and is returned as
    // 7.
    double pp = p < 0.5 ? p : 1.0 - p;
    double count;
    if (n < 25) {
        count = 0.0;
        for (double trial = 0; trial < n; trial += 1.0)
            if (Draw() < pp) count += 1.0;
    } else {
        double am = n * pp;
        if (am < 1.0) {
            // Poisson approximation by the product of uniforms.
            double g = std::exp(-am), t = 1.0;
            double j = 0.0;
            for (; j <= n; j += 1.0) {
                t *= Draw();
                if (t < g) break;
            }
            // When the loop ends without a break, j has passed n, so the count is held at n, the
            // largest possible value.
            count = j <= n ? j : n;
        } else {
            // Rejection from a Lorentzian envelope.
            double logP = std::log(pp), logQ = std::log(1.0 - pp);
            double logNFactorial = LogGamma(n + 1.0);
            // The envelope's width is the square root of twice the binomial variance: n = 100 and
            // pp = 0.5 give sqrt(50) = 7.07.
            double sq = std::sqrt(2.0 * am * (1.0 - pp));
            double em, acceptance;
            do {
                double y;
                do {
                    // The tangent of a uniform angle is a Cauchy variate. Candidates outside [0, n
                    // + 1) are redrawn, so that after the floor em lies in 0..n and both log-gamma
                    // arguments stay at 1 or above.
                    y = std::tan(kPi * Draw());
                    em = sq * y + am;
                } while (em < 0.0 || em >= n + 1.0);
                em = std::floor(em);
                // Ratio of the binomial probability at em to the envelope; the factor 1 + y * y
                // undoes the Cauchy density from which y came.
                acceptance = 1.2 * sq * (1.0 + y * y) *
                             std::exp(logNFactorial - LogGamma(em + 1.0) - LogGamma(n - em + 1.0) + em * logP +
                                      (n - em) * logQ);
            } while (Draw() > acceptance);
            count = em;
        }
    }
    return p != pp ? n - count : count;
}

// --- Poisson --------------------------------------------------------------------------

double PoissonDensity(double x, double m) {
    if (IsMissing(x)) return NA;
    if (CheckPositiveArg(m)) return NA;
    if (x < 0 || !IsWhole(x)) return 0.0;
    if (x == 0) return std::exp(-m);
    if (x == 1) return std::exp(std::log(m) - m);
    double logFactorial = LogFactorial(x);
    if (IsMissing(logFactorial)) return NA;
    return std::exp(x * std::log(m) - m - logFactorial);
}

double PoissonCdf(double x, double m) {
    if (IsMissing(x) || CheckPositiveArg(m)) return NA;
    // Returns 0 for a negative x, and at x = 0 the single term e^-m, which is the whole sum.
    if (x <= 0) return PoissonDensity(x, m);
    // P(X <= k) = Q(k + 1, m), formed directly so that the lower tail
    // keeps its digits.
    return IncompleteGammaComplement(std::floor(x + 1.0), m);
}

double PoissonQuantile(double q, double m) {
    if (CheckProbabilityArg(q) || CheckPositiveArg(m)) return NA;
    // q = 0 is refused along with q = 1, whereas the binomial quantile answers both ends.
    if (q == 0 || q == 1) {
        SetError(kErrorMathOverflow);
        return NA;
    }
    if (ErrorPending()) return NA;
    double z = NormalQuantile(q);
    if (IsMissing(z)) return NA;
    // The guess is the mean plus z standard deviations: m = 100 and q = 0.975 give 119, and the
    // next two lines form the bracket 118 to 119. The clamp keeps the lower end at 0 or above.
    double d = std::floor(m + std::sqrt(m) * z);
    d = std::max(d - 1.0, 0.0);
    // The Poisson has one parameter, so 0.0 fills the second place; the search tests that value
    // for being missing, though the callback ignores it.
    return DiscreteQuantileSearch(PoissonCdfOfTwo, q, d + 1.0, d, m, 0.0);
}

double PoissonDraw(double m) {
    if (CheckPositiveArg(m)) return NA;
    if (m < 12) {
        double g = std::exp(-m);
        // The count starts at -1 because the first factor stands for zero events. With m = 1 the
        // limit is 0.368; uniforms 0.6 and 0.5 give products 0.6 and 0.3, so the count is 1.
        double count = -1.0, t = 1.0;
        do {
            count += 1.0;
            t *= Draw();
        } while (t > g);
        return count;
    }
    double sq = std::sqrt(2.0 * m), logM = std::log(m);
    // Log of the Poisson term at m, without the -m that cancels in the ratio below. Subtracting it
    // there measures each candidate against the height near the peak.
    double g = m * logM - LogGamma(m + 1.0);
    double em, acceptance;
    do {
        double y;
        do {
            y = std::tan(kPi * Draw());
            // Only negative candidates are redrawn, as the Poisson has no upper limit.
            em = sq * y + m;
        } while (em < 0.0);
        em = std::floor(em);
        acceptance = 0.9 * (1.0 + y * y) * std::exp(em * logM - LogGamma(em + 1.0) - g);
    } while (Draw() > acceptance);
    return em;
}

// --- negative binomial ----------------------------------------------------------------

namespace {

// p = 0 is inside [0, 1] but admits no success.
bool ZeroSuccessProbability(double p) {
    if (p != 0) return false;
    // Leaves an error that is already pending in place; the result is true either way.
    if (!ErrorPending()) SetError(kErrorProbabilityRange);
    return true;
}

}  // namespace

double NegBinomialDensity(double x, double n, double p) {
    if (IsMissing(x)) return NA;
    if (CheckPositiveArg(n) || CheckProbabilityArg(p)) return NA;
    if (ZeroSuccessProbability(p)) return NA;
    if (x < 0 || !IsWhole(x)) return 0.0;
    double lx = LogGamma(x + n), ln = LogGamma(n), lf = LogGamma(x + 1.0);
    if (IsMissing(lx) || IsMissing(ln) || IsMissing(lf)) return NA;
    // p = 1: every trial succeeds, so there are no failures (the general
    // formula would take the logarithm of 0).
    if (p == 1) return x == 0 ? 1.0 : 0.0;
    // Gamma functions replace factorials, so n need not be whole. With n = 2, p = 0.5, x = 1 the
    // result is 0.25 * 0.5 * 2 = 0.25.
    return CheckedExp(n * std::log(p) + x * LogOnePlus(-p) + lx - ln - lf);
}

double NegBinomialCdf(double x, double n, double p) {
    if (IsMissing(x) || CheckPositiveArg(n) || CheckProbabilityArg(p)) return NA;
    if (ZeroSuccessProbability(p)) return NA;
    if (x < 0) return 0.0;
    // At most x failures before the n-th success has the incomplete beta ratio at p as its
    // probability. With n = 1, p = 0.5, x = 1 it is 0.5 + 0.25 = 0.75.
    return IncompleteBeta(p, n, std::floor(x) + 1.0, 0);
}

double NegBinomialQuantile(double q, double n, double p) {
    if (CheckProbabilityArg(q) || CheckPositiveArg(n) || CheckProbabilityArg(p)) return NA;
    if (q == 0 || q == 1 || p == 0) {
        SetError(kErrorMathOverflow);
        return NA;
    }
    if (p == 1) return 0.0;
    double mean = n * (1.0 - p) / p;
    // The variance of the failure count is mean / p: n = 5 and p = 0.5 give mean 5 and deviation
    // 3.16.
    double sd = std::sqrt(mean / p);
    double z = NormalQuantile(q);
    if (IsMissing(z)) return NA;
    double o = std::floor(mean + sd * z);
    o = std::max(o - 1.0, 0.0);
    return DiscreteQuantileSearch(NegBinomialCdf, q, o + 1.0, o, n, p);
}

double NegBinomialDraw(double n, double p) {
    if (CheckPositiveArg(n) || CheckProbabilityArg(p)) return NA;
    // With p = 0 no trial ever succeeds: the count of failures is unbounded.
    if (ZeroSuccessProbability(p)) return NA;
    if (n / p > kMaxNegBinomialTrials) {
        SetError(kErrorLossOfPrecision);
        return NA;
    }
    double successes = 0.0, failures = 0.0;
    // A fractional n is in effect rounded up: 2.5 needs three successes.
    while (successes < n) {
        if (Draw() > p) failures += 1.0;
        else successes += 1.0;
    }
    return failures;
}

// --- shared ---------------------------------------------------------------------------

double DiscreteQuantileSearch(DiscreteCdf cdf, double q, double hi, double lo, double p1, double p2) {
    // Looks for the smallest whole point whose probability reaches q, given a nondecreasing cdf.
    // Note the order of the arguments: the upper end comes before the lower one.
    if (IsMissing(q) || IsMissing(hi) || IsMissing(lo) || IsMissing(p1) || IsMissing(p2)) return NA;
    if (ErrorPending()) return NA;
    double fh = cdf(hi, p1, p2), fl = cdf(lo, p1, p2);
    if (IsMissingSum(fh, fl)) return NA;
    if (fh == q) return hi;
    if (fl == q) return lo;
    if (fh < q) {
        for (int step = 0; step < 100 && fh < q; ++step) {
            lo = hi;
            fl = fh;
            // Moves the bracket up and doubles its upper end, as in 5, 10, 20. This needs a
            // nonzero hi; the callers here pass lo + 1 or n.
            hi = std::floor(hi + std::fabs(hi));
            fh = cdf(hi, p1, p2);
            if (IsMissing(fh)) return NA;
        }
        if (fh == q) return hi;
        if (fh < q) {
            SetError(kErrorLossOfPrecision);
            return NA;
        }
    } else if (fl > q) {
        if (lo == 0) return 0.0;
        for (int step = 0; step < 100 && fl > q; ++step) {
            hi = lo;
            fh = fl;
            // A positive lo drops straight to 0, and from 0 the minimum step of 1 leads to -1.
            // There the distribution functions give 0, so the bracket -1 to 0 yields the answer 0.
            lo = std::floor(lo - std::max(std::fabs(lo), 1.0));
            fl = cdf(lo, p1, p2);
            if (IsMissing(fl)) return NA;
        }
        if (fl == q) return lo;
        if (fl > q) {
            SetError(kErrorLossOfPrecision);
            return NA;
        }
    }
    if (ErrorPending()) return NA;
    // Halves the bracket while keeping fl < q < fh, until no whole point lies strictly between the
    // ends.
    for (int step = 0; step < 100 && std::floor((hi - lo) / 2.0) > 0; ++step) {
        double middle = lo + std::floor((hi - lo) / 2.0);
        double f = cdf(middle, p1, p2);
        if (IsMissing(f)) return NA;
        if (f == q) return middle;
        if (f > q) {
            hi = middle;
            fh = f;
        } else {
            lo = middle;
            fl = f;
        }
    }
    // Accepts hi only if the bracket is one unit wide and still encloses q; anything else is
    // reported as lost precision.
    if (hi - lo == 1 && fh > q && fl < q) return hi;
    SetError(kErrorLossOfPrecision);
    return NA;
}

double RandomInteger(double n) {
    if (CheckPositiveArg(n)) return NA;
    double r;
    do {
        // Gives whole numbers from 0 to n inclusive for a whole n: n = 9 and a uniform of 0.57
        // give 5. A uniform of 1 would give n + 1, so it is drawn again.
        r = std::floor(Draw() * (n + 1.0));
    } while (r == n + 1.0);
    return r;
}
