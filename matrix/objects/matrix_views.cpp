// Dense-core views over matrix objects.
#include "matrix/objects/matrix_views.h"

#include "matrix/objects/matrix_objects.h"

// Gives the dense core its matrix types from matrix objects, either as views that point at the
// object's own doubles or as new storage filled cell by cell. Writing through a view changes the
// object itself.
RealMatrix RealMatrixFromMatrixObject(Matrix& matrix) {
    RealMatrix view;
    view.data = matrix.Data();
    view.rows = matrix.GetRowCount();
    view.ld = view.rows;
    view.columns = matrix.GetColumnCount();
    return view;
}

PackedSymMatrix PackedSymFromTriangularMatrix(TriangularMatrix& matrix) {
    PackedSymMatrix view;
    view.data = matrix.Data();
    view.order = matrix.Order();
    return view;
}

RealMatrix RealMatrixCopyOf(const RealMatrix& source) {
    RealMatrix copy;
    // A failed allocation returns before the loop, which would otherwise write to storage that was
    // never obtained.
    if (!copy.Allocate(source.rows, source.columns)) return copy;
    for (int j = 0; j < source.columns; ++j)
        for (int i = 0; i < source.rows; ++i) copy(i, j) = source(i, j);
    return copy;
}

RealMatrix RealMatrixMakeEmpty() {
    RealMatrix empty;
    empty.Allocate(0, 0);
    // LAPACK requires a leading dimension of at least 1, even with no rows.
    empty.ld = 1;
    return empty;
}
