// Variables, diagonals and blocks of packed symmetric matrices: exchanges,
// permutations, selections, rows and columns, diagonal walks, and the
// compaction of a leading block.
#include <cstring>
#include <utility>

#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"

namespace {
// BLAS takes strides by address, hence a named constant for unit stride.
const int kOne = 1;
}

void PackedSymMatrix::SwapVariables(int i, int j) {
    if (i == j) return;
    if (i > j) std::swap(i, j);
    const int n = order;
    // Along rows i and j through the columns before i.
    ptrdiff_t rowI = i, rowJ = j;  // (i, 0) and (j, 0)
    // Column k holds n - k elements from its diagonal down, so one step right along a row advances
    // n - k - 1. With n = 4, row 3 sits at 0-based positions 3, 6, 8, 9.
    for (int k = 0; k < i; ++k) {
        std::swap(data[rowI], data[rowJ]);
        rowI += n - k - 1;
        rowJ += n - k - 1;
    }
    std::swap(*At(i, i), *At(j, j));
    // Down column i and along row j between them.
    ptrdiff_t downI = Index(n, i + 1, i), alongJ = Index(n, j, i + 1);
    // The pair (k, i) and (j, k) trade places for k strictly between i and j. Element (j, i)
    // couples the two variables with each other and stays where it is.
    for (int k = i + 1; k < j; ++k) {
        std::swap(data[downI], data[alongJ]);
        downI += 1;
        alongJ += n - k - 1;
    }
    // Down columns i and j below j.
    if (j + 1 < n) {
        double* belowI = At(j + 1, i);
        double* belowJ = At(j + 1, j);
        int count = n - j - 1;
        dswap_(&count, belowI, &kOne, belowJ, &kOne);
    }
}

void PackedSymMatrix::PermuteSymmetric(IntVector& perm) {
    const int n = perm.length;
    // Complementing makes the entries negative, which marks them as not yet placed. The walk
    // restores them one by one, so perm leaves unchanged; it must hold each of 0 .. n - 1 once.
    for (int k = 0; k < n; ++k) perm[k] = ~perm[k];
    for (int i = 0; i < n; ++i) {
        if (perm[i] >= 0) continue;
        int b = i;
        for (;;) {
            perm[b] = ~perm[b];
            int e = perm[b];
            // A restored successor means the cycle is closed. For perm = 1, 2, 0 the swaps (0, 1)
            // and (1, 2) put old variables 1, 2, 0 in places 0, 1, 2: new (i, j) is old (perm[i],
            // perm[j]).
            if (perm[e] >= 0) break;
            SwapVariables(b, e);
            b = e;
        }
    }
}

void PackedSymMatrix::SelectVariables(PackedSymMatrix& out, const PackedSymMatrix& a, const IntVector& idx) {
    const int m = idx.length;
    // The indices in idx may come in any order or repeat, since the read goes through operator()
    // and not At. The result must already have order m and its own storage.
    for (int j = 0; j < m; ++j)
        for (int i = j; i < m; ++i) *out.At(i, j) = a(idx[i], idx[j]);
}

void PackedSymMatrix::SetVariable(int a, double value) {
    for (int k = 0; k < order; ++k) (*this)(a, k) = value;
}

void PackedSymMatrix::SetVariableFromVector(int a, const RealVector& v) {
    for (int k = 0; k < order; ++k) (*this)(a, k) = v[k];
}

void PackedSymMatrix::GetVariable(int a, RealVector& out, double beta) const {
    for (int k = 0; k < order; ++k) {
        double element = (*this)(a, k);
        // For beta = 0 the old contents are not read, so out may be uninitialised or hold NaN.
        if (beta == 0.0) out[k] = element;
        else if (beta == 1.0) out[k] += element;
        else out[k] = beta * out[k] + element;
    }
}

namespace {

// Walks the diagonal of offset a <= 0 (from (-a, 0), n + a elements),
// handing each element's address to the body with its position k.
template <class Body>
void WalkDiagonal(const PackedSymMatrix& m, int a, Body body) {
    const int n = m.order, count = n + a;
    ptrdiff_t position = -a;  // (-a, 0)
    for (int k = 0; k < count; ++k) {
        body(k, m.data + position);
        // With n = 4 and a = -1 the positions are 1, 5, 8, that is (1, 0), (2, 1), (3, 2).
        position += n - k;  // from (r, k) to (r + 1, k + 1)
    }
}

}  // namespace

void PackedSymMatrix::GetDiagonal(int a, RealVector& out) const {
    WalkDiagonal(*this, a, [&](int k, double* element) { out[k] = *element; });
}

void PackedSymMatrix::SetDiagonal(int a, const RealVector& v) {
    WalkDiagonal(*this, a, [&](int k, double* element) { *element = v[k]; });
}

void PackedSymMatrix::FillDiagonal(int a, double value) {
    WalkDiagonal(*this, a, [&](int, double* element) { *element = value; });
}

void PackedSymMatrix::ScaleDiagonal(int a, double x) {
    WalkDiagonal(*this, a, [&](int, double* element) { *element *= x; });
}

void PackedSymMatrix::ShiftDiagonal(int a, double x) {
    WalkDiagonal(*this, a, [&](int, double* element) { *element += x; });
}

void PackedSymMatrix::AddToDiagonal(int a, const RealVector& v, double x) {
    WalkDiagonal(*this, a, [&](int k, double* element) { *element += x * v[k]; });
}

void PackedSymMatrix::SetScaledRectBlock(int r, int c, const RealMatrix& m, double x) {
    for (int j = 0; j < m.columns; ++j)
        for (int i = 0; i < m.rows; ++i) *At(r + i, c + j) = x == 1.0 ? m(i, j) : x * m(i, j);
}

void PackedSymMatrix::SetScaledBlock(int r, int c, const PackedSymMatrix& s, double x) {
    const int m = s.order;
    // True when the block's top right corner (r, c + m - 1) is on or below the diagonal. Then all
    // m * m elements have their own place and both halves of s are written; a diagonal block, r =
    // c with m > 1, takes the lower half alone.
    bool wholeBelow = r >= c + m - 1;
    for (int j = 0; j < m; ++j)
        for (int i = wholeBelow ? 0 : j; i < m; ++i) *At(r + i, c + j) = x == 1.0 ? s(i, j) : x * s(i, j);
}

void PackedSymMatrix::GetBlock(int r, int c, PackedSymMatrix& out) const {
    const int m = out.order;
    for (int j = 0; j < m; ++j)
        for (int i = j; i < m; ++i) *out.At(i, j) = (*this)(r + i, c + j);
}

void PackedSymMatrix::GetLowerBlock(RealMatrix& out) const {
    const int m = out.columns;
    int length = order - m;
    for (int j = 0; j < m; ++j) dcopy_(&length, At(m, j), &kOne, &out(0, j), &kOne);
}

void PackedSymMatrix::CompactLeading(int m) {
    // Column 0 is already in place. The others move towards the front, so ascending order reads
    // each source before it can be overwritten. The order field is left as it was.
    for (int j = 1; j < m; ++j)
        std::memmove(data + Index(m, j, j), data + Index(order, j, j), static_cast<size_t>(m - j) * 8);
}

void PackedSymMatrix::ExpandLeading(int m) {
    // Undoes CompactLeading, last column first. With order 5 and m = 3, column 1 goes to positions
    // 5 and 6 while column 2 still waits at 5, so ascending order would destroy it.
    for (int j = m - 1; j >= 1; --j)
        std::memmove(data + Index(order, j, j), data + Index(m, j, j), static_cast<size_t>(m - j) * 8);
}

void PackedSymMatrix::FillBelowLeading(int m, double value) {
    // Sets the rectangle under the leading block, where ExpandLeading leaves stale elements; the
    // trailing triangle from (m, m) on is untouched.
    for (int j = 0; j < m; ++j)
        for (int i = m; i < order; ++i) *At(i, j) = value;
}
