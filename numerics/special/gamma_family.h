// The gamma function family: log-gamma, gamma, digamma, trigamma, the
// regularized incomplete gamma function with its inverse and derivatives,
// the factorials and the error functions built on the incomplete gamma.
#pragma once

// log Gamma(x) for x > 0 by a Lanczos sum (g = 7); exactly 0 at 1 and 2;
// NA with 603 for x <= 0, NA with no code for x >= 2.5599833278516387e305.
double LogGamma(double x);
// Gamma(x) and Gamma'(x); NA at once when an error is pending.
double GammaFunction(double x);
double GammaDerivative(double x);
// Gamma(a + 1/2) / (Gamma(a) sqrt(a)) for a > 0, to a few units in the
// last place: no log-gammas are differenced, so large shapes keep their
// digits (the value tends to 1 - 1/(8a)). Below 20 the recurrence
// Gamma(a + 3/2) / Gamma(a + 1) = (a + 1/2) / a * Gamma(a + 1/2) / Gamma(a)
// carries a to 20 or more, where the asymptotic series of the log ratio
// (to the term in a^-11) is exact in double precision. The caller checks
// a; a missing or non-positive a gives NA without a code.
double ScaledHalfGammaRatio(double a);
// psi(x) by AS 103 and psi'(x) by AS 121, for x > 0. Both are accurate to
// about 1e-9 (the published constants), not to full double precision.
double Digamma(double x);
double Trigamma(double x);

// The regularized lower incomplete gamma P(a, x) by AS 239. When its
// continued fraction does not converge within 100000 steps the result is NA
// with error 63.
double IncompleteGamma(double a, double x);
// Q(a, x) = 1 - P(a, x), formed directly where P is near 1 (the continued
// fraction, the normal approximation), so that it keeps its relative
// accuracy far into the upper tail.
double IncompleteGammaComplement(double a, double x);
// x with P(a, x) = p (the starting values and Schroeder iteration of
// DiDonato and Morris); NA with 60 at p = 1, NA with 61, 63 or 64 when the
// iteration fails.
double IncompleteGammaInverse(double a, double p);
// Derivatives of P(a, x): 1 dP/dx, 2 dP/da, 3 d2P/dx2, 4 d2P/dx da,
// 5 d2P/da2, 6 P itself (types 2, 5 and 6 by AS 187). Another type gives NA.
double IncompleteGammaDerivative(double a, double x, int type);

// log n! and n! for whole n >= 0 (603 or 606 otherwise).
double LogFactorial(double n);
double Factorial(double n);
// The error function and its complement: erf is odd (sign(x) P(1/2, x^2))
// and erfc(x) = 1 - erf(x) lies in [0, 2], Q(1/2, x^2) for x >= 0.
double Erf(double x);
double Erfc(double x);
