// The argument checks and log(1 + x).
#include "numerics/special/conventions.h"

#include <cmath>

#include "core/text/current_error.h"

// Screens arguments for the special functions: a check returns true when the caller must give up
// and return NA. A missing argument does so without setting an error, while one out of range also
// records a code. LogOnePlus stands apart and keeps the digits that 1 + x would round away.
bool CheckPositiveArg(double x) {
    if (IsMissing(x)) return true;
    if (x > 0) return false;
    if (!ErrorPending()) SetError(kErrorPositiveArgumentExpected);
    return true;
}

bool CheckNonNegativeArg(double x, int wholeRequired) {
    if (IsMissing(x)) return true;
    if (x < 0) {
        if (!ErrorPending()) SetError(kErrorPositiveArgumentExpected);
        return true;
    }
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
    if (std::fabs(x) > 0.375) return CheckedLog(1.0 + x);
    // ALNREL of DiDonato and Morris: 2t P(t^2)/Q(t^2) with t = x/(x + 2).
    constexpr double p1 = -0.129418923021993e+01, p2 = 0.405303492862024e+00, p3 = -0.178874546012214e-01;
    constexpr double q1 = -0.162752256355323e+01, q2 = 0.747811014037616e+00, q3 = -0.845104217945565e-01;
    // With this t, 1 + x = (1 + t) / (1 - t), an odd function's logarithm in t. For x = 0.1, t =
    // 0.047619 and w = 1.000757, giving 0.0953102.
    double t = x / (x + 2.0);
    double u = t * t;
    double w = (((p3 * u + p2) * u + p1) * u + 1.0) / (((q3 * u + q2) * u + q1) * u + 1.0);
    return 2.0 * t * w;
}
