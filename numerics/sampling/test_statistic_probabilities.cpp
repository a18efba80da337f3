// The probabilities of z, t, chi-square and F statistics.
#include "numerics/sampling/test_statistic_probabilities.h"

#include <algorithm>
#include <cmath>

#include "core/text/current_error.h"
#include "numerics/sampling/sampling_distributions.h"
#include "numerics/special/beta_family.h"
#include "numerics/special/conventions.h"
#include "numerics/special/gamma_family.h"
#include "numerics/special/normal_family.h"

namespace {

// Steps shared by both statistic routines: the statistic, or the result
// for a zero standard error. Returns true when *result is final.
bool FormStatistic(double estimate, double standardError, double* statOut, double* result) {
    *statOut = NA;
    *result = NA;
    if (IsMissing(estimate) || IsMissing(standardError)) return true;
    if (standardError < 0) {
        if (!ErrorPending()) SetError(kErrorPositiveArgumentExpected);
        return true;
    }
    if (standardError == 0) {
        *result = estimate == 0 ? 1.0 : 0.0;
        return true;
    }
    *statOut = estimate / standardError;
    return false;
}

}  // namespace

double ZStatProbability(double estimate, double standardError, double* zOut, int kind) {
    double result;
    if (FormStatistic(estimate, standardError, zOut, &result)) return result;
    double z = *zOut;
    switch (kind) {
    case kTwoSidedProbability: return 2.0 * NormalCdf(-std::fabs(z), 0);
    case kUpperTailProbability: return NormalCdf(z, 1);
    case kLowerTailProbability: return NormalCdf(z, 0);
    default: SetError(kErrorInternal); return NA;
    }
}

double TStatProbability(double estimate, double standardError, double df, double* tOut, int kind) {
    double result;
    if (FormStatistic(estimate, standardError, tOut, &result)) return result;
    double t = *tOut;
    switch (kind) {
    case kTwoSidedProbability: return TDistProb(t, df);
    case kUpperTailProbability: return TDistCdf(t, df, 1);
    case kLowerTailProbability: return TDistCdf(t, df, 0);
    default: return NA;
    }
}

namespace {

constexpr double kInverseSqrtPi = 0.56418958354775628695;  // 1 / sqrt(pi)

// The t distribution function near the centre, where P(|T| < |t|) =
// I_z(1/2, n/2) with z = t^2 / (n + t^2) is small enough for the continued
// fraction of the incomplete beta to be taken directly: z below its switch
// point 1.5 / (n/2 + 2.5) (|t| below about 1.7 for large n). Then
//   I_z(1/2, n/2) = 2 sqrt(z) (1 - z)^(n/2) CF / B(1/2, n/2),
//   1 / B(1/2, n/2) = Gamma(n/2 + 1/2) / (Gamma(n/2) sqrt(pi)),
// with sqrt(z) = |t| / sqrt(n (1 + y)), y = t^2 / n, (1 - z)^(n/2) =
// exp(-n/2 log1p(y)) and the gamma ratio sqrt(n/2) times
// ScaledHalfGammaRatio, so that neither z nor 1 - z is rounded before it is
// used and no log-gammas are differenced: every degree of freedom, however
// large, keeps full precision, and the normal limit comes out by itself.
// False when |t| lies beyond the switch point (or t^2 / n overflows).
bool CentralTDistCdf(double t, double df, int upper, double* result) {
    const double at = std::fabs(t);
    const double a = df / 2.0;
    const double y = (at / df) * at;
    const double z = y / (1.0 + y);
    if (!(z < 1.5 / (a + 2.5))) return false;
    const double ratio = ScaledHalfGammaRatio(a);
    const double fraction = BetaContinuedFraction(z, 0.5, a);
    if (IsMissing(ratio) || IsMissing(fraction)) {
        *result = NA;
        return true;
    }
    const double prefix = at * std::sqrt(0.5 / (1.0 + y)) * std::exp(-a * std::log1p(y)) * ratio * kInverseSqrtPi;
    const double central = 2.0 * prefix * fraction;
    const double near = (1.0 - central) / 2.0, far = (1.0 + central) / 2.0;
    *result = (t > 0) == (upper != 0) ? near : far;
    return true;
}

}  // namespace

double TDistCdf(double t, double df, int upper) {
    if (IsMissing(t) || IsMissing(df)) return NA;
    if (df < 0) {
        if (!ErrorPending()) SetError(kErrorPositiveArgumentExpected);
        return NA;
    }
    if (t == 0) return 0.5;
    if (CheckPositiveArg(df)) return NA;
    double central;
    if (CentralTDistCdf(t, df, upper, &central)) return central;
    // Beyond 100000 t^2 degrees of freedom the tail blends toward the
    // normal limit linearly in 1/df.
    double t2 = t * t;
    double c = std::min(df, 100000.0 * t2);
    double w = c / (t2 + c);
    bool bigSide = upper ? t < 0 : t >= 0;
    double r;
    if (bigSide) {
        double complement = IncompleteBeta(w, c / 2.0, 0.5, 1);
        if (IsMissing(complement)) return NA;
        r = (complement + 1.0) * 0.5;
    } else {
        double lower = IncompleteBeta(w, c / 2.0, 0.5, 0);
        if (IsMissing(lower)) return NA;
        r = lower / 2.0;
    }
    if (c < df) {
        double n = NormalCdf(t, upper);
        return n + (r - n) * c / df;
    }
    return r;
}

double TDistProb(double t, double df) {
    double tail = TDistCdf(std::fabs(t), df, 1);
    return IsMissing(tail) ? NA : 2.0 * tail;
}

double ChiSquareCdf(double x, double df, int upper) {
    if (CheckPositiveArg(df)) return NA;
    if (IsMissing(x)) return NA;
    if (x < 0) {
        if (!ErrorPending()) SetError(kErrorPositiveArgumentExpected);
        return NA;
    }
    return upper ? IncompleteGammaComplement(df / 2.0, x / 2.0) : IncompleteGamma(df / 2.0, x / 2.0);
}

double ChiSquareProb(double x, double df) { return ChiSquareCdf(x, df, 1); }

double FDistCdf(double x, double d1, double d2, int upper) {
    if (IsMissing(x)) return NA;
    if (CheckPositiveArg(d1) || CheckPositiveArg(d2)) return NA;
    if (x <= 0) return upper ? 1.0 : 0.0;
    double c1 = std::min(d1, 100000.0 * d2);
    double c2 = std::min(d2, 100000.0 * d1);
    // P(F <= x) = I_w'(d1/2, d2/2) with w' = d1 x / (d1 x + d2), taken as the
    // mirror 1 - I_w(d2/2, d1/2), w = d2 / (d2 + d1 x). Both weights are
    // formed from their own numerators, so that the one near 1 does not
    // decide the digits of the other: a small x has a tiny w'.
    double denominator = c2 + c1 * x;
    double w = c2 / denominator;
    double wc = std::isfinite(denominator) ? (c1 * x) / denominator : 1.0;
    double r = IncompleteBetaPair(w, wc, c2 / 2.0, c1 / 2.0, upper ? 0 : 1);
    if (IsMissing(r)) return NA;
    if (c1 < d1 && r > 0 && r < 1) {
        // The limit for infinite d1: d2 / F is chi-square with d2.
        double limit = ChiSquareCdf(d2 / x, d2, upper ? 0 : 1);
        if (IsMissing(limit)) return NA;
        r = limit + (r - limit) * c1 / d1;
    }
    if (c2 < d2 && r > 0 && r < 1) {
        // The limit for infinite d2: d1 F is chi-square with d1.
        double limit = ChiSquareCdf(x * d1, d1, upper);
        if (IsMissing(limit)) return NA;
        return limit + (r - limit) * c2 / d2;
    }
    return r;
}

double FDistProb(double x, double d1, double d2) { return FDistCdf(x, d1, d2, 1); }
