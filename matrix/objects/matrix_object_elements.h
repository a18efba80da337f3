// The bridge from the matrix objects to the element operations: the handle
// over an object's own doubles, and the object-level forms of the column
// statistics, covariances, ranks and sorting that make and fill objects.
//
// The whole-object statistics of nvMatrix (GetMax, GetSum, GetDeterminant
// ...) are ElementStatistics (element_statistics.h) of ElementsOf(*this);
// the comparisons ElementComparisons; the element-wise functions
// ElementFunctions followed by MarkModified.
#pragma once

#include "matrix/objects/matrix_elements.h"

class nvMatrix;
class BaseMatrix;
class Matrix;
class Vector;
class TriangularMatrix;
class Scalar;

// The handle over the object's stored doubles (shape and type code from the
// object; a symmetric matrix by its order). Valid while the object is not
// resized.
MatrixElements ElementsOf(nvMatrix& object);

// The column statistic of every column into the target (one element per
// column, not resized; error 16 when it holds fewer) or into a new column
// vector owned by the caller; stamps the target as modified. Null on error
// (a new vector is then released).
Vector* ColumnStatisticOf(nvMatrix& object, int code, int rowOffset, Vector* target);
// A new symmetric matrix of the column covariances (divisor n with the flag
// set) or correlations; null on error.
TriangularMatrix* CovarianceOf(nvMatrix& object, int divisorN);
TriangularMatrix* CorrelationOf(nvMatrix& object);
// The covariance or correlation of two vectors as a new Scalar.
Scalar* CovarianceWith(nvMatrix& vector, nvMatrix& other, int correlation, int divisorN);
// Ranks ("@RANKS") or sorted elements ("@SORT") of all elements. With the
// object itself as target, in place on a full object; with no target, on a
// new copy of the object's class that is the result, owned by the caller
// (the source is left as it was); otherwise a work copy assigned to the
// target without resizing and released. A symmetric object always gives
// its work as a new full Matrix owned by the caller unless a distinct
// target receives it. Returns the result object (stamped as modified),
// null on error or a user break.
nvMatrix* RanksOf(nvMatrix& object, int descending, int tieRule, nvMatrix* target);
nvMatrix* SortOf(nvMatrix& object, int descending, int tieMode, nvMatrix* target);
