// Solving, decomposing and inverting operations of the matrix objects for
// the command language and the estimators: the pseudo-inverse of a
// symmetric matrix, eigenvalues and eigenvectors into given objects, least
// squares by the singular value decomposition, the inverse and Cholesky
// solution of a symmetric matrix held in a full matrix, an elimination with
// column pivoting, and the eigen square-root factor.
//
// Each returns at once while an error is pending (results as stated).
// Temporaries are released on every path.
#pragma once

#include "matrix/objects/matrix_elements.h"

class RealMatrix;
class PackedSymMatrix;

struct MatrixSolvers {
    // Target := the Moore-Penrose inverse of the symmetric m, of m's order:
    // the eigenpairs (decreasing) with |lambda| >= n lambda_1 tolerance and
    // lambda != 0 enter as v v' / lambda. The target is NA first and stays
    // NA when naFlag is set and m holds a missing value, or when the
    // decomposition fails (error 122 " (Eigenvalue Decomposition)").
    static void PseudoInverse(const MatrixElements& m, PackedSymMatrix& target, double tolerance, int naFlag);
    // The lower triangle of the square m as a symmetric matrix (not square:
    // error 124): its eigenvalues in ascending order into the values target
    // (one element each) and the matching eigenvectors as the columns of
    // the vectors target (n x n). A target of another size: error 116 and
    // it is not written.
    static void EigenInto(const MatrixElements& m, const MatrixElements& values, const MatrixElements& vectors);
    // x := argmin ||A x - b|| through the singular value decomposition; A
    // (r x c, both at least 1) is overwritten. b must have r and x c
    // elements, else error 16 and A is unchanged. Non-convergence: error 122.
    static void LeastSquaresSVD(const MatrixElements& a, const double* b, int bLength, double* x, int xLength);
    // The square m := the inverse of the symmetric matrix of its lower
    // triangle, both triangles written: Cholesky with the relative pivot
    // tolerance 1e-11, and the general inverse when the Cholesky pivot test
    // fails. Not square: error 124; singular: error 15 (m then undefined).
    static void InvertSymmetricMatrixObject(const MatrixElements& m);
    // solution := S^-1 rhs for S the symmetric matrix of m's lower triangle,
    // through its Cholesky factor (pivot tolerance 1e-11; failure error 15).
    // rhs and solution hold m.rows elements; not square: error 124.
    static void CholeskySolve(const MatrixElements& m, const double* rhs, double* solution);
    // A (r x c, c >= r) and b (r elements) in place by elimination with the
    // largest pivot of each row among the remaining columns (the first on
    // ties); perm (c entries) records the column exchanges. Returns 1, b then
    // holding in element i the unknown perm[i]; 0 when a pivot is 0.
    static int SolveByColumnPivoting(const MatrixElements& a, double* b, int* perm);
    // Target (n x n, zero first): column i is eigenvector i (eigenvalues
    // decreasing) times sqrt(lambda_i), or 1/sqrt(lambda_i) with the
    // inverse flag, for every lambda_i >= n lambda_1 tolerance. Returns the
    // number of columns set, -1 while an error is pending, the error code
    // when the decomposition fails (error 122).
    static int EigenRootFactor(const MatrixElements& m, RealMatrix& target, int inverse, double tolerance);
};
