// LU, Cholesky, pivoted Cholesky, Bunch-Kaufman and band Cholesky
// factorisations, inverses, determinants and reciprocal condition numbers.
//
// Everything works in place on the caller's views; workspace comes from the
// temporary stack and is released before return, results from the default
// allocator. Condition numbers are reciprocal (in [0, 1], near 0 for a nearly
// singular matrix) and in the one-norm. LU pivots are 0-based; Bunch-Kaufman
// pivots stay as LAPACK codes them (1-based, negative for 2 x 2 blocks).
// Packed symmetric matrices of order 16 and more are factored and inverted
// on a full-storage work copy by the blocked routines (unpacked_symmetric.h);
// the results and infos are the packed routines' within rounding.
// Factorisations return LAPACK's info and leave the decision to the caller;
// only the inverses and the checked Cholesky raise errors (15 "Near singular
// matrix").
#pragma once

class RealMatrix;
class IntVector;
class PackedSymMatrix;
class SymBandMatrix;

// Norm codes of the condition estimators: 0 one-norm, 1 two-norm, 2 infinity,
// 3 Frobenius; the letter LAPACK takes ('?' for any other code).
char NormLetter(int code);

// A (square) := its L and U; pivots 0-based; *rcond the reciprocal condition
// estimate whatever the info. Returns LAPACK's info (> 0: a zero pivot).
int LUFactor(RealMatrix& a, IntVector& pivots, double* rcond);
// A, factored by LUFactor, := its inverse; the pivots stay 0-based.
void LUInverse(RealMatrix& a, IntVector& pivots);
// The determinant of A (not changed) as mantissa x 2^exponent; (0, 0) when A
// is singular, (1, 0) for order 0.
void GeneralDeterminant(double* mantissa, int* exponent, const RealMatrix& a);
double GeneralReciprocalCondition(const RealMatrix& lu, double norm1, int normCode);
// R upper triangular with a non-unit diagonal.
double TriangularReciprocalCondition(const RealMatrix& r, int normCode);

// A := its lower Cholesky factor L (A = L L'); *rcond 0 when it fails.
int PackedCholesky(PackedSymMatrix& a, double* rcond);
double PackedCholeskyReciprocalCondition(const PackedSymMatrix& l, double norm1);
// A new matrix holding the factor of A; error 15 when A is not positive
// definite or its rcond is below the tolerance (the partial factor is then
// returned all the same, for the caller to discard).
PackedSymMatrix PackedCholeskyOrError(const PackedSymMatrix& a, double tolerance);
// Cholesky with diagonal pivoting: pivots[k] is the position exchanged with
// k at step k. Returns 0 for full rank, else the 1-based step at which no
// positive diagonal was left (the remaining pivots then the identity).
int PivotedCholesky(PackedSymMatrix& a, IntVector& pivots, double* rcond);

int BunchKaufmanFactor(PackedSymMatrix& a, IntVector& pivots, double* rcond);
double BunchKaufmanReciprocalCondition(const PackedSymMatrix& factor, const IntVector& pivots, double norm1);
void BunchKaufmanInverse(PackedSymMatrix& factor, const IntVector& pivots);

// The inverse of the symmetric A (not changed) as a new matrix: by Cholesky
// when A is positive definite, else by Bunch-Kaufman. When the factorisation
// fails or its rcond is below the tolerance: error 15 and every element NA.
PackedSymMatrix PackedSymInverse(const PackedSymMatrix& a, double tolerance);
// The determinant of the symmetric A (not changed); (0, 0) when singular.
void PackedSymDeterminant(double* mantissa, int* exponent, const PackedSymMatrix& a);

double SymBandReciprocalCondition(const SymBandMatrix& l, double norm1);
int SymBandCholesky(SymBandMatrix& a, double* rcond);

// dgetri's workspace in doubles for order n: n below order 96, else 32 n.
int LUInverseWorkspace(int n);
