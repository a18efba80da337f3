// The standard normal distribution (error function, density, distribution
// function, quantile, density derivatives), the bivariate normal density and
// the lognormal distribution.
#pragma once

#include <cstdint>

// erfc(x) by Cody's rational Chebyshev approximations; 0 for x > 30 and 2
// for x < -30.
double ComplementaryErrorFunction(double x);
// phi(x); exactly 0 once -x*x/2 <= -708.
double NormalDensity(double x);
// Phi(x), or 1 - Phi(x) when upper is nonzero; each tail is computed
// directly, never as 1 minus the other.
double NormalCdf(double x, int upper);
inline double NormalUpperTail(double x) { return NormalCdf(x, 1); }
// NormalCdf of each of the n values into out (which may be x itself), the
// same numbers to the bit, several values evaluated at a time.
void NormalCdfs(const double* x, double* out, int64_t n, int upper);
// Phi^-1(p) by Wichura's AS 241; NA with no code at p = 0 and p = 1, NA and
// 605 outside [0, 1].
double NormalQuantile(double p);
// factor * num(r) / den(r) for a table of 16 doubles: the numerator of
// degree 7 (constant term first), then the denominator with constant term 1.
double RationalRatio(const double* table, double factor, double r);
// The density of two standard normals with correlation rho; NA (no code)
// unless -1 < rho < 1.
double BivariateNormalDensity(double x, double y, double rho);
// -x phi(x) and (x^2 - 1) phi(x).
double NormalDensityDerivative(double x);
double NormalDensitySecondDerivative(double x);

// log X is normal with mean mu and standard deviation sigma > 0 (603
// otherwise).
double LognormalDensity(double x, double mu, double sigma);
double LognormalCdf(double x, double mu, double sigma);
double LognormalQuantile(double p, double mu, double sigma);
// exp(mu + sigma n) with n a normal draw of the current generator; the
// arguments are not tested.
double LognormalDraw(double mu, double sigma);
