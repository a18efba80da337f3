// The few decompositions, inverses and norms that the statistics, solvers
// and orderings of the matrix objects need, done on dense-core views
// through LAPACK.
//
// Each reports its failure through the current error and returns false (or
// the stated harmless value); inputs are never changed unless said.
#pragma once

#include <vector>

class RealMatrix;
class PackedSymMatrix;

// Singular values of A (not changed) in decreasing order, min(r, c) of them.
// Non-convergence: error 122 and false.
bool SingularValuesOf(const RealMatrix& a, std::vector<double>& values);
// A (square) := its inverse through LU. Not square: error 126; a zero pivot
// or a reciprocal condition below 2.220446e-16: error 15 (A then holds the
// factors). True on success.
bool InvertGeneralInPlace(RealMatrix& a);
// Eigenvalues of the symmetric A (not changed) in decreasing order and, when
// vectors is given, the matching unit eigenvectors as its columns (resized
// to n x n). Failure: error 122 with the detail " (Eigenvalue
// Decomposition)" and false.
bool SymmetricEigenDecreasing(const PackedSymMatrix& a, std::vector<double>& values, RealMatrix* vectors);
// The matrix norms by type: 0 Frobenius (NA propagates), 1 largest column
// sum of absolute values, 2 largest singular value, -1 largest row sum of
// absolute values (NA sums passed over). Another type: error 122 with the
// detail " - Matrix norms only defined to L2" and 0.
double MatrixNormOfType(const RealMatrix& a, int type);
// The vector norms by p: -1 largest absolute value (NA passed over, 0 when
// none), 0 and 2 Euclidean, other p >= 1 (sum |x|^p)^(1/p). p below -1:
// error 122 with the detail " - Invalid vector norm type" and 0.
double VectorNormOfType(const double* values, int n, int p);
