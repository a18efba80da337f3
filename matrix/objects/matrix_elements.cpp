// The handle over a matrix object's stored doubles and its dense-core views.
#include "matrix/objects/matrix_elements.h"

#include <cstring>

#include "matrix/dense/dense_views.h"
#include "matrix/dense/numeric_kernels.h"

// Translates (i, j) positions into places among stored doubles, for full columns and for a packed
// triangle alike. StoredIndex holds the layout rule and At reads through it. The factories and the
// two view functions only describe the same doubles again, so a write through a view reaches the
// owner's storage. ExpandToFullMatrix is the one function here that allocates.
int64_t MatrixElements::StoredCount() const {
    // The cast widens before the multiplication: order 50000 stores 1,250,025,000 doubles, but the
    // product before halving, 2,500,050,000, no longer fits a 32-bit int.
    if (IsSymmetric()) return static_cast<int64_t>(rows) * (rows + 1) / 2;
    return static_cast<int64_t>(rows) * columns;
}

int64_t MatrixElements::StoredIndex(int i, int j) const {
    if (IsSymmetric()) {
        // Only the lower triangle is stored, so a position above the diagonal is mirrored first:
        // (0, 2) is looked up as (2, 0).
        if (i < j) {
            int swap = i;
            i = j;
            j = swap;
        }
        return PackedSymMatrix::Index(rows, i, j);
    }
    return static_cast<int64_t>(j) * rows + i;
}

double MatrixElements::At(int i, int j) const { return data[StoredIndex(i, j)]; }

MatrixElements MatrixElements::Full(double* values, int rowCount, int columnCount, int type) {
    MatrixElements elements;
    elements.data = values;
    elements.rows = rowCount;
    elements.columns = columnCount;
    elements.typeCode = type;
    return elements;
}

MatrixElements MatrixElements::Symmetric(double* values, int order) {
    MatrixElements elements;
    elements.data = values;
    elements.rows = order;
    elements.columns = order;
    elements.typeCode = 40;
    return elements;
}

MatrixElements MatrixElements::OfMatrix(const RealMatrix& matrix, int type) {
    return Full(matrix.data, matrix.rows, matrix.columns, type);
}

MatrixElements MatrixElements::OfSymmetric(const PackedSymMatrix& matrix) {
    return Symmetric(matrix.data, matrix.order);
}

RealMatrix ViewAsRealMatrix(const MatrixElements& elements) {
    RealMatrix view;
    view.data = elements.data;
    view.rows = elements.rows;
    // Column-major kernels expect a leading dimension of at least 1, even when there are no rows.
    view.ld = elements.rows > 0 ? elements.rows : 1;
    view.columns = elements.columns;
    return view;
}

PackedSymMatrix ViewAsPackedSym(const MatrixElements& elements) {
    PackedSymMatrix view;
    view.data = elements.data;
    view.order = elements.rows;
    return view;
}

RealMatrix ExpandToFullMatrix(const MatrixElements& elements) {
    RealMatrix full;
    if (!full.Allocate(elements.rows, elements.columns)) return full;
    if (elements.rows == 0 || elements.columns == 0) return full;
    if (elements.IsSymmetric()) {
        int n = elements.rows;
        PackedToFull(&n, elements.data, full.data, &full.ld);
    } else {
        // One block copy is enough because a full handle's columns follow each other without gaps.
        std::memcpy(full.data, elements.data, sizeof(double) * static_cast<size_t>(elements.StoredCount()));
    }
    return full;
}
