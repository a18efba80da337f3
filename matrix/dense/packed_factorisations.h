// Factor steps on packed symmetric matrices: triangular solves with a packed
// lower factor, the Cholesky factorisation with the program's collinearity
// rule, sweeps, scalings, overflow-free determinants, the solves with LU
// factors and the Gauss-Jordan exchange step on a general matrix.
//
// Failures are reported by results, never by the error channel: the Cholesky
// returns its failing column, sweeps and pivots return false on a zero pivot.
#pragma once

class RealVector;
class RealMatrix;
class IntVector;
class PackedSymMatrix;

// x := L^-1 x and x := L'^-1 x for a packed lower factor L.
void PackedLowerSolve(RealVector& x, const PackedSymMatrix& l);
void PackedLowerTransposeSolve(RealVector& x, const PackedSymMatrix& l);
// The same for every column of B.
void PackedLowerSolveMatrix(RealMatrix& b, const PackedSymMatrix& l);
void PackedLowerTransposeSolveMatrix(RealMatrix& b, const PackedSymMatrix& l);
// The same with the leading a x a block of L on the first a components of x;
// nothing for a <= 0.
void PackedLowerSolveLeading(RealVector& x, const PackedSymMatrix& l, int a);
void PackedLowerTransposeSolveLeading(RealVector& x, const PackedSymMatrix& l, int a);
// M := M L^-1 for M with as many columns as L's order.
void PackedRightLowerSolve(RealMatrix& m, const PackedSymMatrix& l);

// Left-looking Cholesky in place. The first n - trailing columns are factored;
// a pivot that keeps no more than the fraction tolerance of its diagonal
// before the updates (or is not positive, or NaN) fails: without dropFailed
// the factorisation stops and returns the 1-based failing column; with it
// the column becomes 0 and counts as dropped. The last trailing columns are
// only updated, so that they end as the Schur complement of the factored
// part. Returns the number of dropped columns (0 when every pivot passed).
int PackedCholeskyWithTolerance(PackedSymMatrix& a, int trailing, bool dropFailed, double tolerance);
// In place: the inverse of A = L L' from its factor; LAPACK's info.
int PackedCholeskyInverse(PackedSymMatrix& l);
// Solve A x = b (A X = B) with the factor L of A.
void PackedCholeskySolve(RealVector& x, const PackedSymMatrix& l);
void PackedCholeskySolveMatrix(RealMatrix& b, const PackedSymMatrix& l);
void PackedCholeskySolveLeading(RealVector& x, const PackedSymMatrix& l, int a);

// L := diag(v) L over the stored triangle.
void PackedLowerScaleRows(PackedSymMatrix& l, const RealVector& v);
// In place L := L'L and L := L L' (lower triangle of the product).
void PackedLowerTransposeTimesSelf(PackedSymMatrix& l);
void PackedLowerTimesTranspose(PackedSymMatrix& l);

// Sweeps variable k in (or, with reverse, back out): row and column k move
// through the work vector w (length n), the pivot becomes -1/f; with y the
// right-hand side is swept as well and with rss its residual sum of squares
// is lowered by y[k]^2/f. False on a zero pivot, with A's row and column k
// zeroed and held in w.
bool PackedSymSweep(PackedSymMatrix& a, int k, RealVector& w, bool reverse, RealVector* y, double* rss);
// What a sweep of k would leave on the diagonal and in column 0 (the
// dependent variable), without changing A; false when A(k, k) = 0.
bool PackedSymSweepPreview(RealVector& diag, RealVector& col, const PackedSymMatrix& a, int k);

// A = sum of v_i v_i' / lambda_i over the eigenpairs with
// |lambda_i| >= n lambda_0 tolerance and lambda_i != 0; returns their count.
int PackedPseudoInverseFromEigen(PackedSymMatrix& a, const RealVector& lambda, const RealMatrix& v,
                                 double tolerance);

// Determinants as mantissa x 2^exponent, so that they cannot overflow.
// From the first m diagonal elements of a Cholesky factor (all for m = -1).
void PackedCholeskyDeterminant(double* mantissa, int* exponent, const PackedSymMatrix& l, int m);
// From a Bunch-Kaufman factor with LAPACK's pivots (negative for the two rows
// of a 2 x 2 block).
void PackedLDLDeterminant(double* mantissa, int* exponent, const PackedSymMatrix& d, const IntVector& pivots);
// From an LU factor with 0-based pivots.
void LUDeterminant(double* mantissa, int* exponent, const RealMatrix& lu, const IntVector& pivots);

// M, packed symmetric of int32 and order n: adds a to every element
// (idx[k], idx[j]) with k >= j (idx ascending).
void PackedIntMatrixAddPairs(int* m, int n, const IntVector& idx, int a);

// Solve with an LU factor and its 0-based pivots (restored after the call).
void LUSolveVector(RealVector& x, const RealMatrix& lu, IntVector& pivots);
void LUSolveMatrix(RealMatrix& b, const RealMatrix& lu, IntVector& pivots);

// The exchange step at the pivot (r, c) of a general matrix, with the
// optional vectors over its columns (u) and rows (v) and an accumulator p;
// reverse undoes a previous step. False when the pivot is 0.
bool GaussJordanPivot(RealMatrix& a, int r, int c, bool reverse, RealVector* u, RealVector* v, double* p);

// Size thresholds at which the loops above hand their work to BLAS.
constexpr int kRightSolveBlasSize = 32;    // rows + columns from this up
constexpr int kRightSolveBlockElements = 32000;
constexpr int kGaussJordanBlasRows = 20;   // rows from this up
