// Structured products of the dense core: general matrices multiplied in
// place by square or symmetric ones, congruences B'AB and BAB' with packed
// symmetric results, right solves with a Cholesky factor, and symmetric
// scalings such as covariance to correlation.
//
// Symmetric matrices are packed lower; only the lower triangle of a packed
// result is computed. C := alpha P + beta C reads the old C only when beta
// is not 0. Each operation picks BLAS or plain loops by a size threshold;
// both compute the same quantity. Workspace comes from the temporary stack.
#pragma once

class RealVector;
class RealMatrix;
class PackedSymMatrix;

// The in-place products and right solves of RealMatrix and the transforms
// of PackedSymMatrix by a factor are members (dense_views.h).
// X := alpha X A (A of order n) and X := alpha A X (A of order m).
void MultiplyRowsBySymmetric(RealMatrix& x, const PackedSymMatrix& a, double alpha);
void MultiplyColumnsBySymmetric(RealMatrix& x, const PackedSymMatrix& a, double alpha);
// C (n x n) := alpha B A + beta C.
void PackedSymProduct(RealMatrix& c, const PackedSymMatrix& b, const PackedSymMatrix& a, double alpha, double beta);
// C := alpha B'AB + beta C (B n x c); C := alpha B A B' + beta C (B r x n).
void PackedCongruence(PackedSymMatrix& c, const PackedSymMatrix& a, const RealMatrix& b, double alpha, double beta);
void PackedCongruenceRows(PackedSymMatrix& c, const PackedSymMatrix& a, const RealMatrix& b, double alpha,
                          double beta);
// C := alpha B A B + beta C.
void PackedSymTripleProduct(PackedSymMatrix& c, const PackedSymMatrix& a, const PackedSymMatrix& b, double alpha,
                            double beta);
// C := alpha sum_t w_t x_t x_t' + beta C, x_t column t of xt (k x N).
void PackedWeightedCrossProduct(PackedSymMatrix& c, const RealMatrix& xt, const RealVector& w, double alpha,
                                double beta);
// C := alpha A diag(v) A + beta C.
void PackedDiagonalCongruence(PackedSymMatrix& c, const PackedSymMatrix& a, const RealVector& v, double alpha,
                              double beta);
// C := alpha X'(B (x) A) X + beta C, X of a b rows.
void PackedKroneckerCongruence(PackedSymMatrix& c, const PackedSymMatrix& a, const PackedSymMatrix& b,
                               const RealMatrix& x, double alpha, double beta);
// C := alpha R'A^-1R + beta C, L the factor of A.
void PackedInverseCongruence(PackedSymMatrix& c, const PackedSymMatrix& l, const RealMatrix& r, double alpha,
                             double beta);
// A := B^-1 A B^-1 with B = L L'.
void PackedSandwichByFactor(PackedSymMatrix& a, const PackedSymMatrix& l);
// A(i, j) := A(i, j) v_i v_j with v_i = x_i^p.
void PackedSymScaleByPower(PackedSymMatrix& a, const RealVector& x, double p);
// Covariance to correlation in place. With keepUnscaled a zero or missing
// variance leaves its row and column as they are; without it that variance
// becomes NA and its correlations non-finite.
void PackedCovarianceToCorrelation(PackedSymMatrix& a, bool keepUnscaled);

// Size thresholds of the BLAS routes.
constexpr int kMultiplyBlasRows = 16;           // m from this up
constexpr int kCongruenceBlasOrder = 20;        // n from this up
constexpr int kCongruenceRowsBlasOrder = 18;
constexpr int kWeightedCrossLoopVariables = 20; // loops when N <= k and k <= this
constexpr int kRightSolveBlasSum = 32;          // m + n from this up
