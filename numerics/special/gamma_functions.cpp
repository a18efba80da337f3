// Log-gamma, gamma, digamma, trigamma and the factorials.
#include <cmath>

#include "core/text/current_error.h"
#include "numerics/special/conventions.h"
#include "numerics/special/gamma_family.h"

double LogGamma(double x) {
    if (CheckPositiveArg(x)) return NA;
    if (x < 2.2250738585072014e-308) return -std::log(x);
    if (x >= 2.5599833278516387e305) return NA;
    if (x == 1 || x == 2) return 0.0;
    // Lanczos sum with g = 7, the coefficients stored divided by 1000 (the
    // factor comes back as log 1000 below).
    static const double kC[9] = {0.0009999999999995182,   0.6765203681218835,     -1.259139216722289,
                                 0.7713234287757674,      -0.1766150291498386,    0.01250734324009056,
                                 -0.0001385710331296526,  9.934937113930748e-09,  1.659470187408462e-10};
    double sum = 0.0;
    // x + (k - 1), not (x + k) - 1, which loses a small x entirely.
    for (int k = 8; k >= 1; --k) sum += kC[k] / (x + (k - 1));
    sum += kC[0];
    static const double kLogScale = std::log(1000.0) + 0.9189385332046727;
    double t = x + 6.5;
    return (x - 0.5) * std::log(t) + (std::log(sum) + kLogScale - t);
}

double GammaFunction(double x) {
    if (ErrorPending()) return NA;
    return CheckedExp(LogGamma(x));
}

double GammaDerivative(double x) {
    if (ErrorPending()) return NA;
    double g = CheckedExp(LogGamma(x));
    double psi = Digamma(x);
    if (IsMissing(g) || IsMissing(psi)) return NA;
    return g * psi;
}

double ScaledHalfGammaRatio(double a) {
    if (IsMissing(a) || !(a > 0)) return NA;
    // log(Gamma(a + 1/2) / Gamma(a)) - log(a) / 2 is the sum over odd k of
    // (2^-k - 2) B(k+1) / (k (k+1)) a^-k, B the Bernoulli numbers:
    // -1/8, 1/192, -1/640, 17/14336, -31/18432, 2073/540672. At a >= 20
    // the first term left out, about 0.0128 a^-13, is below 2e-19.
    double product = 1.0, shifted = a;
    while (shifted < 20.0) {
        product *= shifted / (shifted + 0.5);
        shifted += 1.0;
    }
    // The coefficients from a^-11 down to a^-1, summed by Horner's rule in
    // 1 / a^2.
    static constexpr double kCoefficients[] = {2073.0 / 540672.0, -31.0 / 18432.0, 17.0 / 14336.0,
                                               -1.0 / 640.0,      1.0 / 192.0,     -1.0 / 8.0};
    const double inverse = 1.0 / shifted, inverse2 = inverse * inverse;
    double sum = 0.0;
    for (double coefficient : kCoefficients) sum = sum * inverse2 + coefficient;
    const double series = inverse * sum;
    double value = std::exp(series);
    if (shifted != a) value *= product * (std::sqrt(shifted) / std::sqrt(a));
    return value;
}

double Digamma(double x) {
    if (CheckPositiveArg(x)) return NA;
    if (x <= 1e-5) return -0.5772156649 - 1.0 / x;
    double sum = 0.0;
    while (x < 8.5) {
        sum -= 1.0 / x;
        x += 1.0;
    }
    double r = 1.0 / x;
    sum += std::log(x) - 0.5 * r;
    double e = r * r;
    return sum - e * (0.08333333333 - e * (0.0083333333333 - e * 0.003968253968));
}

double Trigamma(double x) {
    if (CheckPositiveArg(x)) return NA;
    if (x <= 0.0001) return 1.0 / (x * x);
    double sum = 0.0;
    while (x < 5.0) {
        sum += 1.0 / (x * x);
        x += 1.0;
    }
    double e = 1.0 / (x * x);
    return sum + (1.0 + e * (0.1666666667 + e * (-0.03333333333 + e * (0.02380952381 - e * 0.03333333333)))) / x +
           e / 2.0;
}

double LogFactorial(double n) {
    if (CheckNonNegativeArg(n, 1)) return NA;
    if (n == 0 || n == 1) return 0.0;
    return LogGamma(n + 1.0);
}

double Factorial(double n) {
    if (CheckNonNegativeArg(n, 1)) return NA;
    if (n == 0 || n == 1) return 1.0;
    if (n > 30) {
        double value = CheckedExp(LogGamma(n + 1.0));
        return IsMissing(value) ? NA : std::floor(value);
    }
    double product = 1.0;
    for (double k = n; k > 1; k -= 1.0) product *= k;
    return product;
}
