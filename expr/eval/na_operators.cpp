// NA-aware comparisons and logic, and rounding to significant digits.
#include "expr/eval/na_operators.h"

#include <cmath>

#include "core/numbers/na.h"

namespace {
inline bool EitherNA(double a, double b) { return IsMissing(a + b) || IsMissing(a) || IsMissing(b); }
inline double Truth(bool v) { return v ? 1.0 : 0.0; }
}  // namespace

int IsEqualTreatingNA(double a, double b) {
    bool na = IsMissing(a), nb = IsMissing(b);
    if (na || nb) return na && nb;
    return a == b;
}
int IsNotEqualTreatingNA(double a, double b) { return !IsEqualTreatingNA(a, b); }
int IsGreaterEqualNotNA(double a, double b) { return !EitherNA(a, b) && a >= b; }
int IsLessEqualNotNA(double a, double b) { return !EitherNA(a, b) && a <= b; }
int IsGreaterNotNA(double a, double b) { return !EitherNA(a, b) && a > b; }
int IsLessNotNA(double a, double b) { return !EitherNA(a, b) && a < b; }

double EqualOrNA(double a, double b) { return EitherNA(a, b) ? NA : Truth(a == b); }
double EqualTreatingNA(double a, double b) { return IsEqualTreatingNA(a, b); }
double NotEqualOrNA(double a, double b) { return EitherNA(a, b) ? NA : Truth(a != b); }
double NotEqualTreatingNA(double a, double b) { return IsNotEqualTreatingNA(a, b); }
double GreaterEqualOrNA(double a, double b) { return EitherNA(a, b) ? NA : Truth(a >= b); }
double LessEqualOrNA(double a, double b) { return EitherNA(a, b) ? NA : Truth(a <= b); }
double GreaterOrNA(double a, double b) { return EitherNA(a, b) ? NA : Truth(a > b); }
double LessOrNA(double a, double b) { return EitherNA(a, b) ? NA : Truth(a < b); }

double OrWithNA(double a, double b) {
    if ((!IsMissing(a) && a != 0) || (!IsMissing(b) && b != 0)) return 1;
    return EitherNA(a, b) ? NA : 0;
}

double AndOrNA(double a, double b) {
    if (EitherNA(a, b)) return NA;
    return Truth(a != 0 && b != 0);
}

double RoundToSignificantDigits(double x, int digits, double zeroTolerance) {
    if (IsMissing(x)) return NA;
    double magnitude = std::fabs(x);
    if (magnitude <= zeroTolerance) return 0;
    if (digits <= 0) return x;
    // t digits stand before the first significant one's place: floor, not
    // truncation toward zero, so that numbers below 1 count their leading
    // zeros (truncation would give 0.0012 for 0.0012345 to 3 digits). The
    // small allowance keeps exact powers of ten, whose logarithm may come
    // out a hair low, in their decade.
    int t = static_cast<int>(std::floor(std::log10(magnitude) + 2.5e-8)) + 1;
    int k = digits - t;
    double rounded;
    if (k < 0) {
        double unit = std::pow(10.0, -k);
        rounded = std::floor(magnitude / unit + 0.5) * unit;
    } else {
        double scale = std::pow(10.0, k);
        rounded = std::floor(magnitude * scale + 0.5) / scale;
    }
    return x < 0 ? -rounded : rounded;
}
