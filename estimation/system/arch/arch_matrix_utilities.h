// The small matrix operations of the multivariate ARCH code that the dense
// core does not offer: vech and commutation index vectors, the Jacobian of
// a factor product, packed rank-one updates and the chain-rule kernels from
// a packed derivative to the factors that build the matrix.
#pragma once

#include <vector>

class PackedSymMatrix;
class RealVector;

// Entry i c + j is i + j r: the positions in vec(A) of the elements of
// vec(A') for an r x c matrix A.
std::vector<int> CommutationPermutation(int r, int c);
// The vec positions i + j n of the lower-triangle elements (i >= j) in
// vech order.
std::vector<int> VechPositions(int n);
// The m x m Jacobian (m = n(n+1)/2, column-major) of vech(L L') with
// respect to vech(L) for the lower triangle L of the packed matrix p.
std::vector<double> FactorProductJacobian(const PackedSymMatrix& p);
// P = beta P + alpha x x'; with beta = 1 the scaling is skipped, with beta
// = 0 P is zero-filled first (so earlier NaN contents do not survive).
void PackedRankOneUpdate(PackedSymMatrix& p, const RealVector& x, double alpha, double beta);
// For M = v v' and D the derivative with respect to M's packed elements:
// out_j = 2 D_jj v_j + sum over i != j of D_ij v_i.
void RankOneGradient(double* out, const PackedSymMatrix& d, const double* v);
// For M = L L', L lower trapezoidal with `columns` columns stored column by
// column from the diagonal down (the estimated layout): out has the same
// layout, out_jc = 2 D_jj L_jc + sum over i >= c, i != j of D_ij L_ic.
void FactorGradient(double* out, const PackedSymMatrix& d, const double* l, int columns);
