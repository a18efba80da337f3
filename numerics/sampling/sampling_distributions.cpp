// Densities, quantiles and draws of the t, F, chi-square, gamma and beta
// distributions.
#include "numerics/sampling/sampling_distributions.h"

#include <algorithm>
#include <cmath>

#include "core/text/current_error.h"
#include "numerics/random/rnd_gen.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "numerics/special/beta_family.h"
#include "numerics/special/conventions.h"
#include "numerics/special/gamma_family.h"
#include "numerics/special/log_gamma_rational.h"
#include "numerics/special/normal_family.h"

namespace {

// exp(l) for a density: 0 below -708, NA with error 60 above 709.
double GuardedDensity(double l) {
    if (IsMissing(l)) return NA;
    if (l < kExpUnderflowBound) return 0.0;
    if (l > kExpOverflowBound) {
        SetError(kErrorMathOverflow);
        return NA;
    }
    return std::exp(l);
}

}  // namespace

double TDistDensity(double x, double v) {
    if (CheckPositiveArg(v)) return NA;
    if (IsMissingSum(x, v)) return NA;
    double e = x * x / v;
    // For tiny e, forming 1 + e rounds away digits of e, so two terms of the series stand in; at e
    // = 1e-5 the first dropped term, e^3 / 3, is about 3e-16.
    double l = std::fabs(e) >= 1e-5 ? std::log(1.0 + e) : e - e * e / 2.0;
    double g = l * (v + 1.0);
    // The ratio Gamma(v/2 + 0.5) / Gamma(v/2) tends to sqrt(v/2), so h tends to log(v) - log(v/2)
    // = log 2. For large v the limit avoids subtracting two huge, nearly equal log-gammas.
    double h = v < 1e7 ? std::log(v) + 2.0 * (LogGammaRational(v / 2.0) - LogGammaRational(v / 2.0 + 0.5)) : LogTwo;
    return GuardedDensity(-(h + g + LogPi) / 2.0);
}

double TDistQuantile(double p, double v) {
    if (CheckProbabilityArg(p) || CheckPositiveArg(v)) return NA;
    if (p == 0.5) return 0.0;
    double c = std::min(v, 100000.0);
    // Works with the smaller tail and restores the sign at the end: p = 0.975 gives m = 0.025 and
    // a two-sided probability of 0.05.
    double m = p > 0.5 ? 1.0 - p : p;
    int swapped = 0;
    double x = IncompleteBetaInverse(2.0 * m, c / 2.0, 0.5, &swapped);
    if (IsMissing(x)) return NA;
    double t;
    // When swapped, x is t^2 / (c + t^2); otherwise it is c / (c + t^2). Each branch solves its
    // own form for t and first rejects an x that would make its divisor zero or too small.
    if (swapped) {
        if (x >= 1) return NA;
        t = std::sqrt(x * c / (1.0 - x));
    } else {
        if (x < 2.2250738585072014e-308) return NA;
        t = std::sqrt((1.0 - x) / x * c);
    }
    if (p < 0.5) t = -t;
    // t was found at 100000 degrees of freedom. Its distance from the normal quantile shrinks
    // about as 1/v, so it is scaled down: at v = 200000 half of it remains.
    if (v > 100000.0) {
        double n = NormalQuantile(p);
        if (IsMissing(n)) return NA;
        return n + (t - n) * 100000.0 / v;
    }
    return t;
}

double TDistDraw(double v) { return TDistQuantile(CurrentRndGen().Uniform(), v); }

double FDistDensity(double x, double d1, double d2) {
    if (IsMissing(x)) return NA;
    if (CheckPositiveArg(d1) || CheckPositiveArg(d2)) return NA;
    if (x <= 0) return 0.0;
    double g = LogGamma((d1 + d2) / 2.0) - LogGamma(d1 / 2.0) - LogGamma(d2 / 2.0);
    if (ErrorPending() || IsMissing(g)) return NA;
    double k = g + (d1 * std::log(d1) + d2 * std::log(d2)) / 2.0 + (d1 / 2.0 - 1.0) * std::log(x) -
               ((d1 + d2) / 2.0) * std::log(d2 + d1 * x);
    return GuardedDensity(k);
}

double FDistQuantile(double p, double d1, double d2) {
    if (CheckProbabilityArg(p) || CheckPositiveArg(d1) || CheckPositiveArg(d2)) return NA;
    if (p == 1) {
        SetError(kErrorMathOverflow);
        return NA;
    }
    if (p == 0) return 0.0;
    // With both degrees of freedom this large, F is taken as normal with its own mean m and
    // standard deviation s. Past this branch at most one of them exceeds its cap of 1e6.
    if (d1 > 1e6 && d2 > 1e6) {
        double m = d2 / (d2 - 2.0);
        double s = m * std::sqrt(2.0 * (d1 + d2 - 2.0) / (d1 * (d2 - 4.0)));
        double z = NormalQuantile(p);
        return IsMissing(z) ? NA : m + s * z;
    }
    double c1 = std::min(d1, 1e6), c2 = std::min(d2, 1e6);
    int swapped = 0;
    double x = IncompleteBetaInverse(p, c1 / 2.0, c2 / 2.0, &swapped);
    if (IsMissing(x)) return NA;
    double f = swapped ? (c2 / c1) * (1.0 - x) / x : (c2 / c1) * x / (1.0 - x);
    if (IsMissing(f)) return NA;
    // Interpolates linearly in 1/d1 between the quantile at the cap and the limit: d1 = 2e6 gives
    // weight 0.5. The limit uses 1 - p because F falls as the chi-square in its denominator grows.
    if (d1 > c1) {
        // The limit for infinite d1: d2 over a chi-square with d2.
        double limit = d2 / ChiSquareQuantile(1.0 - p, d2);
        if (IsMissing(limit)) return NA;
        return limit + (f - limit) * c1 / d1;
    }
    if (d2 > c2) {
        // The limit for infinite d2: a chi-square with d1 over d1.
        double limit = ChiSquareQuantile(p, d1) / d1;
        if (IsMissing(limit)) return NA;
        return limit + (f - limit) * c2 / d2;
    }
    return f;
}

double FDistDraw(double d1, double d2) { return FDistQuantile(CurrentRndGen().Uniform(), d1, d2); }

double ChiSquareDensity(double x, double v) {
    if (IsMissing(x)) return NA;
    if (CheckPositiveArg(v)) return NA;
    if (x <= 0) return 0.0;
    // Chi-square is the gamma distribution with scale 2 and shape v/2.
    return GammaDensity(x, 2.0, v / 2.0);
}

// Picks a starting value by the region of p and v, then refines it against IncompleteGamma until
// it settles. Very large v takes the normal approximation with mean v and variance 2v instead.
double ChiSquareQuantile(double p, double v) {
    if (CheckProbabilityArg(p) || CheckPositiveArg(v)) return NA;
    if (p == 1) {
        SetError(kErrorMathOverflow);
        return NA;
    }
    if (p == 0) return 0.0;
    if (v >= 1e14) {
        double z = NormalQuantile(p);
        return IsMissing(z) ? NA : v + std::sqrt(2.0) * std::sqrt(v) * z;
    }
    constexpr double aa = 0.6931471805599453;  // log 2
    double xx = v / 2.0;
    double c = xx - 1.0;
    double g = LogGamma(xx);
    if (IsMissing(g)) return NA;
    double ch;
    // The bound grows as p shrinks: at p = 0.01 it is about 5.71, so v = 4 takes this branch and v
    // = 10 does not.
    if (v < -1.24 * std::log(p)) {
        // Small chi-square: invert the leading term of the series.
        ch = std::pow(p * xx * std::exp(g + xx * aa), 1.0 / xx);
        if (IsMissing(ch)) return NA;
        // A value this small is returned as it is, without the refinement below.
        if (ch < 5e-7) return ch;
    } else if (v <= 0.32) {
        // Only p above about 0.77 arrives here, as a smaller p with v <= 0.32 meets the first
        // condition. The iteration stops at a change of 1 percent, since the series below supplies
        // the remaining digits.
        ch = 0.4;
        double a = LogOnePlus(-p);
        if (IsMissing(a)) return NA;
        double q;
        int refinements = 0;
        do {
            q = ch;
            double p1 = 1.0 + ch * (4.67 + ch);
            double p2 = ch * (6.73 + ch * (6.66 + ch));
            double t = -0.5 + (4.67 + 2.0 * ch) / p1 - (6.73 + ch * (13.32 + 3.0 * ch)) / p2;
            ch -= (1.0 - std::exp(a + g + 0.5 * ch + c * aa) * p2 / p1) / t;
            if (IsMissing(ch)) return NA;
        } while (std::fabs(q / ch - 1.0) > 0.01 && ++refinements < 1000);
    } else {
        // Wilson-Hilferty, and for p near 1 the leading term of the tail.
        double z = NormalQuantile(p);
        // This is 2 / (9v), the variance in the cube-root normal approximation. For v = 10 and p =
        // 0.5, z is 0 and ch starts at 10 * 0.97778^3, about 9.348.
        double p1 = 0.222222 / v;
        ch = v * std::pow(z * std::sqrt(p1) + 1.0 - p1, 3.0);
        if (IsMissing(ch)) return NA;
        if (ch > 2.2 * v + 6.0) ch = -2.0 * (LogOnePlus(-p) - c * std::log(ch / 2.0) + g);
        if (IsMissing(ch)) return NA;
    }
    // Seven-term Taylor series of AS 91 around the current value.
    for (int step = 0; step < 50; ++step) {
        double q = ch;
        double p1 = 0.5 * ch;
        double lower = IncompleteGamma(xx, p1);
        if (IsMissing(lower)) return NA;
        double p2 = p - lower;
        // The exponential is the reciprocal of the chi-square density at ch, so t is the
        // probability still to be covered divided by the density: a plain Newton step. The terms
        // s1 to s6 correct it for the density's curvature.
        double t = p2 * std::exp(xx * aa + g + p1 - c * std::log(ch));
        double b = t / ch;
        double a = 0.5 * t - b * c;
        double s1 = (210.0 + a * (140.0 + a * (105.0 + a * (84.0 + a * (70.0 + 60.0 * a))))) / 420.0;
        double s2 = (420.0 + a * (735.0 + a * (966.0 + a * (1141.0 + 1278.0 * a)))) / 2520.0;
        double s3 = (210.0 + a * (462.0 + a * (707.0 + 932.0 * a))) / 2520.0;
        double s4 = (252.0 + a * (672.0 + 1182.0 * a) + c * (294.0 + a * (889.0 + 1740.0 * a))) / 5040.0;
        double s5 = (84.0 + 264.0 * a + c * (175.0 + 606.0 * a)) / 2520.0;
        double s6 = (120.0 + c * (346.0 + 127.0 * c)) / 5040.0;
        ch += t * (1.0 + 0.5 * t * s1 - b * c * (s1 - b * (s2 - b * (s3 - b * (s4 - b * (s5 - b * s6))))));
        if (IsMissing(ch)) return NA;
        // The test follows the update, so the value returned includes the last correction. If 50
        // steps do not settle it, the latest value is returned.
        if (std::fabs(q / ch - 1.0) <= 5e-7) break;
    }
    return ch;
}

double ChiSquareDraw(double v) { return ChiSquareQuantile(CurrentRndGen().Uniform(), v); }

double GammaDensity(double x, double b, double r) {
    if (IsMissing(x)) return NA;
    if (CheckPositiveArg(b) || CheckPositiveArg(r)) return NA;
    if (x <= 0) return 0.0;
    double lg = LogGamma(r);
    if (IsMissing(lg)) return NA;
    // Summed as logarithms because the factors can overflow while the density is ordinary:
    // Gamma(r) alone exceeds a double from r of about 172.
    double l = (r - 1.0) * std::log(x) - x / b - r * std::log(b) - lg;
    // Terms that overflow to an infinity give NA, as a missing input does.
    return IsMissing(l) ? NA : CheckedExp(l);
}

double GammaCdf(double x, double b, double r) {
    if (IsMissing(x)) return NA;
    if (x <= 0) return 0.0;
    return IncompleteGamma(r, x / b);
}

double GammaQuantile(double p, double b, double r) {
    if (CheckPositiveArg(b) || CheckPositiveArg(r)) return NA;
    double x = IncompleteGammaInverse(r, p);
    // The inverse is for scale 1, so multiplying by b undoes the x / b of GammaCdf.
    return IsMissing(x) ? NA : b * x;
}

double GammaDraw(double b, double r) { return GammaQuantile(CurrentRndGen().Uniform(), b, r); }

double BetaDensity(double x, double a, double b) {
    if (IsMissing(x)) return NA;
    // Both ends return 0 here, which also keeps the two logarithms below finite.
    if (x <= 0 || x >= 1) return 0.0;
    double lb = LogBetaFunction(a, b);
    if (IsMissing(lb)) return NA;
    return GuardedDensity((a - 1.0) * std::log(x) + (b - 1.0) * std::log(1.0 - x) - lb);
}

// The final 0 selects the lower tail; TDistCdf passes 1 where it needs the complement.
double BetaCdf(double x, double a, double b) { return IncompleteBeta(x, a, b, 0); }

double BetaQuantile(double p, double a, double b) { return IncompleteBetaInverse(p, a, b, nullptr); }

double BetaDraw(double a, double b) { return IncompleteBetaInverse(CurrentRndGen().Uniform(), a, b, nullptr); }
