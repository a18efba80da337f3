// Comparison and logical operators with fixed rules for NA, shared by the
// statement language's scalar expressions, element-wise matrix comparisons
// and statistics code, and rounding to significant digits.
#pragma once

// Truth tests: 0 or 1, NA never propagates.
int IsEqualTreatingNA(double a, double b);     // both NA: 1; one NA: 0
int IsNotEqualTreatingNA(double a, double b);  // both NA: 0; one NA: 1
int IsGreaterEqualNotNA(double a, double b);   // 0 when either is NA
int IsLessEqualNotNA(double a, double b);
int IsGreaterNotNA(double a, double b);
int IsLessNotNA(double a, double b);

// Value operators: 1, 0 or NA. "Either is NA" is tested on a + b, so that
// opposite infinities count as NA too.
double EqualOrNA(double a, double b);
double EqualTreatingNA(double a, double b);
double NotEqualOrNA(double a, double b);
double NotEqualTreatingNA(double a, double b);
double GreaterEqualOrNA(double a, double b);
double LessEqualOrNA(double a, double b);
double GreaterOrNA(double a, double b);
double LessOrNA(double a, double b);
// 1 when either is a number other than 0; else NA when either is NA; else 0.
double OrWithNA(double a, double b);
// NA when either is NA; else 0 when either is 0; else 1. (The formula
// instruction AND differs: there a 0 decides even against NA.)
double AndOrNA(double a, double b);

// x rounded to `digits` significant digits, halves away from zero; NA stays
// NA, |x| <= zeroTolerance gives 0, digits <= 0 gives x. The digits count
// from the first significant one: 0.0012345 to 3 digits is 0.00123.
double RoundToSignificantDigits(double x, int digits, double zeroTolerance);
