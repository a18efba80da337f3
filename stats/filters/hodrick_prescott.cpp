// The Hodrick-Prescott trend by banded LU.
#include "stats/filters/hodrick_prescott.h"

#include <cassert>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

// Power 2 gives 1600 * 3^2 = 14400 for monthly data and 1600 / 16 = 100 for annual data. A missing
// or negative power returns NA without an error; only overflow sets one.
double HPLambdaFromPower(double power, int periodsPerYear) {
    if (IsMissing(power) || power < 0) return NA;
    const double lambda = 1600 * std::pow(periodsPerYear / 4.0, power);
    if (!std::isfinite(lambda)) {
        SetError(kErrorMathOverflow);
        return NA;
    }
    return lambda;
}

// Inverse of HPLambdaFromPower: 14400 with 12 periods gives ln 9 / ln 3 = 2. Lambda 0 gives an
// infinite result, so callers must test for a finite value.
double HPPowerFromLambda(double lambda, int periodsPerYear) {
    if (IsMissing(lambda) || lambda < 0) return NA;
    return (std::log(lambda) - std::log(1600.0)) / (std::log(static_cast<double>(periodsPerYear)) - std::log(4.0));
}

bool HPFilterBandMatrix(double lambda, int n, BandLU& band) {
    assert(n >= 3 && "the second-difference penalty needs three observations");
    if (!band.Reset(n, 2)) {
        SetError(kErrorOutOfMemory);
        return false;
    }
    // Rows near the ends take part in fewer second differences and so get smaller weights. For n =
    // 6 the diagonal adds 1, 5, 6, 6, 5, 1 times lambda to 1, and each row sums to 1, so a
    // constant series is its own trend.
    for (int i = 0; i < n; ++i) {
        double* row = &band.band[static_cast<size_t>(i) * 5];
        row[0] = i >= 2 ? lambda : 0;
        row[4] = i + 2 < n ? lambda : 0;
        // First sub-diagonal A(i, i-1): -2 lambda where the pair (i-1, i) is
        // at an end of the series, -4 lambda inside.
        row[1] = i >= 1 ? (i == 1 || i == n - 1 ? -2 * lambda : -4 * lambda) : 0;
        row[3] = i + 1 < n ? (i == 0 || i == n - 2 ? -2 * lambda : -4 * lambda) : 0;
        double diagonal = 1 + 6 * lambda;
        if (i == 0 || i == n - 1) diagonal = 1 + lambda;
        else if (i == 1 || i == n - 2) diagonal = 1 + 5 * lambda;
        row[2] = diagonal;
    }
    return true;
}

bool HodrickPrescottTrend(const double* y, int n, double lambda, double* trend) {
    BandLU band;
    if (!HPFilterBandMatrix(lambda, n, band)) return false;
    BandLUFactor(band);
    // The solver overwrites its right-hand side, so y is copied first and stays as it was.
    for (int i = 0; i < n; ++i) trend[i] = y[i];
    BandLUSolve(band, trend);
    return true;
}
