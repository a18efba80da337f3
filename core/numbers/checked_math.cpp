// Math functions with the system's handling of floating-point exceptions.
#include "core/numbers/checked_math.h"

#include <cfenv>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {

// The kind of math error the raised flags stand for, 0 for none.
int KindOfFlags(int flags, double result) {
    // When several flags are up the order decides: an invalid operation is reported before a pole,
    // and a pole before an overflow.
    if (flags & FE_INVALID) return kMathDomain;
    if (flags & FE_DIVBYZERO) return kMathSingularity;
    if (flags & FE_OVERFLOW) return kMathOverflow;
    // An underflow counts only when it left a zero; a tiny nonzero result is returned as it is.
    if ((flags & FE_UNDERFLOW) && result == 0.0) return kMathUnderflow;
    return 0;
}

// FE_INEXACT is left out because ordinary rounding raises it.
constexpr int kWatchedFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;

}  // namespace

double CallCheckedMath1(const char* name, double (*function)(double), double x) {
    // Missing input gives NA before the call, so the function is not run and no error is set.
    if (IsMissing(x) && std::isnan(x)) return NA;
    // The flags are sticky: one left by earlier arithmetic would otherwise be taken for an error
    // of this call.
    std::feclearexcept(kWatchedFlags);
    volatile double result = function(x);
    int kind = KindOfFlags(std::fetestexcept(kWatchedFlags), result);
    std::feclearexcept(kWatchedFlags);
    if (kind == 0) return result;
    return HandleMathError(kind, name, x, 0.0);
}

bool CallCheckedMathMany(double (*function)(double), const double* x, double* out, int n) {
    std::feclearexcept(kWatchedFlags);
    for (int i = 0; i < n; ++i) {
        const double v = x[i];
        out[i] = IsMissing(v) && std::isnan(v) ? NA : function(v);
    }
    const int flags = std::fetestexcept(kWatchedFlags);
    std::feclearexcept(kWatchedFlags);
    // An underflow is an error only where it left a zero: with no zero
    // among the results no value can have raised one.
    if (flags & (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) return false;
    // A zero may be exact, as sin(0) is, while another element underflowed to a tiny nonzero
    // value. The answer is then false too, and the caller's pass over single values settles it.
    if (flags & FE_UNDERFLOW)
        for (int i = 0; i < n; ++i)
            if (out[i] == 0.0) return false;
    return true;
}

double CallCheckedMath2(const char* name, double (*function)(double, double), double x, double y) {
    // One missing argument is enough. C's pow gives 1 for a NaN raised to 0, but here a missing x
    // with y = 0 gives NA.
    if ((IsMissing(x) && std::isnan(x)) || (IsMissing(y) && std::isnan(y))) return NA;
    std::feclearexcept(kWatchedFlags);
    volatile double result = function(x, y);
    int kind = KindOfFlags(std::fetestexcept(kWatchedFlags), result);
    std::feclearexcept(kWatchedFlags);
    if (kind == 0) return result;
    return HandleMathError(kind, name, x, y);
}

// std::log is overloaded; the lambda fixes the double version and converts to the plain function
// pointer the wrapper takes. The functions below do the same.
double CheckedLog(double x) { return CallCheckedMath1("log", [](double v) { return std::log(v); }, x); }
double CheckedLog10(double x) { return CallCheckedMath1("log10", [](double v) { return std::log10(v); }, x); }
double CheckedSqrt(double x) { return CallCheckedMath1("sqrt", [](double v) { return std::sqrt(v); }, x); }
double CheckedExp(double x) { return CallCheckedMath1("exp", [](double v) { return std::exp(v); }, x); }
// pow(-8, 0.5) raises the invalid flag and is reported as a domain error; pow(0, -1) raises the
// division flag and is reported as a singularity.
double CheckedPow(double x, double y) {
    return CallCheckedMath2("pow", [](double a, double b) { return std::pow(a, b); }, x, y);
}
double CheckedSin(double x) { return CallCheckedMath1("sin", [](double v) { return std::sin(v); }, x); }
double CheckedCos(double x) { return CallCheckedMath1("cos", [](double v) { return std::cos(v); }, x); }
double CheckedTan(double x) { return CallCheckedMath1("tan", [](double v) { return std::tan(v); }, x); }
double CheckedAsin(double x) { return CallCheckedMath1("asin", [](double v) { return std::asin(v); }, x); }
double CheckedAcos(double x) { return CallCheckedMath1("acos", [](double v) { return std::acos(v); }, x); }
double CheckedAtan(double x) { return CallCheckedMath1("atan", [](double v) { return std::atan(v); }, x); }
double CheckedSinh(double x) { return CallCheckedMath1("sinh", [](double v) { return std::sinh(v); }, x); }
double CheckedCosh(double x) { return CallCheckedMath1("cosh", [](double v) { return std::cosh(v); }, x); }
double CheckedTanh(double x) { return CallCheckedMath1("tanh", [](double v) { return std::tanh(v); }, x); }
