// Singular values, rank, pseudo-inverse, the symmetric eigenvalue problem
// solved by our own Householder reduction and QL iteration, the matrix and
// vector norms and the correlation matrix of a covariance matrix object.
//
// Every operation does nothing (null, 0 or NA) while an error is pending.
// Errors: 16 (a decomposition of a matrix with fewer rows than columns),
// 121 (no output vector for the Householder reduction), 122 (no convergence,
// the QL iteration limit, an unsupported norm type), 603 (a negative
// tolerance).
#pragma once

class Matrix;
class Vector;
class TriangularMatrix;

// The economy SVD of this r x c matrix (r >= c): the matrix becomes U, s
// the c singular values (decreasing), v the c x c right singular vectors as
// columns.
void SingularValueDecompositionOf(Matrix& a, Vector& s, Matrix& v);
// s := the min(r, c) singular values, decreasing, then zeros up to c rows.
void SingularValues(Matrix& a, Vector& s);
// The number of singular values above the tolerance; a negative tolerance
// means the largest singular value x 1e-12.
int GetRank(Matrix& a, double tolerance);
// The Moore-Penrose inverse (c x r) into p; with useDefault the tolerance is
// max(r, c) x (largest singular value) x 2.22e-16.
void PseudoInverse(Matrix& a, Matrix& p, double tolerance, bool useDefault);

// The quantity the QL iteration limits per eigenvalue.
constexpr int kQLIterationLimit = 30;
// Q'SQ tridiagonal: d its diagonal, e its subdiagonal (e_0 = 0), q (resized
// to n x n, optional) the orthogonal Q.
void Tridiagonalize(TriangularMatrix& s, Vector* d, Vector* e, Matrix* q);
// The eigenvalues of the tridiagonal (d, e) as a new vector in no
// particular order; q's columns (when given) become the eigenvectors.
Vector* TridiagonalQL(Vector& d, Vector& e, Matrix* q);
// New: the eigenvalues ascending; the matrix of their eigenvectors.
Vector* EigenvaluesAscending(TriangularMatrix& s);
Matrix* EigenvectorsAscending(TriangularMatrix& s);

// Norm types: 0 Frobenius, 1 largest column sum of absolute values, 2 the
// spectral norm, -1 the largest row sum.
double GetNorm(Matrix& a, int type);
// p -1: largest absolute value; 0 or 2: Euclidean; other p >= 1: the p-norm.
double GetVectorNorm(Vector& v, double p);
// A new matrix S(i, j) / sqrt(S(i, i) S(j, j)), NA where that product is not
// positive.
TriangularMatrix* ToCorrelation(TriangularMatrix& s);
// sqrt(a^2 + b^2) without overflow.
double HypotScaled(double a, double b);
