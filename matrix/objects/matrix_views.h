// Views through which the dense core reads the numeric objects in place.
#pragma once

#include "matrix/dense/dense_views.h"

class Matrix;
class TriangularMatrix;

// The object's own doubles as a column-major matrix (rows, leading dimension
// = rows, columns), holding the shared empty block: no copy, and the object
// must outlive the view.
RealMatrix RealMatrixFromMatrixObject(Matrix& matrix);
// The packed lower triangle of a symmetric matrix object of order n.
PackedSymMatrix PackedSymFromTriangularMatrix(TriangularMatrix& matrix);
// A new matrix of the same shape from the default allocator holding a copy.
RealMatrix RealMatrixCopyOf(const RealMatrix& source);
// 0 x 0 with leading dimension 1 over the shared empty block.
RealMatrix RealMatrixMakeEmpty();

// A unit-stride view over n doubles owned by an object (no copy, no
// reference to a storage block).
inline RealVector RealVectorOver(double* data, int n) {
    RealVector view;
    view.data = data;
    view.length = n;
    view.stride = 1;
    return view;
}
