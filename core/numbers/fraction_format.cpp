// Fractions: the rational approximation of a number and its 'w n/d' text.
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/numbers/digit_writers.h"
#include "core/numbers/number_format.h"
#include "core/numbers/number_format_spec.h"

namespace {

// Up to 2^53 every whole number has an exact double, so numerators and denominators within it stay
// exact.
constexpr double kTwoTo53 = 9007199254740992.0;
// The spacing of doubles just above 1; multiplied by |x| it gives the rounding noise to expect in
// the fraction of x.
constexpr double kTwoToMinus52 = 2.220446049250313e-16;

// Euclid's algorithm on whole doubles, where fmod is exact. A zero b returns a.
double GreatestCommonDivisor(double a, double b) {
    while (b != 0) {
        double rest = std::fmod(a, b);
        a = b;
        b = rest;
    }
    return a;
}

}  // namespace

// Splits x into whole + numerator / denominator and returns the signed rest, the fraction of x
// minus the quotient.
double ApproximateFraction(double* whole, double* numerator, double* denominator, double x, double maxDenominator,
                           unsigned flags) {
    if (maxDenominator > kTwoTo53) maxDenominator = kTwoTo53;
    // Written as a negated test so that a NaN also becomes 1.
    if (!(maxDenominator >= 1)) maxDenominator = 1;
    maxDenominator = std::floor(maxDenominator);
    // Rounding down keeps the fraction in [0, 1) for negative x too: -1.25 gives -2 and 0.75.
    double w = std::floor(x);
    const double frac = x - w;
    double num = 0;
    double den = 1;
    double error = frac;

    if (flags & FmtFixedDenominator) {
        den = maxDenominator;
        // Rounds to the nearest count of parts: 0.3 in eighths gives floor(2.9) = 2 with error
        // 0.05, and reducing turns 2/8 into 1/4 without changing that error.
        num = std::floor(frac * maxDenominator + 0.5);
        error = frac - num / den;
        if ((flags & FmtReduceFraction) && num != 0 && num != den) {
            double divisor = GreatestCommonDivisor(num, den);
            num /= divisor;
            den /= divisor;
        }
    } else {
        const double tolerance = std::fabs(x) * kTwoToMinus52;
        // A smaller fraction is treated as noise and x as whole; the test also keeps 1 / remainder
        // away from zero.
        if (frac > tolerance) {
            // Convergents p(k)/q(k) of the continued fraction of frac, with
            // q(k) = round(p(k) / frac); the last one within the maximum
            // denominator is kept.
            double remainder = frac;
            double quotient = std::floor(1 / remainder);
            double numeratorBefore = 0;  // p(k-2)
            double numeratorLast = 1;    // p(k-1)
            num = 1;
            // For 0.4 the first candidate is 1/3, as 1 / 0.4 + 0.5 = 3. The next numerator is 2 *
            // 1 + 0 = 2 with denominator 5, which is exact and ends the loop.
            den = std::floor(1 / frac + 0.5);
            bool havePrevious = false;
            double previousNum = 0;
            double previousDen = 1;
            for (int step = 0; step < 100; ++step) {
                if (den > maxDenominator) {
                    // With a maximum of 4, 0.4 goes back from 2/5 to 1/3. With a maximum of 2 even
                    // 1/3 is too fine and nothing is held, so it is rounded to halves, 1/2.
                    if (havePrevious) {
                        num = previousNum;
                        den = previousDen;
                    } else {
                        den = maxDenominator;
                        num = std::floor(frac * maxDenominator + 0.5);
                    }
                    break;
                }
                error = frac - num / den;
                if (std::fabs(error) <= tolerance) break;
                remainder = 1 / remainder - quotient;
                // Stops when the expansion has ended or the remainder is down to rounding noise,
                // before the next division by it.
                if (!(remainder > 0) || remainder < tolerance / std::fabs(error)) break;
                quotient = std::floor(1 / remainder);
                havePrevious = true;
                previousNum = num;
                previousDen = den;
                double next = quotient * numeratorLast + numeratorBefore;
                numeratorBefore = numeratorLast;
                numeratorLast = next;
                num = next;
                den = std::floor(next / frac + 0.5);
            }
            // Computed again because the fallback above changes the fraction after the last error
            // was taken.
            error = frac - num / den;
        }
    }
    // Rounding can fill the fraction: 0.99 in eighths gives 8/8, which is carried into the whole
    // part. The carry must precede the next line, which then sets the denominator to 1.
    if (num == den && num != 0) {
        w += 1;
        num = 0;
    }
    if (num == 0) den = 1;
    *whole = w;
    *numerator = num;
    *denominator = den;
    return error;
}

// Tries the fraction first and falls back to a decimal text when it is too inexact, too large or
// too long.
int FormatFraction(char* dst, int capacity, int* written, double x, double maxDenominator, unsigned flags,
                   double tolerance) {
    int writtenStore = 0;
    if (!written) written = &writtenStore;
    *written = 0;
    if (capacity <= 0) return kFormatNoFit;
    const double magnitude = std::fabs(x);
    const bool negative = x < 0;

    double whole = 0, numerator = 0, denominator = 1;
    double error = ApproximateFraction(&whole, &numerator, &denominator, magnitude, maxDenominator, flags);
    // The whole part is limited to 2^53, so each of the three numbers has at most 16 digits and
    // fits the 17 places given below.
    if (std::isfinite(magnitude) && std::fabs(error) < tolerance && whole <= kTwoTo53) {
        // At most a sign and three numbers of 16 digits with two separators.
        char text[64];
        int length = 0;
        if (negative) text[length++] = '-';
        // A zero whole part is left out beside a fraction: 0.5 gives "1/2", 2.5 gives "2 1/2" and
        // 0 gives "0".
        const bool showWhole = whole != 0 || numerator == 0;
        if (showWhole) length += FormatWholeNumberInBase(text + length, 17, whole, 10, 0, 0).written;
        if (numerator != 0) {
            if (showWhole) text[length++] = ' ';
            length += FormatWholeNumberInBase(text + length, 17, numerator, 10, 0, 0).written;
            text[length++] = '/';
            length += FormatWholeNumberInBase(text + length, 17, denominator, 10, 0, 0).written;
        }
        // dst is still untouched here, so a text that is too long can go on to the general form.
        if (length <= capacity) {
            for (int k = 0; k < length; ++k) dst[k] = text[k];
            // The terminator is written only when there is room; callers must rely on *written.
            if (length < capacity) dst[length] = '\0';
            *written = length;
            return kFormatWritten;
        }
    }

    // The general form with 16 significant digits, after the sign.
    const int signLength = negative ? 1 : 0;
    NumberFormatSpec general;
    general.precision = 16;
    general.flags = flags & FmtDecimalComma;
    int generalLength = 0;
    int result = kFormatNoFit;
    if (capacity > signLength) {
        result = FormatDoubleCore(magnitude, general, dst + signLength, capacity - signLength, nullptr, &generalLength);
    }
    // A value that is not finite is also reported as kFormatNoFit, with the whole capacity filled
    // and counted.
    if (result == kFormatNoFit || result == kFormatNotFinite) {
        for (int k = 0; k < capacity; ++k) dst[k] = '#';
        *written = capacity;
        return kFormatNoFit;
    }
    // The digits already stand one place to the right, so the sign fills the free first cell.
    if (negative) dst[0] = '-';
    *written = generalLength + signLength;
    return result;
}
