// Statistics of the columns of a matrix object (rows are observations): one
// value per column ("@CSUM" ... "@CILAST" and the vector forms "@FIRST",
// "@IMAX" ...), covariance and correlation matrices of the columns with rows
// holding a missing value dropped, the covariance of two vectors as a
// Scalar, and the lagged cross-covariance matrix of the autoregressions.
//
// Results are new dense-core views (or a new Scalar) owned by the caller.
// Every operation returns at once while an error is pending: an empty view,
// null or 0.
#pragma once

#include "matrix/objects/matrix_elements.h"

class RealMatrix;
class RealVector;
class PackedSymMatrix;
class Scalar;

// Codes of ColumnStatistic; n is the number of valid rows of a column.
enum ColumnStatisticCode {
    kColumnSum = 0,        // 0 with no valid row
    kColumnMean = 1,       // NA with none
    kColumnObs = 2,        // n
    kColumnNAs = 3,        // column length - n
    kColumnMin = 4,        // NA with none
    kColumnMax = 5,
    kColumnIndexMin = 6,   // row number from 1 of the first smallest; 0 with none
    kColumnIndexMax = 7,
    kColumnFirst = 8,      // value at the first valid row; NA with none
    kColumnLast = 9,
    kColumnIndexFirst = 10,  // first valid row number from 1; 0 with none
    kColumnIndexLast = 11,
};

struct ColumnStatistics {
    // The statistic of every column into the target when one is given (it
    // must hold one element per column; it is not resized), else into a new
    // vector of one element per column; returns the vector written. The row
    // offset shifts every column: position t holds the value of row
    // t - offset and only positions whose row exists are candidates. An
    // unknown code reports error 500 for that column (left as it was) and
    // the other columns go on. A user break stops between columns.
    static RealVector ColumnStatistic(const MatrixElements& m, int code, int rowOffset, RealVector* target);
    // The statistic of a vector's first column, or of the first element of
    // a row vector; 0 while an error is pending.
    static double GetStatisticByCode(const MatrixElements& vector, int code, int rowOffset);

    // Covariance matrix of the columns over the rows where every column is
    // valid; divisor n with the flag set, n - 1 with it clear. With a divisor
    // below 1 every element is NA. A symmetric matrix is taken in full.
    static PackedSymMatrix GetCovariance(const MatrixElements& m, int divisorN);
    // The divisor-n covariance turned into correlations.
    static PackedSymMatrix GetCorrelation(const MatrixElements& m);
    // R(i, j) = S(i, j) / sqrt(S(i, i) S(j, j)) when that product is valid
    // and positive, else NA.
    static PackedSymMatrix ToCorrelation(const PackedSymMatrix& covariance);
    // A new Scalar holding the covariance (divisor n with the flag set) or,
    // with the correlation flag, the correlation of two vectors. Different
    // lengths, or a row vector: error 16; the other not a vector (type 42):
    // error 227; null then.
    static Scalar* CovarianceWith(const MatrixElements& vector, const MatrixElements& other, int correlation,
                                  int divisorN);
    // Target (resized to c x c, NA first): element (j, k) is the covariance,
    // divisor n, of column j at row t with column k at row t - |lag|, over
    // the n rows t >= |lag| at which every column is valid at both t and
    // t - |lag|. With no such row the target stays NA.
    static void LaggedCrossCovariance(const MatrixElements& m, RealMatrix& target, int lag);
};
