// The log densities of one observation of a multivariate ARCH likelihood,
// normal and Student's t, with their derivatives in the residuals, the
// packed covariance, the t scale multiplier and the degrees of freedom.
#pragma once

#include <cmath>

#include "core/numbers/na.h"

class PackedSymMatrix;
class RealVector;

// Every density returns NA when a guard fails (no derivative is written
// then). With derivatives the arguments are overwritten: e with dl/de, H
// (lower packed) with dl/dh_ij where an off-diagonal element stands for
// both positions of the full matrix, nu and s with dl/dnu and dl/ds. The
// t densities are those of a t vector with scale matrix s H; callers pass
// s = (nu - 2)/nu so that H is the covariance. tol is the relative pivot
// tolerance of the positive-definiteness test.
double MVNormalLogDensity(RealVector& e, PackedSymMatrix& h, bool derivatives, bool constants, double tol);
// One equation, inline because the one-equation passes call it at every
// observation.
inline double NormalLogDensity1(double* e, double* h, bool derivatives, bool constants) {
    // ln 2 pi, the double that std::log(2 pi) gives.
    constexpr double kLogTwoPi = 1.8378770664093453;
    const double hv = *h, ev = *e;
    if (IsNA(hv) || hv < 0) return NA;
    double value = -0.5 * (std::log(hv) + ev * ev / hv);
    if (constants) value -= 0.5 * kLogTwoPi;
    if (derivatives && std::isfinite(value)) {
        *e = -ev / hv;
        *h = -0.5 * (1 / hv - ev * ev / (hv * hv));
    }
    return value;
}
double NormalLogDensity2(double* e1, double* e2, double* h11, double* h21, double* h22, bool derivatives,
                         bool constants, double tol);
double MVStudentTLogDensity(RealVector& e, PackedSymMatrix& h, double* nu, double* s, bool derivatives,
                            bool constants, double tol);
double StudentTLogDensity1(double* e, double* h, double* nu, double* s, bool derivatives, bool constants);
double StudentTLogDensity2(double* e1, double* e2, double* h11, double* h21, double* h22, double* nu, double* s,
                           bool derivatives, bool constants, double tol);
// ln det(L L') of a packed Cholesky factor, through a mantissa and a
// power-of-two exponent so that large orders neither overflow nor
// underflow; order -1 takes the whole factor.
double LogDetFromCholesky(const PackedSymMatrix& l, int order);
// psi(x) = d ln Gamma(x)/dx, the digamma function of the numerics library.
double ArchDigamma(double x);
