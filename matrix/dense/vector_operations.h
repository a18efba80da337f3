// Permutations, pivot interchanges, forward orthogonal deviations and the
// small scalar functions of the dense core.
#pragma once

class RealVector;

// In place: element i receives the old element perm[i]. perm's entries are
// complemented while the cycles are followed and restored before return.
void PermuteByIndex(int n, double* values, int* perm);
// In place: element perm[i] receives the old element i.
void PermuteByIndexInverse(int n, double* values, int* perm);
// Swap values[i] and values[p[i]] for i = 0 .. n - 1 (the Reverse form for
// i = n - 1 down to 0); p holds 0-based pivots as LU factorisation leaves them.
void ApplyInterchanges(int n, double* values, const int* p);
void ApplyInterchangesReverse(int n, double* values, const int* p);
// Forward orthogonal deviations of v in place: element i becomes
// c_m (v[i] - mean of the m elements after it), c_m = sqrt(m / (m + 1)) or
// factors[m] when factors are given, and exactly 0 while v[i] equals the last
// element. The last element becomes NA; with the shift flag every result
// sits one position later and the first element becomes NA instead.
void ForwardOrthogonalDeviations(RealVector& v, bool shift, const RealVector* factors);

// c x^p with the powers 1, -1, 2, -2, 0.5 and -0.5 done directly.
double ScaledPower(double x, double p, double c);
double InverseSqrt(double x);
// sqrt(a^2 + b^2) without overflow.
double ScaledHypot(double a, double b);
// The hyperbolic rotation (c, s), c^2 - s^2 = 1, that zeroes b against a;
// c = s = 0 when |a| = |b| != 0.
void HyperbolicRotation(double a, double b, double* c, double* s);
// Eigenvalues of [[a, b], [b, c]] and, when u and v are given, the unit
// eigenvector of the larger one.
void SymmetricEigen2x2(double a, double b, double c, double* larger, double* smaller, double* u = nullptr,
                       double* v = nullptr);
