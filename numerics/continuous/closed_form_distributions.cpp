// The closed-form continuous distributions and the generalized error
// distribution.
#include "numerics/continuous/closed_form_distributions.h"

#include <cmath>

#include "core/text/current_error.h"
#include "numerics/random/rnd_gen.h"
#include "numerics/special/conventions.h"
#include "numerics/special/gamma_family.h"

namespace {

// Computes densities, probabilities, quantiles and random draws in double arithmetic. Functions
// reject missing or out-of-range arguments with NA, then settle the ends of the support, so that
// the general formula runs only where its logarithms and divisions make sense. A draw feeds one
// uniform from the current generator through the inverse distribution function, so the order of
// draws affects the results. The generalized error functions form a chain: the quantile iterates
// on the distribution function and the density, the distribution function folds onto the upper
// tail, and all rest on two log-gamma terms.
inline double Draw() { return CurrentRndGen().Uniform(); }

constexpr double kLogLargest = 709.782712893384;  // log(1.7976931348623157e308)

}  // namespace

// --- exponential ----------------------------------------------------------------------

double ExponentialDensity(double x, double m) {
    if (IsMissing(x)) return NA;
    if (CheckPositiveArg(m)) return NA;
    if (x < 0) return 0.0;
    // The factor 1/m enters the exponent as -log(m), so a single exponential gives the whole
    // density: x = 2 with m = 2 gives exp(-0.693 - 1) = 0.184.
    return std::exp(-std::log(m) - x / m);
}

double ExponentialUpperTail(double x, double m) {
    if (IsMissing(x) || CheckPositiveArg(m)) return NA;
    if (x <= 0) return 1.0;
    if (x / m > kExpOverflowBound) return 0.0;
    return std::exp(-x / m);
}

double ExponentialCdf(double x, double m) {
    if (IsMissing(x) || CheckPositiveArg(m)) return NA;
    if (x <= 0) return 0.0;
    // 1 - exp(-x/m) through expm1, so that a small x keeps its digits.
    return -std::expm1(-x / m);
}

double ExponentialQuantile(double p, double m) {
    if (CheckProbabilityArg(p) || CheckPositiveArg(m)) return NA;
    // The quantile at p = 1 is infinite, so it is reported as an overflow instead of being
    // returned.
    if (p == 1) {
        SetError(kErrorMathOverflow);
        return NA;
    }
    if (p == 0) return 0.0;
    // Solves p = 1 - exp(-x/m) for x. LogOnePlus receives -p itself, so a tiny p is not lost in
    // forming 1 - p; p = 0.5 with m = 2 gives 1.386.
    return -m * LogOnePlus(-p);
}

double ExponentialDraw(double m) { return ExponentialQuantile(Draw(), m); }

// --- logistic -------------------------------------------------------------------------

double LogisticCdf(double x) {
    if (IsMissing(x)) return NA;
    // For a large x, exp(x) would overflow and the quotient below would be infinity over infinity
    // instead of 1.
    if (x > kExpOverflowBound) return 1.0;
    double e = std::exp(x);
    return e / (e + 1.0);
}

// Uses the symmetry 1 - F(x) = F(-x). At x = 40 the subtraction would round to 0, while F(-40)
// still gives about 4.2e-18.
double LogisticUpperTail(double x) { return LogisticCdf(-x); }

// e^-|x| / (1 + e^-|x|)^2, symmetric, so that the upper tail does not form
// F - F^2 with F rounded to 1.
double LogisticDensity(double x) {
    if (IsMissing(x)) return NA;
    double e = std::exp(-std::fabs(x));
    double onePlus = 1.0 + e;
    return e / (onePlus * onePlus);
}

double LogisticQuantile(double p) {
    if (CheckProbabilityArg(p)) return NA;
    // p = 0 takes the logarithm of 0 (error 64); p = 1 would take that of
    // an infinity, which is missing and so gives NA without a code.
    if (p == 1) return NA;
    return CheckedLog(p / (1.0 - p));
}

double LogisticDraw() {
    double u = Draw();
    // A uniform of exactly 1 would make the divisor below 0, so it ends the draw with NA. A
    // uniform of 0.75 gives log(3) = 1.099.
    if (CheckProbabilityArg(u) || u == 1) return NA;
    return CheckedLog(u / (1.0 - u));
}

// f' = f (1 - 2F); formed from F so that it stays finite in both tails.
double LogisticDensityDerivative(double x) {
    double cdf = LogisticCdf(x);
    if (IsMissing(cdf)) return NA;
    double f = cdf - cdf * cdf;
    return f * (1.0 - 2.0 * cdf);
}

// f'' = f (1 - 2F)^2 - 2 f^2.
double LogisticDensitySecondDerivative(double x) {
    double cdf = LogisticCdf(x);
    if (IsMissing(cdf)) return NA;
    double f = cdf - cdf * cdf;
    double slope = 1.0 - 2.0 * cdf;
    // At x = 0, F is 0.5, so f is 0.25 and the slope factor is 0, which leaves -2 * 0.0625 =
    // -0.125.
    return f * slope * slope - 2.0 * f * f;
}

// --- Laplace --------------------------------------------------------------------------

double LaplaceDensity(double x) {
    if (IsMissing(x)) return NA;  // an infinity is missing too, not a density of 0
    return std::exp(-std::fabs(x)) / 2.0;
}

double LaplaceCdf(double x) {
    if (IsMissing(x)) return NA;
    if (x <= 0) return std::exp(x) / 2.0;
    return 1.0 - std::exp(-x) / 2.0;
}

double LaplaceQuantile(double p) {
    if (CheckProbabilityArg(p)) return NA;
    // Each half is inverted from its own tail: p = 0.25 gives log(0.5) = -0.693, and p = 0.75
    // gives the same logarithm from 1 - p with the sign turned. At p = 0 and p = 1 the argument of
    // the logarithm is 0.
    if (p < 0.5) return CheckedLog(2.0 * p);
    double l = CheckedLog(2.0 * (1.0 - p));
    return IsMissing(l) ? NA : -l;
}

double LaplaceDraw() { return LaplaceQuantile(Draw()); }

// --- extreme value (minimum) ----------------------------------------------------------

double ExtremeDensity(double x) {
    if (IsMissing(x)) return NA;
    // On the right e^x would overflow, and on the left the density is negligible. Both sides
    // return an exact 0, which the two derivatives below test for.
    if (std::fabs(x) > kExpOverflowBound) return 0.0;
    return std::exp(x - std::exp(x));
}

double ExtremeUpperTail(double x) {
    if (IsMissing(x)) return NA;
    if (x > kExpOverflowBound) return 0.0;
    return std::exp(-std::exp(x));
}

double ExtremeCdf(double x) {
    if (IsMissing(x)) return NA;
    // 1 - exp(-e^x) through expm1: below x = -37 the difference would
    // round to 0 while the probability is about e^x.
    if (x > kExpOverflowBound) return 1.0;
    return -std::expm1(-std::exp(x));
}

double ExtremeQuantile(double p) {
    if (CheckProbabilityArg(p)) return NA;
    // The support has no finite end, so p = 0 fails here just as p = 1 does; the exponential
    // quantile, by contrast, returns 0 for p = 0.
    if (p == 0 || p == 1) {
        SetError(kErrorMathOverflow);
        return NA;
    }
    return CheckedLog(-LogOnePlus(-p));
}

double ExtremeDraw() { return ExtremeQuantile(Draw()); }

double ExtremeDensityDerivative(double x) {
    double f = ExtremeDensity(x);
    if (IsMissing(f)) return NA;
    // Must come before exp(x) is used: for a large x that is infinite, and 0 times infinity is not
    // a number.
    if (f == 0) return 0.0;
    return f * (1.0 - std::exp(x));
}

double ExtremeDensitySecondDerivative(double x) {
    double f = ExtremeDensity(x);
    if (IsMissing(f)) return NA;
    if (f == 0) return 0.0;
    double e = std::exp(x);
    // Differentiates f' = f (1 - e) once more, using e' = e. At x = 0, e is 1, so the first term
    // vanishes and the result is -f = -0.368.
    return f * (1.0 - e) * (1.0 - e) - e * f;
}

// --- Weibull --------------------------------------------------------------------------

double WeibullDensity(double x, double b, double c) {
    if (CheckPositiveArg(c) || CheckPositiveArg(b)) return NA;
    if (IsMissing(x)) return NA;
    if (x <= 0) return 0.0;
    // Sums the logarithms of (c/b) (x/b)^(c-1) exp(-(x/b)^c), so large and small factors cancel
    // before the one exponential. It needs x > 0, which the line above ensures.
    return std::exp((c - 1.0) * std::log(x) + std::log(c) - c * std::log(b) - std::pow(x / b, c));
}

double WeibullCdf(double x, double b, double c) {
    if (CheckPositiveArg(c) || CheckPositiveArg(b)) return NA;
    if (IsMissing(x)) return NA;
    if (x <= 0) return 0.0;
    return -std::expm1(-std::pow(x / b, c));
}

// Computes b (-log(1 - p))^(1/c) in logarithms. With p = 0.632 the inner logarithm is about 1, so
// the result is close to b whatever the shape.
double WeibullQuantile(double p, double b, double c) {
    if (CheckPositiveArg(c) || CheckPositiveArg(b) || CheckProbabilityArg(p)) return NA;
    if (p == 1) {
        SetError(kErrorMathOverflow);
        return NA;
    }
    if (p == 0) return 0.0;
    // -log(1 - p) through log1p, so that probabilities below the rounding
    // of 1 - p keep their value instead of taking the logarithm of 0.
    return std::exp((c * std::log(b) + std::log(-LogOnePlus(-p))) / c);
}

double WeibullDraw(double b, double c) { return WeibullQuantile(Draw(), b, c); }

// --- Pareto ---------------------------------------------------------------------------

double ParetoDensity(double x, double k, double a) {
    if (CheckPositiveArg(k) || CheckPositiveArg(a)) return NA;
    if (IsMissing(x)) return NA;
    // The bound itself belongs to the support: at x = k the density is a/k, so k = 2 and a = 3
    // give 3 * 8 / 16 = 1.5.
    if (x < k) return 0.0;
    return a * CheckedPow(k, a) / CheckedPow(x, a + 1.0);
}

double ParetoCdf(double x, double k, double a) {
    if (CheckPositiveArg(k) || CheckPositiveArg(a)) return NA;
    if (IsMissing(x)) return NA;
    if (x < k) return 0.0;
    // 1 - (k/x)^a as -expm1(a log(k/x)), exact near x = k.
    return -std::expm1(a * std::log(k / x));
}

double ParetoQuantile(double p, double k, double a) {
    if (CheckProbabilityArg(p) || CheckPositiveArg(k) || CheckPositiveArg(a)) return NA;
    // Solves p = 1 - (k/x)^a for x/k. With p = 0.75 and a = 2 the power is 0.25^(-0.5) = 2, so the
    // quantile is 2k.
    double power = CheckedPow(1.0 - p, -1.0 / a);
    return IsMissing(power) ? NA : k * power;
}

double ParetoDraw(double k, double a) { return ParetoQuantile(Draw(), k, a); }

// --- uniform --------------------------------------------------------------------------

namespace {

// True when the bounds are not usable: missing, or in the wrong order (632
// whatever is pending).
bool BadUniformBounds(double a, double b) {
    if (IsMissing(a) || IsMissing(b)) return true;
    // Equal bounds are refused too, so the callers can divide by b - a without meeting 0.
    if (a >= b) {
        SetError(kErrorUniformLimits);
        return true;
    }
    return false;
}

}  // namespace

double UniformDensity(double x, double a, double b) {
    if (IsMissing(x) || BadUniformBounds(a, b)) return NA;
    // Both bounds count as inside, so the density at a and at b is 1 / (b - a).
    if (x < a || x > b) return 0.0;
    return 1.0 / (b - a);
}

double UniformCdf(double x, double a, double b) {
    if (IsMissing(x) || BadUniformBounds(a, b)) return NA;
    if (x <= a) return 0.0;
    if (x >= b) return 1.0;
    return (x - a) / (b - a);
}

double UniformQuantile(double p, double a, double b) {
    if (CheckProbabilityArg(p) || BadUniformBounds(a, b)) return NA;
    return a + p * (b - a);
}

double UniformDraw(double a, double b) { return UniformQuantile(Draw(), a, b); }

// --- Cauchy ---------------------------------------------------------------------------

double CauchyQuantile(double p, double location, double scale) {
    if (CheckProbabilityArg(p) || CheckPositiveArg(scale)) return NA;
    if (IsMissing(location)) return NA;
    // p = 0.75 gives tan(pi/4) = 1, that is location + scale. At p = 0 or 1 the rounded pi keeps
    // the tangent finite, around 1.6e16 in size, so no error arises there.
    return location + scale * std::tan(3.141592653589793 * (p - 0.5));
}

double CauchyDraw(double location, double scale) { return CauchyQuantile(Draw(), location, scale); }

// --- generalized error distribution ---------------------------------------------------

namespace {

// The log-gamma terms h = log Gamma(3/r) and l = log Gamma(1/r); false when
// either is missing.
bool GedTerms(double r, double& h, double& l) {
    h = LogGamma(3.0 / r);
    l = LogGamma(1.0 / r);
    return !IsMissing(h) && !IsMissing(l);
}

// (|x| lambda)^r, held at log(largest double) when it would overflow.
double GedTailTerm(double x, double r, double h, double l) {
    if (x == 0) return 0.0;
    // lambda = sqrt(Gamma(3/r) / Gamma(1/r)) is the scaling that makes the variance 1, and (h - l)
    // / 2 is its logarithm. With r = 2 that is -0.347, so the term becomes x^2 / 2, as in the
    // normal density.
    double w = r * (std::log(std::fabs(x)) + (h - l) / 2.0);
    return w > kLogLargest ? kLogLargest : std::exp(w);
}

}  // namespace

double GEDDensity(double x, double r) {
    if (IsMissing(x) || CheckPositiveArg(r)) return NA;
    double h, l;
    if (!GedTerms(r, h, l)) return NA;
    double t = GedTailTerm(x, r, h, l);
    // Adds the logarithms of the normalizing constant and the tail term before one exponential.
    // With r = 2 and x = 0 it gives 0.798 * 0.5 = 0.399, the normal density at 0.
    return std::exp(std::log(r) + h / 2.0 - 1.5 * l - t) * 0.5;
}

double LogGEDDensity(double x, double r) {
    if (IsMissing(x) || CheckPositiveArg(r)) return NA;
    double h, l;
    if (!GedTerms(r, h, l)) return NA;
    double t = GedTailTerm(x, r, h, l);
    // Repeats the sum of GEDDensity instead of taking the logarithm of its result, which could
    // already have underflowed to 0.
    return std::log(0.5) + std::log(r) + h / 2.0 - 1.5 * l - t;
}

double GEDUpperTail(double x, double r) {
    if (IsMissing(x) || CheckPositiveArg(r)) return NA;
    if (x == 0) return 0.5;
    double h, l;
    if (!GedTerms(r, h, l)) return NA;
    // Expects x > 0, as the logarithm is taken without an absolute value; GEDCdf reflects negative
    // points before calling.
    double w = r * (std::log(x) + (h - l) / 2.0);
    // The cap keeps the exponential below finite, at about 1.3e154.
    if (w > kLogLargest / 2.0) w = kLogLargest / 2.0;
    double big = std::exp(w);
    // The scaled term has underflowed, so x is very close to 0 and the tail is 0.5 less a thin
    // strip of width x and height f.
    if (big == 0) {
        double f = GEDDensity(x, r);
        return IsMissing(f) ? NA : 0.5 - x * f;
    }
    // The tail is half of the upper incomplete gamma ratio at shape 1/r. With r = 2 and x = 1.96
    // the ratio is about 0.05, so the tail is 0.025.
    double tail = IncompleteGammaComplement(1.0 / r, big);
    return IsMissing(tail) ? NA : tail * 0.5;
}

double GEDCdf(double x, double r) {
    if (IsMissing(x) || CheckPositiveArg(r)) return NA;
    // By symmetry F(x) for a negative x is the upper tail at -x, which keeps the digits of small
    // probabilities.
    if (x < 0) return GEDUpperTail(-x, r);
    double tail = GEDUpperTail(x, r);
    return IsMissing(tail) ? NA : 1.0 - tail;
}

double GEDQuantile(double p, double r) {
    if (CheckProbabilityArg(p) || CheckPositiveArg(r)) return NA;
    if (p == 0.5) return 0.0;
    constexpr double kEps = 2.220446049250313e-16;
    double x = 0.0;
    for (int n = 0;;) {
        // The tolerance is one machine epsilon for the first 30 passes, then grows by 0.2 epsilon
        // a pass (at n = 40 it is 3), so rounding noise cannot keep the iteration running.
        double tolerance = kEps * (n < 30 ? 1.0 : (n - 25) * 0.2);
        double cdf = GEDCdf(x, r);
        // An error that was already pending on entry also ends the search here with NA.
        if (ErrorPending() || IsMissing(cdf)) return NA;
        double d = cdf - p;
        if (std::fabs(d) <= tolerance) return x;
        double f = GEDDensity(x, r);
        if (IsMissing(f)) return NA;
        // Newton step from the centre: with r = 2 and p = 0.975 the first one is -0.475 / 0.399,
        // which moves x from 0 to 1.19.
        double s = d / f;
        x -= s;
        ++n;
        // A density of 0 makes the step infinite, and an infinity counts as missing.
        if (IsMissing(x)) return NA;
        // Stops on a negligible relative step or after 200 steps; in the latter case the current x
        // is returned without an error.
        if (std::fabs(s / x) <= tolerance || n >= 200) return x;
    }
}

double GEDDraw(double r) { return GEDQuantile(Draw(), r); }
