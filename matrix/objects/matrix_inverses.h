// Factorisations, inverses and solves of the numeric objects: the Cholesky
// factorisation of a symmetric matrix object with a relative pivot test and
// its variant that drops collinear columns, inverses from the factor, least
// squares from moment matrices, the LU inverse and solve of a square matrix,
// the determinant and the singularity test.
//
// Symmetric objects hold their lower triangle in packed column order; a
// factor L is written into the same positions. Every operation does nothing
// while an error is pending. Errors: 15 "Near singular matrix", 16, 125,
// 126, 127 and 205, left pending with outputs partly written.
#pragma once

class nvMatrix;
class Matrix;
class TriangularMatrix;
class IntVector;

// Pivot tolerances: relative to the diagonal before the updates.
constexpr double kCholeskyTolerance = 1e-11;
constexpr double kCollinearTolerance = 1e-9;
// The smallest reciprocal condition number the LU route accepts (2^-52).
constexpr double kLUConditionLimit = 2.220446e-16;

// Factors s in place (with skipFirst the first column stays and the trailing
// block is factored). -1 on success; else error 15 and the index of the
// failing column (one more with skipFirst), the earlier columns factored.
int CholeskyInPlace(TriangularMatrix& s, bool skipFirst, double tolerance);
// The same loop, a failing column passed over instead: afterwards dropped
// (resized to the order) has 1 at every dropped position counted from the
// object's start, and s is compacted to the kept rows and columns. Returns
// the number dropped.
int DropCollinearFactor(TriangularMatrix& s, bool skipFirst, IntVector& dropped, double tolerance);
// A list of variables that loses the members of dropped columns.
struct VariableListAccess {
    void* list = nullptr;
    void (*RemoveMember)(void* list, int position) = nullptr;
};
// Without a list: CholeskyInPlace and 0. With one: DropCollinearFactor and
// the dropped positions removed from the list, last first; the number
// dropped.
int CholeskyDropCollinear(TriangularMatrix& s, bool skipFirst, const VariableListAccess* variables, double tolerance);
// destination := (L L')^-1 for the factor's trailing block of order n - a;
// error 16 when the destination cannot hold that order.
void InverseFromCholesky(TriangularMatrix& factor, TriangularMatrix& destination, int a);
// Solves L L' x = c with the factor f, x into the solution object (its first
// column when it has fewer columns than the order, else its first row; error
// 125 when it has too few rows). Without c, f is an augmented moment matrix
// factored with skipFirst: the right-hand side is its first column below
// the diagonal. The forward substitution is written over the right-hand side.
void CholeskySolveInPlace(TriangularMatrix& f, nvMatrix& solution, nvMatrix* rhs);
// The Cholesky factor as a full lower-triangular matrix (into destination,
// resized, or a new one); null on error (a matrix made here is deleted).
Matrix* CholeskyMatrix(TriangularMatrix& s, Matrix* destination);

// Inverts s in place: closed forms for orders 1 and 2; from order 3 by
// Cholesky, or through LU when the Cholesky fails.
void InvertSymmetricObject(TriangularMatrix& s);
void InvertWithWork(TriangularMatrix& s, TriangularMatrix& work);
// A new inverted copy; null on error.
TriangularMatrix* InverseOfSymmetric(TriangularMatrix& s);
// The generalized inverse dropping collinear columns (their rows and columns
// 0); returns the rank.
int InvertSymmetricDropCollinear(TriangularMatrix& s, double tolerance);

// Least squares from the augmented moment matrix m (order k + 1, the
// dependent variable first) into b (k elements) and v = (X'X)^-1 (order k),
// with or without dropping collinear regressors (their coefficients and
// covariances 0). kept (optional) receives the kept positions. Returns the
// number of regressors kept.
int LeastSquaresFromMoments(TriangularMatrix& m, nvMatrix& b, TriangularMatrix& v, bool drop, IntVector* kept);
// The same from X'X (order k) and X'y (overwritten).
int LeastSquaresFromCrossProducts(TriangularMatrix& m, nvMatrix& c, nvMatrix& b, TriangularMatrix& v, bool drop,
                                  IntVector* kept);

// Inverts a square matrix in place through LU (error 126, or 15 when the
// factorisation fails or its reciprocal condition is below the limit).
void InvertMatrixObject(Matrix& a);
Matrix* InverseOfMatrix(Matrix& a);
// x := A^-1 b for the square a (not changed).
void SolveSystem(Matrix& a, nvMatrix& b, nvMatrix& x);
void SolveSymmetricSystem(TriangularMatrix& s, nvMatrix& b, nvMatrix& x);
// NA while an error is pending or (error 126) for a matrix not square.
double GetDeterminant(Matrix& a);
int IsSingular(Matrix& a);
int IsSingularSymmetric(TriangularMatrix& s);
