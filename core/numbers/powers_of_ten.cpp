// Powers of ten, decimal exponents and integer powers.
#include "core/numbers/powers_of_ten.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr double kExactPowers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr double kBinaryPowers[5] = {1e16, 1e32, 1e64, 1e128, 1e256};

// The largest power of ten a double holds; a literal, so it is ready before
// any start-up code runs.
constexpr double kLargestPowerOfTen = 1e308;

constexpr long double kExactPowersExtended[16] = {1e0L, 1e1L, 1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                                  1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L};
constexpr long double kBinaryPowersExtended[9] = {1e16L,  1e32L,  1e64L,   1e128L, 1e256L,
                                                  1e512L, 1e1024L, 1e2048L, 1e4096L};

// Builds 10^n for 0 <= n < 512 from the tables.
double PositivePowerOfTen(int n) {
    double result = kExactPowers[n & 15];
    n >>= 4;
    for (int bit = 0; n != 0; ++bit, n >>= 1) {
        if (n & 1) result *= kBinaryPowers[bit];
    }
    return result;
}

int BiasedExponent(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return static_cast<int>((bits >> 52) & 0x7FF);
}

}  // namespace

double PowerOfTen(int n) {
    long long magnitude = n < 0 ? -static_cast<long long>(n) : n;
    if (magnitude >= 512) return n < 0 ? 0.0 : std::numeric_limits<double>::infinity();
    double power = PositivePowerOfTen(static_cast<int>(magnitude));
    return n < 0 ? 1.0 / power : power;
}

double ScaleByPowerOfTen(double x, int n) {
    if (!std::isfinite(x) || n == 0) return x;
    long long remaining = n;
    while (remaining > 308) {
        x *= kLargestPowerOfTen;
        remaining -= 308;
    }
    while (remaining < -308) {
        x /= kLargestPowerOfTen;
        remaining += 308;
    }
    if (remaining >= 0) return x * PositivePowerOfTen(static_cast<int>(remaining));
    return x / PositivePowerOfTen(static_cast<int>(-remaining));
}

long double PowerOfTenExtended(int n) {
    long double result = kExactPowersExtended[n & 15];
    n >>= 4;
    for (int bit = 0; n != 0 && bit < 9; ++bit, n >>= 1) {
        if (n & 1) result *= kBinaryPowersExtended[bit];
    }
    return result;
}

int DecimalExponent(double x) {
    if (!std::isfinite(x)) return 309;
    if (x == 0) return -309;
    double magnitude = std::fabs(x);
    int biased = BiasedExponent(magnitude);
    int shift = 0;
    if (biased == 0) {
        // A denormal: lift it into the normal range (2^64 is exact) and
        // take the exponent of the lifted value.
        magnitude = std::ldexp(magnitude, 64);
        biased = BiasedExponent(magnitude);
        shift = 64;
    }
    int binary = biased - 1023 - shift;
    int estimate = binary * 30103 / 100000;  // truncates towards zero
    if (binary < 0) --estimate;
    // The estimate is floor(log10) or one below it; one test settles it.
    // The comparison runs in extended precision, where every power of ten
    // in the double range is close enough to exact.
    long double ax = std::fabs(x);
    long double next = estimate + 1 >= 0 ? PowerOfTenExtended(estimate + 1) : 1.0L / PowerOfTenExtended(-(estimate + 1));
    if (ax >= next) ++estimate;
    return estimate;
}

long double DecimalMantissaExtended(double x, int digits, int* exponent) {
    long double ax = std::fabs(static_cast<long double>(x));
    int e = DecimalExponent(x) + 1;
    int scale = digits - e;
    long double mantissa = scale >= 0 ? ax * PowerOfTenExtended(scale) : ax / PowerOfTenExtended(-scale);
    // The powers are not all exact: settle the digit count once more.
    long double upper = digits >= 0 ? PowerOfTenExtended(digits) : 1.0L / PowerOfTenExtended(-digits);
    if (mantissa >= upper) {
        mantissa /= 10;
        ++e;
    } else if (mantissa * 10 < upper) {
        mantissa *= 10;
        --e;
    }
    *exponent = e;
    return mantissa;
}

int DecimalMantissaExponent(double* mantissa, int* exponent, double x, int digits) {
    if (!std::isfinite(x)) {
        *mantissa = x;
        *exponent = 1;
        return 1;
    }
    if (x == 0) {
        *mantissa = 0;
        *exponent = 0;
        return 0;
    }
    int e = 0;
    double m = static_cast<double>(DecimalMantissaExtended(x, digits, &e));
    // Rounding to double can carry the mantissa up to the next power of ten.
    if (m >= PowerOfTen(digits)) {
        m /= 10;
        ++e;
    }
    *mantissa = x < 0 ? -m : m;
    *exponent = e;
    return 0;
}

double IntPower(double x, int n) {
    long long bits = n < 0 ? -static_cast<long long>(n) : n;
    long double base = x;
    long double result = 1.0L;
    while (bits != 0) {
        if (bits & 1) result *= base;
        bits >>= 1;
        if (bits != 0) base *= base;
    }
    if (n < 0) result = 1.0L / result;
    return static_cast<double>(result);
}

double IntPowerOf(double x, int n) { return IntPower(x, n); }

double Floor(double x) { return std::floor(x); }
