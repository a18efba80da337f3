// The modified Bessel functions: the standard library's cylindrical Bessel
// functions where their values are finite doubles, and the large-argument
// asymptotic series for the scaled values beyond that.
#include "numerics/special/bessel_functions.h"

#include <cmath>
#include <stdexcept>

#include "core/text/current_error.h"
#include "numerics/special/conventions.h"

namespace {

// Beyond this argument e^x overflows, and e^-x I and e^x K come from the
// asymptotic series, whose smallest term there is far below 1e-16.
constexpr double kSeriesFrom = 700.0;
// The largest argument of the unscaled and the scaled first kind.
constexpr double kLargestUnscaledI = 709.0;
constexpr double kLargestScaledI = 1e4;

// sum over k of sign^k a_k(nu) / x^k with a_k = prod_{j<=k} (4 nu^2 - (2j-1)^2) / (k! 8^k),
// taken until the terms stop shrinking (the series is asymptotic).
double AsymptoticSum(double nu, double x, double sign) {
    const double mu = 4 * nu * nu;
    double term = 1, sum = 1;
    for (int k = 1; k < 200; ++k) {
        const double odd = 2.0 * k - 1;
        const double next = term * sign * (mu - odd * odd) / (8.0 * k * x);
        if (std::fabs(next) >= std::fabs(term)) break;
        term = next;
        sum += term;
        if (std::fabs(term) < 1e-17 * std::fabs(sum)) break;
    }
    return sum;
}

double LossOfPrecision() {
    if (!ErrorPending()) SetError(kErrorLossOfPrecision);
    return NA;
}

double FirstKind(double nu, double x, bool scaled) {
    if (x > (scaled ? kLargestScaledI : kLargestUnscaledI)) return LossOfPrecision();
    if (scaled && x > kSeriesFrom) return AsymptoticSum(nu, x, -1) / std::sqrt(2 * M_PI * x);
    const double value = std::cyl_bessel_i(nu, x);
    if (!std::isfinite(value)) return LossOfPrecision();
    return scaled ? value * std::exp(-x) : value;
}

double SecondKind(double nu, double x, bool scaled) {
    // Where x eps exceeds 1 only the leading term of the series is left.
    if (x * 2.22e-16 > 1) {
        const double limit = 1 / (0.7978845608028654 * std::sqrt(x));
        return scaled ? limit : limit * std::exp(-x);
    }
    if (scaled && x > kSeriesFrom) return AsymptoticSum(nu, x, 1) * std::sqrt(M_PI / (2 * x));
    const double value = std::cyl_bessel_k(nu, x);
    if (!std::isfinite(value)) return LossOfPrecision();
    return scaled ? value * std::exp(x) : value;
}

}  // namespace

double BesselFunction(double nu, double x, int scaled, char kind) {
    if (ErrorPending() || IsMissing(nu)) return NA;
    if (nu < 0) {
        SetError(kErrorPositiveArgumentExpected);
        return NA;
    }
    if (CheckPositiveArg(x)) return NA;
    try {
        return kind == 'I' ? FirstKind(nu, x, scaled != 0) : SecondKind(nu, x, scaled != 0);
    } catch (const std::exception&) {
        // The library's iterations give up far out; the value is lost.
        return LossOfPrecision();
    }
}
