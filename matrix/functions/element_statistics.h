// Whole-object statistics of a matrix object: the values behind the scalar
// matrix functions of the command language (maximum, mean, variance,
// quantiles, determinant, norm, rank, trace ...). The virtual operations of
// the matrix objects with these names hand their stored doubles here.
//
// Every statistic skips missing values unless its comment says otherwise,
// never changes the object and keeps no state. A statistic that cannot be
// computed is NA; sums over no valid element are 0 and counts 0. While an
// error is pending each returns at once: NA (GetRank 0).
//
// "Full" below means a symmetric matrix is taken as its full square matrix
// (each stored off-diagonal element standing for two elements); "flat" means
// over the stored doubles in storage order.
#pragma once

#include "matrix/objects/matrix_elements.h"

class PackedSymMatrix;

struct ElementStatistics {
    // Largest / smallest valid element, flat; NA when none.
    static double GetMax(const MatrixElements& m);
    static double GetMin(const MatrixElements& m);
    // GetSum / CountValid; NA when the count is 0.
    static double GetMean(const MatrixElements& m);
    static double GetMedian(const MatrixElements& m);
    // Symmetric: a diagonal element counts once, an off-diagonal one twice.
    static double CountValid(const MatrixElements& m);
    // Symmetric: the diagonal once plus twice each off-diagonal element.
    static double GetSum(const MatrixElements& m);
    static double GetSumSq(const MatrixElements& m);
    // Divisor kind 0: n - 1; any other: n. Two passes with the rounding
    // correction; NA for no valid element or a divisor below 1; a negative
    // result (rounding) becomes 0. Full.
    static double GetVariance(const MatrixElements& m, int divisorKind);
    static double GetStdev(const MatrixElements& m, int divisorKind);
    // p NA gives NA; p outside [0, 1] gives NA and error 605 (when no error
    // is pending). The method codes are those of value_quantiles.h. Full.
    static double GetQuantile(const MatrixElements& m, double p, int method);
    // Of all valid elements as one sample (moment ratios with divisor n). Full.
    static double GetSkewness(const MatrixElements& m);
    static double GetKurtosis(const MatrixElements& m);
    // Product of the valid elements; NA when none. Full.
    static double GetProduct(const MatrixElements& m);
    // NA when no element is valid or one is negative; 0 when one is 0;
    // otherwise exp(mean of the logarithms). Full.
    static double GetGeometricMean(const MatrixElements& m);
    // norm(A) norm(inverse of A) of the norm type; NA when the inverse fails
    // (its error stays pending). Full.
    static double GetCondition(const MatrixElements& m, int normType);
    // A full matrix: the LU determinant (not square: error 126 and NA).
    // A symmetric one: order 1 the element, order 2 a11 a22 - a21^2, else
    // by Cholesky, or by Bunch-Kaufman when the matrix is not positive
    // definite, so that an indefinite matrix gets its true determinant (0
    // only when singular). A matrix holding a missing value gives NA.
    static double GetDeterminant(const MatrixElements& m);
    // A vector or coefficient vector: its vector norm of type p; others their
    // matrix norm (object_linear_algebra.h). Full.
    static double GetNorm(const MatrixElements& m, int normType);
    // Singular values above the tolerance (a negative tolerance: the largest
    // singular value x 1e-12). A vector or coefficient vector gives 1 when it
    // has an element, else error 121 and 0. Full.
    static double GetRank(const MatrixElements& m, double tolerance);
    // Sum of elements (i, i), i below the smaller of rows and columns; a
    // missing one makes it NA. A vector or coefficient vector gives its first
    // element (none: error 121 and 0).
    static double GetTrace(const MatrixElements& m);
    // The symmetric determinant computed in the caller's work matrix, which
    // receives a copy of m (resized to its order) and is overwritten.
    static double GetDeterminantWithWork(const MatrixElements& m, PackedSymMatrix& work);
};
