// The argument checks, log(1 + x) and the checked elementary functions.
#include "stats/distributions/special/conventions.h"

#include <cmath>

#include "core/text/current_error.h"

// True means the argument cannot be used. A missing value returns true without an error, so
// callers cannot take true as proof that one is pending. Zero is rejected.
bool CheckPositiveArg(double x) {
    if (IsMissing(x)) return true;
    if (x > 0) return false;
    if (!ErrorPending()) SetError(kErrorPositiveArgumentExpected);
    return true;
}

// As above, but zero passes.
bool CheckNonNegativeArg(double x, int wholeRequired) {
    if (IsMissing(x)) return true;
    if (x < 0) {
        if (!ErrorPending()) SetError(kErrorPositiveArgumentExpected);
        return true;
    }
    // Floor and ceiling differ only for a fraction: 2.5 gives 2 and 3.
    if (wholeRequired && std::floor(x) != std::ceil(x)) {
        SetError(kErrorIntegerArgumentExpected);
        return true;
    }
    return false;
}

bool CheckProbabilityArg(double p) {
    if (IsMissing(p)) return true;
    if (p >= 0 && p <= 1) return false;
    if (!ErrorPending()) SetError(kErrorProbabilityRange);
    return true;
}

double LogOnePlus(double x) {
    if (IsMissing(x)) return x;
    // For small x, 1 + x drops digits of x (1e-17 would vanish entirely), so the plain logarithm
    // is kept for larger arguments.
    if (std::fabs(x) > 0.375) return CheckedLog(1.0 + x);
    // ALNREL of DiDonato and Morris: 2t P(t^2)/Q(t^2) with t = x/(x + 2).
    constexpr double p1 = -0.129418923021993e+01, p2 = 0.405303492862024e+00, p3 = -0.178874546012214e-01;
    constexpr double q1 = -0.162752256355323e+01, q2 = 0.747811014037616e+00, q3 = -0.845104217945565e-01;
    // With this t, 1 + x = (1 + t) / (1 - t), an odd function of t after the logarithm. For x =
    // 0.2, t is 1/11 and the result about 0.1823.
    double t = x / (x + 2.0);
    double u = t * t;
    double w = (((p3 * u + p2) * u + p1) * u + 1.0) / (((q3 * u + q2) * u + q1) * u + 1.0);
    return 2.0 * t * w;
}

double CheckedLog(double x) {
    if (IsMissing(x)) return NA;
    if (x < 0) return HandleMathError(kMathDomain, "log", x, 0.0);
    if (x == 0) return HandleMathError(kMathSingularity, "log", x, 0.0);
    return std::log(x);
}

double CheckedExp(double x) {
    if (IsMissing(x)) return NA;
    double result = std::exp(x);
    // Only overflow is reported; a very negative x quietly gives 0.
    if (std::isinf(result)) return HandleMathError(kMathOverflow, "exp", x, 0.0);
    return result;
}

double CheckedSqrt(double x) {
    if (IsMissing(x)) return NA;
    if (x < 0) return HandleMathError(kMathDomain, "sqrt", x, 0.0);
    return std::sqrt(x);
}

double CheckedPow(double x, double y) {
    if (IsMissing(x) || IsMissing(y)) return NA;
    // A negative base is accepted with a whole exponent: (-2)^3 gives -8.
    if (x < 0 && y != std::floor(y)) return HandleMathError(kMathDomain, "pow", x, y);
    // Tested before the call, since pow would return infinity here and the check below would
    // report an overflow instead of a singularity.
    if (x == 0 && y < 0) return HandleMathError(kMathSingularity, "pow", x, y);
    double result = std::pow(x, y);
    if (std::isinf(result)) return HandleMathError(kMathOverflow, "pow", x, y);
    return result;
}

double CheckedTan(double x) {
    if (IsMissing(x)) return NA;
    return std::tan(x);
}
