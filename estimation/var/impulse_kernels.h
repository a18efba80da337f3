// The numeric kernels shared by the impulse-response computations: the
// lag coefficients of a VAR rearranged to ordering positions, the
// propagation of impacts through them and a Cholesky factor.
#pragma once

#include <vector>

#include "estimation/var/impulse_response.h"

class VAR;

// The lag coefficients in ordering positions: a[e](a, b) is the
// coefficient of the variable at position b, at the lag lags[e], in the
// equation of the variable at position a.
struct ImpulseLagSystem {
    int m = 0;
    std::vector<int> lags;
    std::vector<ImpulseMatrix> a;
};
ImpulseLagSystem LagSystemOf(const VAR& var, const std::vector<int>& ordering);

// R(k m + v, t) = Theta_t(v, k) with Theta_0 = impact and Theta_t = sum
// over lags L_e <= t of A_e Theta_(t - L_e); running sums over the periods
// when accumulating.
void PropagateImpacts(const ImpulseLagSystem& system, const ImpulseMatrix& impact, int periods, bool accumulate,
                      ImpulseMatrix* responses);

// The lower Cholesky factor of the symmetric matrix in place (its upper
// triangle zeroed); false with error 15 when a pivot falls below 1e-11 of
// its diagonal element.
bool CholeskyInPlace(ImpulseMatrix* a);
