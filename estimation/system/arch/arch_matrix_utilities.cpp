// Index vectors, factor Jacobians, packed rank-one updates and chain-rule
// kernels of the multivariate ARCH specifications.
#include "estimation/system/arch/arch_matrix_utilities.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/numbers/na.h"

#include "matrix/dense/dense_views.h"

// Stores three-way arrays as one matrix with a slice per column, and supplies the dense kernels
// that carry derivatives from a covariance matrix back to its factors. The cube's setters write
// through views made by Slice, so they change the shared storage directly. The free functions work
// on packed lower triangles: some fill caller buffers or update in place, others return new
// objects, which stay unfilled if allocation fails. The gradient kernels expect a derivative whose
// off-diagonal elements already count both symmetric positions.
RealCube::RealCube(int rows, int columns, int slices) : rows_(rows), columns_(columns), slices_(slices) {
    storage_.Reshape(static_cast<int64_t>(rows) * columns, slices);
}

bool RealCube::Resize(int rows, int columns, int slices) {
    // The counts change only after the storage has been resized, so a false return leaves them as
    // they were. The row product is widened before multiplying to avoid int overflow. Elements
    // keep their storage row, not their (i, j): going from 2 x 2 to 3 x 2, the old (0, 1) in
    // storage row 2 becomes (2, 0).
    if (!storage_.Resize(static_cast<int64_t>(rows) * columns, slices)) return false;
    rows_ = rows;
    columns_ = columns;
    slices_ = slices;
    return true;
}

RealMatrix RealCube::Slice(int z) const {
    RealMatrix view(storage_);
    // Slices are one storage stride apart, while columns within a slice are rows_ apart, which is
    // why the view gets its own ld. In a 2 x 3 cube, element (1, 2) is entry 5 of its slice. z is
    // not range-checked.
    view.data = storage_.data + static_cast<std::ptrdiff_t>(z) * storage_.ld;
    view.rows = rows_;
    view.ld = rows_;
    view.columns = columns_;
    return view;
}

RealVector RealCube::Column(int j, int z) const { return Slice(z).Column(j); }

void RealCube::SetSlice(const RealMatrix& m, int z) {
    const RealVector from = m.AsVector();
    // A shorter matrix leaves the tail of the slice unchanged, and a longer one is cut off, so
    // neighbouring slices are not overwritten.
    const int64_t count = std::min<int64_t>(from.length, static_cast<int64_t>(rows_) * columns_);
    std::copy(from.data, from.data + count, storage_.data + static_cast<std::ptrdiff_t>(z) * storage_.ld);
}

void RealCube::SetColumn(const RealVector& v, int j, int z) {
    // The column is a view, so assigning to it writes the cube; a short v leaves the remaining
    // rows as they were.
    RealVector column = Column(j, z);
    for (int i = 0; i < rows_ && i < v.length; ++i) column[i] = v[i];
}

void RealCube::SetColumnsOfSlice(const RealVector& v, int z) {
    for (int j = 0; j < columns_; ++j) SetColumn(v, j, z);
}

void RealCube::SetAllColumns(const RealVector& v) {
    for (int z = 0; z < slices_; ++z) SetColumnsOfSlice(v, z);
}

void RealCube::AddToSliceDiagonal(const RealVector& v, int z) {
    RealMatrix slice = Slice(z);
    // Stops at the shortest of rows, columns and v, so slices that are not square are accepted.
    for (int i = 0; i < rows_ && i < columns_ && i < v.length; ++i) slice(i, i) += v[i];
}

void RealCube::CopyBlockFrom(const RealCube& source, int firstRow, int firstColumn, int firstSlice, int lastRow,
                             int lastColumn, int lastSlice) {
    // Defaults are resolved against the source, whose shape may differ from this cube's.
    if (lastRow < 0) lastRow = source.rows_ - 1;
    if (lastColumn < 0) lastColumn = source.columns_ - 1;
    if (lastSlice < 0) lastSlice = source.slices_ - 1;
    const int rows = lastRow - firstRow + 1, columns = lastColumn - firstColumn + 1;
    if (rows <= 0 || columns <= 0) return;
    RealMatrix block;
    // The block is gathered into its own matrix because SetSlice needs contiguous elements. If the
    // allocation fails, nothing is copied.
    if (!block.Allocate(rows, columns)) return;
    // The same z indexes both cubes, so slices missing from either are skipped. Row and column
    // bounds are not clamped, and the caller must keep them inside the source.
    for (int z = std::max(firstSlice, 0); z <= lastSlice && z < slices_ && z < source.slices_; ++z) {
        const RealMatrix from = source.Slice(z);
        for (int j = 0; j < columns; ++j)
            for (int i = 0; i < rows; ++i) block(i, j) = from(firstRow + i, firstColumn + j);
        // The block is laid down in storage order from the start of the slice, not at its source
        // position. A 2 x 2 block put into a slice with 3 rows has its element (0, 1), the third
        // in order, land at (2, 0).
        SetSlice(block, z);
    }
}

std::vector<int> CommutationPermutation(int r, int c) {
    std::vector<int> out(static_cast<size_t>(r) * static_cast<size_t>(c));
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) out[static_cast<size_t>(i * c + j)] = i + j * r;
    return out;
}

std::vector<int> VechPositions(int n) {
    std::vector<int> out;
    out.reserve(static_cast<size_t>(n) * static_cast<size_t>(n + 1) / 2);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) out.push_back(i + j * n);
    return out;
}

// d vech(L L')_(a,b) / d L_(j,c) = [a == j] L_bc + [b == j] L_ac, which is
// the vech rows and columns of (I (x) L) K + L (x) I.
std::vector<double> FactorProductJacobian(const PackedSymMatrix& p) {
    const int n = p.order;
    const int m = n * (n + 1) / 2;
    std::vector<double> out(static_cast<size_t>(m) * static_cast<size_t>(m), 0.0);
    // Reads above the diagonal must give zero, because the packed matrix stands for the triangle L
    // here and not for a symmetric matrix.
    auto lower = [&](int i, int j) { return i >= j ? *p.At(i, j) : 0.0; };
    int row = 0;
    for (int b = 0; b < n; ++b)
        for (int a = b; a < n; ++a, ++row) {
            int column = 0;
            for (int c = 0; c < n; ++c)
                for (int j = c; j < n; ++j, ++column) {
                    // On a diagonal element, where a == b == j, both terms apply and give the
                    // factor 2, as in d(L_00^2)/dL_00 = 2 L_00. For the element (1, 0) of a 2 x 2
                    // product the slope in L_00 is L_10, from the second term alone.
                    double value = 0;
                    if (a == j) value += lower(b, c);
                    if (b == j) value += lower(a, c);
                    out[static_cast<size_t>(row) + static_cast<size_t>(column) * static_cast<size_t>(m)] = value;
                }
        }
    return out;
}

void PackedRankOneUpdate(PackedSymMatrix& p, const RealVector& x, double alpha, double beta) {
    const int n = p.order;
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) {
            double* cell = p.At(i, j);
            // The zero case avoids the product because 0 times NaN is still NaN.
            const double base = beta == 0 ? 0.0 : beta == 1 ? *cell : beta * *cell;
            *cell = base + alpha * x[i] * x[j];
        }
}

void RankOneGradient(double* out, const PackedSymMatrix& d, const double* v) {
    const int n = d.order;
    for (int j = 0; j < n; ++j) {
        // The diagonal v_j^2 differentiates to 2 v_j, while an off-diagonal D_ij already covers
        // both positions and enters once. With D = (1, 3; 3, 2) and v = (1, 2) the result is (8,
        // 11). out must not overlap v, which is still read after the first element is written.
        double sum = 2 * d(j, j) * v[j];
        for (int i = 0; i < n; ++i)
            if (i != j) sum += d(i, j) * v[i];
        out[j] = sum;
    }
}

void FactorGradient(double* out, const PackedSymMatrix& d, const double* l, int columns) {
    const int n = d.order;
    // A negative count means the full triangle. The count must not exceed n, since column c has n
    // - c elements.
    if (columns < 0) columns = n;
    int start = 0;
    for (int c = 0; c < columns; ++c) {
        // Each column begins at its diagonal, so row i sits at offset i - c; for n = 3 the columns
        // start at 0, 3 and 5. As in RankOneGradient, out and l must not overlap.
        const double* column = l + start;  // rows c .. n - 1
        for (int j = c; j < n; ++j) {
            double sum = 2 * d(j, j) * column[j - c];
            for (int i = c; i < n; ++i)
                if (i != j) sum += d(i, j) * column[i - c];
            out[start + j - c] = sum;
        }
        start += n - c;
    }
}

RealVector NegatedCopy(const RealVector& v) {
    RealVector out;
    // On a failed allocation the unfilled vector is returned, so callers should check its length.
    if (!out.Allocate(v.length)) return out;
    for (int k = 0; k < v.length; ++k) out[k] = -v[k];
    return out;
}

double MinElement(const RealVector& v) {
    // An empty vector yields NA.
    double smallest = v.length > 0 ? v[0] : NA;
    for (int k = 1; k < v.length; ++k)
        if (v[k] < smallest) smallest = v[k];
    return smallest;
}

RealVector TransposeTimesVector(const RealMatrix& a, const RealVector& x) {
    RealVector out;
    if (!out.Allocate(a.columns)) return out;
    for (int j = 0; j < a.columns; ++j) {
        double sum = 0.0;
        // If x is shorter than the rows of a, the missing elements count as zero.
        for (int i = 0; i < a.rows && i < x.length; ++i) sum += a(i, j) * x[i];
        out[j] = sum;
    }
    return out;
}

RealMatrix ScaledMatrixCopy(const RealMatrix& a, double alpha) {
    RealMatrix out;
    if (!out.Allocate(a.rows, a.columns)) return out;
    for (int j = 0; j < a.columns; ++j)
        for (int i = 0; i < a.rows; ++i) out(i, j) = alpha * a(i, j);
    return out;
}

PackedSymMatrix PackedCrossProduct(const RealMatrix& a) {
    PackedSymMatrix out;
    if (!out.Allocate(a.columns)) return out;
    for (int j = 0; j < a.columns; ++j)
        for (int i = j; i < a.columns; ++i) {
            double sum = 0.0;
            for (int r = 0; r < a.rows; ++r) sum += a(r, i) * a(r, j);
            *out.At(i, j) = sum;
        }
    return out;
}

RealMatrix LowerTriangleAsMatrix(const PackedSymMatrix& p) {
    RealMatrix out;
    if (!out.Allocate(p.order, p.order)) return out;
    for (int j = 0; j < p.order; ++j)
        for (int i = 0; i < p.order; ++i) out(i, j) = i >= j ? *p.At(i, j) : 0.0;
    return out;
}

void PackedMultiplyByPower(PackedSymMatrix& p, const PackedSymMatrix& q, double alpha) {
    // Matrices of different order are paired by storage position up to the shorter length. An
    // alpha of -0.5 divides each element by the root of its partner: 6 with partner 4 becomes 3.
    const int64_t count = std::min(p.ElementCount(), q.ElementCount());
    for (int64_t k = 0; k < count; ++k) p.data[k] *= std::pow(q.data[k], alpha);
}

double PackedElementSum(const PackedSymMatrix& p) {
    double sum = 0.0;
    // Off-diagonal elements count once: for (1, 3; 3, 2) the sum is 6, not the 9 of the full
    // matrix.
    for (int64_t k = 0; k < p.ElementCount(); ++k) sum += p.data[k];
    return sum;
}

PackedSymMatrix ScaledPackedCopy(double alpha, const PackedSymMatrix& p) {
    PackedSymMatrix out;
    if (!out.Allocate(p.order)) return out;
    for (int64_t k = 0; k < p.ElementCount(); ++k) out.data[k] = alpha * p.data[k];
    return out;
}

PackedSymMatrix PackedScaledCopy(const PackedSymMatrix& p, double alpha) { return ScaledPackedCopy(alpha, p); }

RealVector PackedSymTimesVector(const PackedSymMatrix& p, const RealVector& x) {
    RealVector out;
    if (!out.Allocate(p.order)) return out;
    for (int i = 0; i < p.order; ++i) {
        double sum = 0.0;
        // The product needs the full row, so p(i, j) is read on both sides of the diagonal, with
        // the stored triangle serving for both.
        for (int j = 0; j < p.order && j < x.length; ++j) sum += p(i, j) * x[j];
        out[i] = sum;
    }
    return out;
}

PackedSymMatrix PackedSandwich(const PackedSymMatrix& a, const PackedSymMatrix& b) {
    // The order comes from a, and b must have the same order.
    const int n = a.order;
    PackedSymMatrix out;
    if (!out.Allocate(n)) return out;
    // (B A B)_ij = sum over k, l of b_ik a_kl b_lj, through A B column by column.
    std::vector<double> ab(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
            double sum = 0.0;
            // Holding A B makes the work grow with n^3, where the direct double sum per element
            // would take n^4.
            for (int l = 0; l < n; ++l) sum += a(k, l) * b(l, j);
            ab[static_cast<size_t>(k + j * n)] = sum;
        }
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k) sum += b(i, k) * ab[static_cast<size_t>(k + j * n)];
            *out.At(i, j) = sum;
        }
    return out;
}

void SymmetricCongruenceInPlace(RealVector& m, const PackedSymMatrix& p1, const PackedSymMatrix& p2) {
    const int n = p1.order;
    // A vector too short for n x n elements is left unchanged, without any signal to the caller.
    if (static_cast<int64_t>(m.length) < static_cast<int64_t>(n) * n) return;
    // M P2 is completed in a separate buffer before the first element of m is overwritten, because
    // each product element needs a whole row of the old M.
    std::vector<double> mp(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            double sum = 0.0;
            for (int k = 0; k < n; ++k) sum += m[i + k * n] * p2(k, j);
            mp[static_cast<size_t>(i + j * n)] = sum;
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            double sum = 0.0;
            // M need not be symmetric, so the full square is computed and stored.
            for (int k = 0; k < n; ++k) sum += p1(i, k) * mp[static_cast<size_t>(k + j * n)];
            m[i + j * n] = sum;
        }
}
