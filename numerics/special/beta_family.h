// The beta function family: log-beta and beta, the regularized incomplete
// beta function with its inverse, binomial coefficients and the derivatives
// of the log-beta, beta and incomplete beta functions.
#pragma once

// log B(a, b) and B(a, b); NA at once when an error is pending. B sets 60
// when log B exceeds 709.
double LogBetaFunction(double a, double b);
double BetaFunction(double a, double b);
// I_x(a, b), or 1 - I_x(a, b) when upper is nonzero. NA with 63 when the
// continued fraction does not converge within its step limit.
double IncompleteBeta(double x, double a, double b, int upper);
// The same with y = 1 - x given by the caller, who can often form it
// without the rounding of 1 - x (an F statistic's two weights, a
// probability near 1): the side near 1 then keeps its digits. x and y must
// lie in [0, 1] and add up to 1.
double IncompleteBetaPair(double x, double y, double a, double b, int upper);
// The continued fraction of the incomplete beta; NA with 63 when it does
// not converge within its step limit.
double BetaContinuedFraction(double x, double a, double b);
// x with I_x(a, b) = p by AS 109 with remark R83. When swappedOut is given
// and the problem was solved mirrored (p > 0.5, shapes exchanged), the
// mirrored solution is returned as it is and *swappedOut is 1, so that the
// caller can form 1 - x without losing digits. NA with 63 when the Newton
// steps do not converge within their limit.
double IncompleteBetaInverse(double p, double a, double b, int* swappedOut);
// log of n choose k and n choose k for whole 0 <= k <= n (61 for k > n).
double LogBinomialCoefficient(double n, double k);
double BinomialCoefficient(double n, double k);
// Derivatives of log B: 1 d/da, 2 d/db, 3 d2/da2, 4 d2/da db, 5 d2/db2;
// and the same of B. Another type sets 188 ("derivative type").
double LogBetaDerivative(double a, double b, int type);
double BetaDerivative(double a, double b, int type);
// Derivatives of I_x(a, b): 1 d/dx, 2 d/da, 3 d/db, 4 d2/dx2, 5 d2/dx da,
// 6 d2/dx db, 7 d2/da2, 8 d2/da db, 9 d2/db2 (2, 3 and 7 to 9 by central
// differences). Another type sets 188.
double BetaCdfDerivative(double x, double a, double b, int type);
