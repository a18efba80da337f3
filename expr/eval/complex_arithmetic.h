// Complex arithmetic on pairs of doubles (real part, imaginary part) with
// the NA rules of the numeric routines, and the roots of a polynomial with
// complex coefficients by Laguerre's method.
#pragma once

struct ComplexValue {
    double re = 0;
    double im = 0;
};

// True when either part is NA; sets error 469 unless an error is pending.
// Also true, without a new error, whenever an error is pending.
bool ComplexHasNA(ComplexValue z);
// True with error 60 when either part exceeds 1e100 in magnitude.
bool ComplexExceedsRange(ComplexValue z);
// Results through the pointer; an NA pair when an operand has NA.
void ComplexSubtract(ComplexValue a, ComplexValue b, ComplexValue* out);
void ComplexMultiply(ComplexValue a, ComplexValue b, ComplexValue* out);
// Smith's method; no division check (zero gives infinities or NaN).
void ComplexDivide(ComplexValue a, ComplexValue b, ComplexValue* out);
void ComplexReciprocal(ComplexValue z, ComplexValue* out);
double ComplexModulus(ComplexValue z);
void ComplexSqrt(ComplexValue z, ComplexValue* out);

// One root of sum coefficients[k] z^k (k = 0 .. degree) from the start in
// root, by Laguerre's method (at most 80 iterations, a fractional step every
// 10th). Without convergence *iterations is 999 and error 999 (silent) is
// set; an NA on the way sets 469.
void LaguerreRoot(const ComplexValue* coefficients, int degree, ComplexValue* root, int* iterations);
// All degree roots, sorted by increasing real part; with polish each is
// refined on the undeflated polynomial. False when an error ended the
// search.
bool PolynomialRoots(const ComplexValue* coefficients, int degree, ComplexValue* roots, bool polish);
