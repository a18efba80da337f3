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

double TDistCdf(double t, double df, int upper) {
    if (IsMissing(t) || IsMissing(df)) return NA;
    if (df < 0) {
        if (!ErrorPending()) SetError(kErrorPositiveArgumentExpected);
        return NA;
    }
    if (std::fabs(t) < 0.01) {
        if (t == 0) return 0.5;
        double density = TDistDensity(0.0, df);
        if (IsMissing(density)) return NA;
        double d = t * density;
        return upper ? 0.5 - d : 0.5 + d;
    }
    // Beyond 100000 t^2 degrees of freedom the exact value no longer moves
    // in double precision; the result then blends toward the normal limit
    // linearly in 1/df.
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
    if (df < 1e14) return upper ? IncompleteGammaComplement(df / 2.0, x / 2.0) : IncompleteGamma(df / 2.0, x / 2.0);
    return NormalCdf((x - df) / std::sqrt(df) * (1.0 / std::sqrt(2.0)), upper);
}

double ChiSquareProb(double x, double df) { return ChiSquareCdf(x, df, 1); }

double FDistCdf(double x, double d1, double d2, int upper) {
    if (IsMissing(x)) return NA;
    if (CheckPositiveArg(d1) || CheckPositiveArg(d2)) return NA;
    if (x <= 0) return upper ? 1.0 : 0.0;
    if (d1 >= 1e6 && d2 >= 1e6) {
        double m = d2 / (d2 - 2.0);
        double s = m * std::sqrt(2.0 * (d1 + d2 - 2.0) / (d1 * (d2 - 4.0)));
        return NormalCdf((x - m) / s, upper);
    }
    double c1 = std::min(d1, 100000.0 * d2);
    double c2 = std::min(d2, 100000.0 * d1);
    double w = c2 / (c2 + c1 * x);
    double r = IncompleteBeta(w, c2 / 2.0, c1 / 2.0, upper ? 0 : 1);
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
