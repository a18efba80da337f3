// Storage, reshaping and sub-views of RealMatrix.
#include <cstring>

#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/numeric_kernels.h"

namespace {



// Leaves the block itself alone; releasing it is up to the caller.
void ClearShape(RealMatrix& m) {
    m.data = nullptr;
    m.rows = m.ld = m.columns = 0;
}

}  // namespace

bool RealMatrix::Allocate(int64_t rowCount, int64_t columnCount, IAllocator* allocator) {
    int64_t bytes = MatrixByteSize(rowCount, columnCount);
    // A byte count that is not positive is accepted just for a truly empty shape: 0 x 5 passes, -1
    // x 5 fails.
    bool sized = bytes > 0 || (rowCount >= 0 && columnCount >= 0 && rowCount * columnCount == 0);
    bool ok = sized && AllocateStorage(block, bytes, allocator);
    if (!ok) {
        ReleaseStorage(block);
        ClearShape(*this);
        return false;
    }
    // An empty matrix has null data but keeps its row and column counts.
    data = bytes > 0 ? reinterpret_cast<double*>(block.Data()) : nullptr;
    rows = ld = static_cast<int>(rowCount);
    columns = static_cast<int>(columnCount);
    return true;
}

RealMatrix RealMatrix::Clone() const {
    RealMatrix copy;
    // The copy has its columns back to back even when this matrix is a view with ld above rows. If
    // the allocation fails, the empty copy is returned.
    if (copy.Allocate(rows, columns)) MatCopy("N", &rows, &columns, data, &ld, copy.data, &copy.ld);
    return copy;
}

RealMatrix RealMatrix::TransposeOf(const RealMatrix& matrix) {
    RealMatrix result;
    if (result.Allocate(matrix.columns, matrix.rows))
        MatCopy("T", &result.rows, &result.columns, matrix.data, &matrix.ld, result.data, &result.ld);
    return result;
}

bool RealMatrix::Reshape(int64_t rowCount, int64_t columnCount, IAllocator* allocator) {
    int64_t bytes = MatrixByteSize(rowCount, columnCount);
    bool sized = bytes > 0 || (rowCount >= 0 && columnCount >= 0 && rowCount * columnCount == 0);
    if (!sized) {
        ReleaseStorage(block);
        ClearShape(*this);
        return false;
    }
    int64_t currentBytes = static_cast<int64_t>(rows) * columns * 8;
    // Equal byte counts keep the storage, and the elements are just read in the new shape: 2 x 6
    // and 3 x 4 both take 96 bytes. Otherwise storage is requested anew, and nothing here carries
    // the old elements over.
    if (bytes != currentBytes) {
        if (!AllocateStorage(block, bytes, allocator)) {
            ClearShape(*this);
            return false;
        }
        data = bytes > 0 ? reinterpret_cast<double*>(block.Data()) : nullptr;
    }
    rows = ld = static_cast<int>(rowCount);
    columns = static_cast<int>(columnCount);
    return true;
}

bool RealMatrix::Resize(int64_t rowCount, int64_t columnCount, IAllocator* allocator) {
    int64_t bytes = MatrixByteSize(rowCount, columnCount);
    bool sized = bytes > 0 || (rowCount >= 0 && columnCount >= 0 && rowCount * columnCount == 0);
    if (!sized) {
        ReleaseStorage(block);
        ClearShape(*this);
        return false;
    }
    const int r = static_cast<int>(rowCount), c = static_cast<int>(columnCount);
    const int oldRows = rows, oldLd = ld;
    const int keepColumns = columns < c ? columns : c;
    // Packing the columns closer has to happen before the storage is resized, since the smaller
    // block may cut off their old places. From 4 x 3 to 2 x 3, column 1 moves from position 4 to 2
    // and column 2 from 8 to 4.
    if (r < oldRows) {
        // Columns 1 .. k - 1 move to start at j r; every destination lies
        // before its source, so the overlapping moves are harmless.
        for (int j = 1; j < keepColumns; ++j)
            std::memmove(data + static_cast<ptrdiff_t>(j) * r, data + static_cast<ptrdiff_t>(j) * oldLd,
                         static_cast<size_t>(r) * 8);
    }
    int64_t oldBytes = static_cast<int64_t>(oldRows) * columns * 8;
    if (!ResizeStorage(block, data, oldBytes, bytes, allocator)) {
        ClearShape(*this);
        return false;
    }
    data = bytes > 0 ? reinterpret_cast<double*>(block.Data()) : nullptr;
    if (data && r > oldRows) {
        // Spreading needs the larger block, so it follows the resize, and goes from the last
        // column back. From 2 x 3 to 4 x 3, column 2 moves from 4 to 8 before column 1 takes 4 and
        // 5. Nothing here sets the added elements.
        for (int j = keepColumns - 1; j >= 1; --j)
            std::memmove(data + static_cast<ptrdiff_t>(j) * r, data + static_cast<ptrdiff_t>(j) * oldLd,
                         static_cast<size_t>(oldRows) * 8);
    }
    rows = ld = r;
    columns = c;
    return true;
}

RealMatrix RealMatrix::FromVector(const RealVector& vector, int rowCount, int columnCount) {
    RealMatrix view;
    // The view uses the vector's storage without copying. It takes the elements as contiguous, so
    // the vector needs unit stride and at least rowCount * columnCount elements.
    view.block = vector.block;
    view.data = vector.data;
    view.rows = view.ld = rowCount;
    view.columns = columnCount;
    return view;
}

namespace {

RealVector VectorOver(const RealMatrix& m, double* start, int stride, int length) {
    RealVector view;
    view.block = m.block;
    view.data = start;
    view.stride = stride;
    view.length = length;
    return view;
}

}  // namespace

// Requires ld equal to rows; in a view with a larger ld the run would take in elements outside it.
RealVector RealMatrix::AsVector() const { return VectorOver(*this, data, 1, rows * columns); }

RealVector RealMatrix::Column(int j) const { return VectorOver(*this, &(*this)(0, j), 1, rows); }

RealVector RealMatrix::Row(int i) const { return VectorOver(*this, data + i, ld, columns); }

RealVector RealMatrix::Diagonal(int k) const {
    if (k >= 0) {
        // Stepping ld + 1 goes one row down and one column right. In a 3 x 5 matrix, k = 3 starts
        // at (0, 3) and has min(3, 2) = 2 elements; an offset beyond the matrix gives length 0.
        int length = rows < columns - k ? rows : columns - k;
        return VectorOver(*this, data + static_cast<ptrdiff_t>(k) * ld, ld + 1, length > 0 ? length : 0);
    }
    int length = columns < rows + k ? columns : rows + k;
    // For k < 0 the start is (-k, 0), in the first column.
    return VectorOver(*this, data - k, ld + 1, length > 0 ? length : 0);
}

RealVector RealMatrix::ColumnSegment(const IndexRange& rowRange, int j) const {
    return VectorOver(*this, &(*this)(rowRange.first, j), 1, rowRange.Count());
}

RealVector RealMatrix::RowSegment(int i, const IndexRange& columnRange) const {
    return VectorOver(*this, &(*this)(i, columnRange.first), ld, columnRange.Count());
}

RealMatrix RealMatrix::ColumnSlice(const IndexRange& columnRange) const {
    RealMatrix view(*this);
    view.data = data + static_cast<ptrdiff_t>(columnRange.first) * ld;
    // A column step is folded into the leading dimension: step 2 with ld 5 gives ld 10, so the
    // view sees every second column.
    view.ld = columnRange.step * ld;
    view.columns = columnRange.Count();
    return view;
}

RealMatrix RealMatrix::RowSlice(const IndexRange& rowRange) const {
    RealMatrix view(*this);
    view.data = data + rowRange.first;
    view.rows = rowRange.Count();
    return view;
}

RealMatrix RealMatrix::SubMatrix(const IndexRange& rowRange, const IndexRange& columnRange) const {
    RealMatrix view(*this);
    view.data = &(*this)(rowRange.first, columnRange.first);
    // The rows are taken as consecutive from rowRange.first, because a matrix view has no stride
    // within a column; just the column step is honoured.
    view.rows = rowRange.Count();
    view.ld = columnRange.step * ld;
    view.columns = columnRange.Count();
    return view;
}

void RealMatrix::CopyToArray(double* destination) const {
    // The destination gets the columns without gaps and needs room for rows * columns elements.
    MatCopy("N", &rows, &columns, data, &ld, destination, &rows);
}

void RealMatrix::Fill(double value) { MatFill(&rows, &columns, &value, data, &ld); }

// The extent comes from this matrix, so b must be at least as large.
void RealMatrix::CopyFrom(const RealMatrix& b) { MatCopy("N", &rows, &columns, b.data, &b.ld, data, &ld); }

void RealMatrix::Add(const RealMatrix& b) {
    const double one = 1.0;
    MatAxpy("N", &rows, &columns, &one, b.data, &b.ld, data, &ld);
}

void RealMatrix::ScaleColumnsByPower(const RealVector& w, double p) {
    MatScaleColumnsByPower(&rows, &columns, &p, w.data, &w.stride, data, &ld);
}

void RealMatrix::MultiplyVector(RealVector& y, const RealMatrix& a, const RealVector& x, double alpha, double beta) {
    if (a.rows <= 0) return;
    dgemv_("N", &a.rows, &a.columns, &alpha, a.data, &a.ld, x.data, &x.stride, &beta, y.data, &y.stride, 1);
}

void RealMatrix::MultiplyVectorTransposed(RealVector& y, const RealMatrix& a, const RealVector& x, double alpha,
                                          double beta) {
    if (a.rows <= 0 && a.columns <= 0) return;
    // An empty matrix has ld 0, but BLAS demands a leading dimension of at least 1.
    int lda = a.ld > 0 ? a.ld : 1;
    dgemv_("T", &a.rows, &a.columns, &alpha, a.data, &lda, x.data, &x.stride, &beta, y.data, &y.stride, 1);
}

void RealMatrix::Multiply(RealMatrix& c, const RealMatrix& a, const RealMatrix& b, double alpha, double beta) {
    if (c.rows <= 0 || c.columns <= 0) return;
    // With an inner size of 0, b has no rows and thus ld 0, which dgemm would reject. Raised to 1,
    // the call goes through and C becomes beta C.
    int lda = a.ld > 0 ? a.ld : 1, ldb = b.ld > 0 ? b.ld : 1;
    dgemm_("N", "N", &c.rows, &c.columns, &a.columns, &alpha, a.data, &lda, b.data, &ldb, &beta, c.data, &c.ld, 1,
           1);
}

