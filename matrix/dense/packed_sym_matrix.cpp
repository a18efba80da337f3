// Storage and whole-matrix operations of PackedSymMatrix, and the storage of
// SymBandMatrix.
#include <cstring>

#include "core/numbers/na.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/numeric_kernels.h"

namespace {

// Stores the lower triangle column by column, n(n+1)/2 doubles for order n, and treats it as one
// plain array wherever an operation acts alike on all elements. Views share the storage block and
// differ in start and order, so writing through one changes the matrix it came from. Since an
// element's position depends on the order, changing the order of stored data means moving columns.
// Binary operations take their size from one operand and expect the other to match.
const int kOne = 1;

// The number of stored elements as a BLAS count (orders pass the size
// limit, which keeps it below 2^28).
int StoredCount(const PackedSymMatrix& a) { return static_cast<int>(a.ElementCount()); }

}  // namespace

bool PackedSymMatrix::Allocate(int64_t n, IAllocator* allocator) {
    int64_t bytes = PackedByteSize(n);
    // A size of 0 bytes is accepted for n = 0 alone; for another n it marks a rejected order.
    // After a failure the matrix is empty, with null data and order 0.
    bool ok = (bytes > 0 || n == 0) && AllocateStorage(block, bytes, allocator);
    if (!ok) ReleaseStorage(block);
    data = ok && bytes > 0 ? reinterpret_cast<double*>(block.Data()) : nullptr;
    order = ok ? static_cast<int>(n) : 0;
    return ok;
}

PackedSymMatrix PackedSymMatrix::Clone() const {
    PackedSymMatrix copy;
    // If the allocation fails the copy comes back with order 0, which is how a caller can notice
    // it.
    if (copy.Allocate(order) && order > 0) {
        int count = StoredCount(*this);
        dcopy_(&count, data, &kOne, copy.data, &kOne);
    }
    return copy;
}

bool PackedSymMatrix::ResizeDiscard(int64_t n, IAllocator* allocator) {
    // Existing contents survive only in this case; after a change of order they must be treated as
    // undefined.
    if (n == order) return true;
    return Allocate(n, allocator);
}

// Column 0 starts at element 0 in any order and never moves. Rows and columns that are new after
// growing are not filled, and columns beyond keep are not carried over.
bool PackedSymMatrix::Resize(int64_t n, int64_t keep, IAllocator* allocator) {
    int64_t bytes = PackedByteSize(n);
    if (bytes == 0 && n != 0) {
        ReleaseStorage(block);
        data = nullptr;
        order = 0;
        return false;
    }
    const int m = order, newOrder = static_cast<int>(n);
    int64_t keptColumns = keep < m ? keep : m;
    if (keptColumns > newOrder) keptColumns = newOrder;
    // Shrinking moves the columns before the storage is cut, because their sources may lie in the
    // part that is given up. From order 3 to 2, element (1, 1) moves from position 3 to 2.
    if (newOrder < m) {
        // Shrinking: column j (from its diagonal down, the first n - j
        // elements) moves to its place in order n; destinations lie before
        // their sources.
        for (int j = 1; j < keptColumns; ++j)
            std::memmove(data + Index(newOrder, j, j), data + Index(m, j, j),
                         static_cast<size_t>(newOrder - j) * 8);
    }
    // ElementCount still uses the old order here, since order is updated at the very end.
    int64_t oldBytes = ElementCount() * 8;
    bool ok = ResizeStorage(block, data, oldBytes, bytes, allocator);
    data = ok && bytes > 0 ? reinterpret_cast<double*>(block.Data()) : nullptr;
    if (ok && data && newOrder > m) {
        // Growing must wait for the larger storage and then go from the last column back. From
        // order 3 to 4, column 1 moves from positions 3-4 to 4-5, and position 5 held column 2
        // until that was moved to 7.
        for (int64_t j = keptColumns - 1; j >= 1; --j) {
            int column = static_cast<int>(j);
            std::memmove(data + Index(newOrder, column, column), data + Index(m, column, column),
                         static_cast<size_t>(m - column) * 8);
        }
    }
    order = ok ? newOrder : 0;
    return ok;
}

RealVector PackedSymMatrix::LowerColumn(int j) const {
    RealVector view;
    view.block = block;
    view.data = At(j, j);
    view.length = order - j;
    return view;
}

// The range must start at row j or below, because the part of the column above the diagonal is not
// stored there.
RealVector PackedSymMatrix::ColumnRange(const IndexRange& range, int j) const {
    RealVector view;
    view.block = block;
    view.data = At(range.first, j);
    view.stride = range.step;
    view.length = range.Count();
    return view;
}

PackedSymMatrix PackedSymMatrix::TrailingBlock(int a) const {
    PackedSymMatrix view(*this);
    // The last columns form a valid packed matrix by themselves: in order 4 the block from (2, 2)
    // occupies elements 7, 8 and 9, exactly a packed matrix of order 2. A leading block has no
    // such property.
    view.data = At(a, a);
    view.order = order - a;
    return view;
}

// Changes the order alone and moves nothing, so the elements must already be packed for order m,
// as InvertLeading arranges before its call.
PackedSymMatrix PackedSymMatrix::WithOrder(int m) const {
    PackedSymMatrix view(*this);
    view.order = m;
    return view;
}

// The stride and length of the vector are not looked at: it must be contiguous and hold at least
// n(n+1)/2 elements.
PackedSymMatrix PackedSymMatrix::FromVector(const RealVector& vector, int n) {
    PackedSymMatrix view;
    view.block = vector.block;
    view.data = vector.data;
    view.order = n;
    return view;
}

RealVector PackedSymMatrix::AsVector() const {
    RealVector view;
    view.block = block;
    view.data = data;
    view.length = StoredCount(*this);
    return view;
}

void PackedSymMatrix::Fill(double value) {
    int count = StoredCount(*this);
    VecFill(&count, &value, data, &kOne);
}

void PackedSymMatrix::CopyFrom(const PackedSymMatrix& b) {
    // The count comes from this matrix, so b must have the same order for positions to correspond.
    int count = StoredCount(*this);
    dcopy_(&count, b.data, &kOne, data, &kOne);
}

void PackedSymMatrix::Scale(double x) {
    int count = StoredCount(*this);
    dscal_(&count, &x, data, &kOne);
}

// Multiplies by the reciprocal, so results may differ from true division in the last bit, and x =
// 0 turns zero elements into NaN.
void PackedSymMatrix::DivideBy(double x) { Scale(1.0 / x); }

void PackedSymMatrix::AddScalar(double x) {
    const int64_t count = ElementCount();
    for (int64_t k = 0; k < count; ++k) data[k] += x;
}

void PackedSymMatrix::SubtractScalar(double x) {
    const int64_t count = ElementCount();
    for (int64_t k = 0; k < count; ++k) data[k] -= x;
}

void PackedSymMatrix::SubtractPacked(const PackedSymMatrix& q) {
    const int64_t count = ElementCount();
    for (int64_t k = 0; k < count; ++k) data[k] -= q.data[k];
}

void PackedSymMatrix::Axpy(PackedSymMatrix& out, const PackedSymMatrix& b, double alpha) {
    int count = StoredCount(out);
    daxpy_(&count, &alpha, b.data, &kOne, out.data, &kOne);
}

void PackedSymMatrix::Add(const PackedSymMatrix& b) { Axpy(*this, b, 1.0); }

bool PackedSymMatrix::HasNA() const {
    int64_t count = ElementCount();
    for (int64_t k = 0; k < count; ++k)
        if (IsMissing(data[k])) return true;
    return false;
}

double PackedSymTraceOfProduct(const PackedSymMatrix& a, const PackedSymMatrix& b) {
    const int n = a.order;
    double trace = 0.0;
    const double* columnA = a.data;
    const double* columnB = b.data;
    for (int j = 0; j < n; ++j) {
        int length = n - j;
        double off = 0.0;
        for (int k = 1; k < length; ++k) off += columnA[k] * columnB[k];
        // An off-diagonal element stands for two mirrored ones and counts twice. For [1 2; 2 3]
        // and [4 5; 5 6] the trace is 4 + 2 * 10 + 18 = 42.
        trace += columnA[0] * columnB[0] + 2.0 * off;
        columnA += length;
        columnB += length;
    }
    return trace;
}

void PackedSymMatrix::RankOneUpdate(const RealVector& x, double alpha) {
    if (order <= 0) return;
    dspr_("L", &order, &alpha, x.data, &x.stride, data, 1);
}

void PackedSymMatrix::MultiplyVector(RealVector& y, const PackedSymMatrix& a, const RealVector& x, double alpha,
                                     double beta) {
    // For an empty matrix y is left as it is, not even scaled by beta.
    if (a.order <= 0) return;
    dspmv_("L", &a.order, &alpha, a.data, x.data, &x.stride, &beta, y.data, &y.stride, 1);
}

void PackedSymMatrix::CrossProductUpdate(PackedSymMatrix& c, const RealMatrix& x, const RealMatrix& y, double alpha,
                                         double beta) {
    // BLAS-style routines require a leading dimension of at least 1, also for an empty matrix.
    int ldx = x.ld > 0 ? x.ld : 1, ldy = y.ld > 0 ? y.ld : 1;
    MatMulBlocked("T", "N", &c.order, &x.rows, &alpha, x.data, &ldx, y.data, &ldy, &beta, c.data);
}

void PackedSymMatrix::RowSums(RealVector& out) const {
    out.Fill(0.0);
    const double* column = data;
    for (int j = 0; j < order; ++j) {
        out[j] += column[0];
        // A stored element belongs to row i and, mirrored, to row j, so it is added to both sums.
        // For [1 2; 2 3] the result is (3, 5).
        for (int i = j + 1; i < order; ++i) {
            double element = column[i - j];
            out[i] += element;
            out[j] += element;
        }
        column += order - j;
    }
}

// Requires a to be below the order. The first of equal minima wins, and a NaN is passed over
// unless it is the starting element, in which case a is returned.
int PackedSymMatrix::MinDiagonalFrom(int a) const {
    int best = a;
    double bestValue = *At(a, a);
    ptrdiff_t position = Index(order, a, a);
    for (int p = a + 1; p < order; ++p) {
        // In order 4 the diagonal lies at 0, 4, 7 and 9, so the steps are 4, 3 and 2.
        position += order - (p - 1);  // the diagonal step from (p - 1, p - 1)
        if (data[position] < bestValue) {
            best = p;
            bestValue = data[position];
        }
    }
    return best;
}

double PackedSymMatrix::Norm1() const {
    if (order <= 0) return 0.0;
    RealVector work;
    // dlansp needs one work element per row for this norm; when they cannot be allocated the
    // result is 0, as for a zero matrix.
    if (!work.Allocate(order, TempMatrixAllocator)) return 0.0;
    return dlansp_("1", "L", &order, data, work.data, 1, 1);
}

// The order of out must be the product of the two orders. Row 5 with q = 3 splits into i = 1 and k
// = 2.
void PackedKroneckerProduct(PackedSymMatrix& out, const PackedSymMatrix& a, const PackedSymMatrix& b, double x) {
    const int q = b.order, n = out.order;
    for (int column = 0; column < n; ++column) {
        int j = column / q, l = column % q;
        for (int row = column; row < n; ++row) {
            // Even in the lower triangle of out, k may be smaller than l: row 3, column 2 with q =
            // 3 needs b(0, 2). The symmetric element access is therefore required for b.
            int i = row / q, k = row % q;
            *out.At(row, column) = x * a(i, j) * b(k, l);
        }
    }
}

bool SymBandMatrix::Allocate(int64_t n, int64_t k, IAllocator* allocator) {
    int64_t bytes = MatrixByteSize(k + 1, n);
    // A column takes k + 1 elements, the diagonal and k below it, so n = 5 and k = 2 need 15
    // doubles. With n = 0 the bandwidth may be as low as -1.
    bool ok = (bytes > 0 || (n == 0 && k >= -1)) && AllocateStorage(block, bytes, allocator);
    if (!ok) ReleaseStorage(block);
    data = ok && bytes > 0 ? reinterpret_cast<double*>(block.Data()) : nullptr;
    order = ok ? static_cast<int>(n) : 0;
    bandwidth = ok ? static_cast<int>(k) : 0;
    return ok;
}

double SymBandMatrix::Norm1() const {
    if (order <= 0) return 0.0;
    RealVector work;
    if (!work.Allocate(order, TempMatrixAllocator)) return 0.0;
    // The leading dimension follows from the bandwidth, matching the k + 1 rows set up by
    // Allocate.
    int ldab = bandwidth + 1;
    return dlansb_("1", "L", &order, &bandwidth, data, &ldab, work.data, 1, 1);
}
