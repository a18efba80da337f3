// Exact powers of ten, decimal exponents and mantissas, and integer powers:
// the arithmetic under the number reader and writer.
#pragma once

// 10^n from a table of exact values 10^0..10^15 for the low four bits of |n|
// times 1e16, 1e32, 1e64, 1e128, 1e256 for the further bits. |n| >= 512
// gives infinity (0 for negative n); negative n gives the reciprocal.
double PowerOfTen(int n);

// x * 10^n, dividing for negative n. x comes back unchanged when it is not
// finite or n is 0. Powers beyond 308 are taken in steps of 1e308, so a
// large x with a large negative n (or the reverse) does not overflow on the
// way. Underflow gives a tiny number or zero, overflow an infinity.
double ScaleByPowerOfTen(double x, int n);

// floor(log10 |x|) for x != 0; 309 for a value that is not finite, -309 for
// zero. Denormals get their true exponent (down to -324).
int DecimalExponent(double x);

// Splits x into a mantissa with exactly `digits` digits before the point
// (|mantissa| in [10^(digits-1), 10^digits), sign of x) and the exponent e,
// the count of digits of |x| before its decimal point, so that
// |x| = |mantissa| * 10^(e - digits). A non-finite x stores x and 1 and
// returns 1; zero stores 0 and 0; otherwise returns 0.
int DecimalMantissaExponent(double* mantissa, int* exponent, double x, int digits);

// The same split of a finite non-zero |x| carried out in extended precision,
// for the writer, which takes digits beyond the fifteenth from the fraction
// of the mantissa. Returns the mantissa (non-negative) and stores e.
long double DecimalMantissaExtended(double x, int digits, int* exponent);

// 10^n in extended precision (exact for 0 <= n <= 27), 0 <= n <= 4932.
long double PowerOfTenExtended(int n);

// x^n by repeated squaring over the bits of |n| in extended precision, the
// reciprocal for negative n; x^0 is 1 (also for a NaN or zero x).
double IntPower(double x, int n);
// The same operation under the name the statistics code uses.
double IntPowerOf(double x, int n);

double Floor(double x);
