// The number writer: a double as text under a NumberFormatSpec (general,
// fixed, exponent, compact, percent, scaled, integer and fraction forms),
// and the fraction writer beside it. Nothing is ever written beyond the
// caller's capacity: a number that does not fit fills its field with "#".
#pragma once

struct NumberFormatSpec;

// Results of FormatDoubleCore.
enum NumberFormatResult {
    kFormatWritten = 0,
    kFormatBadLetter = 3,    // unknown letter: empty text
    kFormatNoFit = 5,        // the field is "#"
    kFormatFewerDigits = 8,  // written with fewer digits than the precision asked for
    kFormatNotFinite = 9,    // the field is blanks
};

// Status codes of FormatDoubleCore.
enum NumberFormatStatus {
    kFormatStatusWritten = 0,
    kFormatStatusBadLetter = 1,
    kFormatStatusNoFitPositive = 5,
    kFormatStatusNoFitNegative = 6,
    kFormatStatusPlusInfinity = 7,
    kFormatStatusMinusInfinity = 8,
    kFormatStatusNaN = 9,
};

// Writes x under spec into dst: at most capacity characters, and a NUL when
// the text is shorter than capacity (so a text of exactly capacity
// characters has none). status and written (the length) are optional.
// Decimal digits come from a 15-digit mantissa whose fraction gives the
// 16th and 17th; the last kept digit is rounded half up.
int FormatDoubleCore(double x, const NumberFormatSpec& spec, char* dst, int capacity, int* status, int* written);

// The best rational approximation of x: whole + numerator/denominator with
// denominator <= maxDenominator (at most 2^53), by continued fractions, or
// with the maximum denominator itself under FmtFixedDenominator (reduced by
// the gcd under FmtReduceFraction). Returns the error frac(x) - n/d.
double ApproximateFraction(double* whole, double* numerator, double* denominator, double x, double maxDenominator,
                           unsigned flags);

// Writes x as 'w n/d' ('n/d' without whole part, 'w' without fraction) when
// the approximation's error is below tolerance; otherwise, or when it does
// not fit, in general form with 16 significant digits. Returns the result
// code of the form written (kFormatNoFit fills capacity with "#"), the
// length in *written, and a NUL when shorter than capacity.
int FormatFraction(char* dst, int capacity, int* written, double x, double maxDenominator, unsigned flags,
                   double tolerance);
