// Triangular solves with packed lower factors, Cholesky solves, and the
// solves with LU factors.
#include <algorithm>

#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/numeric_kernels.h"
#include "matrix/dense/packed_factorisations.h"
#include "matrix/dense/unpacked_symmetric.h"

namespace {
// Solves triangular, Cholesky and LU systems in place, overwriting the right-hand side with the
// solution. Whole-order solves go to BLAS or LAPACK; a leading block of a packed factor needs
// loops of its own, because its columns are spaced for the full order. A Cholesky solve is a
// forward solve with L followed by a backward solve with L'. The LU solves briefly change the
// caller's pivot vector.
const int kOne = 1;
}

void PackedLowerSolve(RealVector& x, const PackedSymMatrix& l) {
    if (l.order <= 0) return;
    dtpsv_("L", "N", "N", &l.order, l.data, x.data, &x.stride, 1, 1, 1);
}

void PackedLowerTransposeSolve(RealVector& x, const PackedSymMatrix& l) {
    if (l.order <= 0) return;
    dtpsv_("L", "T", "N", &l.order, l.data, x.data, &x.stride, 1, 1, 1);
}

void PackedLowerSolveMatrix(RealMatrix& b, const PackedSymMatrix& l) {
    if (l.order <= 0 || b.columns <= 0) return;
    int info = 0;
    // The diagonal of L must be free of zeros: dtptrs checks it first and returns without solving
    // when it finds one.
    dtptrs_("L", "N", "N", &l.order, &b.columns, l.data, b.data, &b.ld, &info, 1, 1, 1);
}

void PackedLowerTransposeSolveMatrix(RealMatrix& b, const PackedSymMatrix& l) {
    if (l.order <= 0 || b.columns <= 0) return;
    int info = 0;
    dtptrs_("L", "T", "N", &l.order, &b.columns, l.data, b.data, &b.ld, &info, 1, 1, 1);
}

// Forward substitution by columns: once x[j] is known, its share is taken out of the components
// below it. With L = [2 0; 1 3] and x = (4, 11), x[0] becomes 2, x[1] drops to 9 and ends as 3.
void PackedLowerSolveLeading(RealVector& x, const PackedSymMatrix& l, int a) {
    if (a <= 0) return;
    if (a == l.order) {
        PackedLowerSolve(x, l);
        return;
    }
    // Column j of the leading block: L(j .. a - 1, j), contiguous.
    for (int j = 0; j < a; ++j) {
        double value = x[j] / *l.At(j, j);
        x[j] = value;
        int below = a - j - 1;
        double factor = -value;
        if (below > 0) daxpy_(&below, &factor, l.At(j + 1, j), &kOne, &x[j + 1], &x.stride);
    }
}

void PackedLowerTransposeSolveLeading(RealVector& x, const PackedSymMatrix& l, int a) {
    if (a <= 0) return;
    if (a == l.order) {
        PackedLowerTransposeSolve(x, l);
        return;
    }
    // Row j of L' is column j of L, so a dot product down that column gathers the components
    // already solved, starting from the last. Continuing with x = (2, 3) gives x[1] = 1 and x[0] =
    // (2 - 1) / 2 = 0.5.
    for (int j = a - 1; j >= 0; --j) {
        int below = a - j - 1;
        double sum = below > 0 ? ddot_(&below, l.At(j + 1, j), &kOne, &x[j + 1], &x.stride) : 0.0;
        x[j] = (x[j] - sum) / *l.At(j, j);
    }
}

// Solves X L = M from the last column back, since column j of M involves the columns of X from j
// on. For L = [2 0; 1 3] and the row (7, 6), the second element becomes 2 and the first (7 - 1 *
// 2) / 2 = 2.5.
void PackedRightLowerSolve(RealMatrix& m, const PackedSymMatrix& l) {
    const int r = m.rows, c = l.order;
    if (r <= 0 || c <= 0) return;
    // Rows are independent of each other, so they can be solved in blocks of limited size. With
    // 100 columns and 1000 rows the blocks have 320, 320, 320 and 40 rows; for very large c the
    // quotient is 0 and one row is taken at a time.
    int blockRows = std::min(r, kRightSolveBlockElements / c);
    if (blockRows < 1) blockRows = 1;
    const bool useBlas = r + c >= kRightSolveBlasSize;
    const double minusOne = -1.0, one = 1.0;
    for (int first = 0; first < r; first += blockRows) {
        int rows = std::min(blockRows, r - first);
        for (int j = c - 1; j >= 0; --j) {
            double* column = &m(first, j);
            int after = c - j - 1;
            double pivot = *l.At(j, j);
            if (useBlas) {
                // Column j minus the solved columns after it times L(j+1.., j).
                if (after > 0)
                    dgemv_("N", &rows, &after, &minusOne, &m(first, j + 1), &m.ld, l.At(j + 1, j), &kOne, &one,
                           column, &kOne, 1);
                double scale = 1.0 / pivot;
                dscal_(&rows, &scale, column, &kOne);
            } else {
                for (int i = 0; i < rows; ++i) {
                    double sum = column[i];
                    for (int k = j + 1; k < c; ++k) sum -= *l.At(k, j) * m(first + i, k);
                    column[i] = sum / pivot;
                }
            }
        }
    }
}

int PackedCholeskyInverse(PackedSymMatrix& l) {
    int info = 0;
    RealMatrix full;
    // The inverse is computed on a full square copy when UnpackLower supplies one, and otherwise
    // by dpptri within the packed storage. The packed matrix is overwritten either way, so after a
    // non-zero info it should no longer be used as the factor.
    if (UnpackLower(full, l)) {
        info = FullCholeskyInverse(full);
        PackLower(l, full);
        return info;
    }
    if (l.order > 0) dpptri_("L", &l.order, l.data, &info, 1);
    return info;
}

void PackedCholeskySolve(RealVector& x, const PackedSymMatrix& l) {
    if (l.order <= 0) return;
    int info = 0, ldb = x.length > 0 ? x.length : 1;
    // dpptrs takes no stride, so x must be contiguous here, unlike in PackedLowerSolve. The
    // leading dimension must be at least the order, so x needs that many elements.
    dpptrs_("L", &l.order, &kOne, l.data, x.data, &ldb, &info, 1);
}

void PackedCholeskySolveMatrix(RealMatrix& b, const PackedSymMatrix& l) {
    if (l.order <= 0 || b.columns <= 0) return;
    int info = 0;
    dpptrs_("L", &l.order, &b.columns, l.data, b.data, &b.ld, &info, 1);
}

void PackedCholeskySolveLeading(RealVector& x, const PackedSymMatrix& l, int a) {
    // The full-order path needs a contiguous x, while the two leading solves honour its stride.
    if (a == l.order) {
        PackedCholeskySolve(x, l);
        return;
    }
    PackedLowerSolveLeading(x, l, a);
    PackedLowerTransposeSolveLeading(x, l, a);
}

namespace {

// dgetrs with the core's 0-based pivots raised for the call and lowered after.
void SolveWithLU(int rightHandSides, double* b, int ldb, const RealMatrix& lu, IntVector& pivots) {
    // Returns before the pivots are raised, so an empty system leaves them as they were.
    if (lu.rows <= 0 || rightHandSides <= 0) return;
    const int up = 1, down = -1;
    int info = 0;
    // LAPACK counts rows from 1, so {2, 1, 2} is passed as {3, 2, 3}. The vector is changed during
    // the call and must not be in use by another solve at the same time; dgetrs gets no stride for
    // it, so it must be contiguous.
    IntAddScalar(&pivots.length, &up, pivots.data, &pivots.stride);
    dgetrs_("N", &lu.rows, &rightHandSides, lu.data, &lu.ld, pivots.data, b, &ldb, &info, 1);
    IntAddScalar(&pivots.length, &down, pivots.data, &pivots.stride);
}

}  // namespace

void LUSolveVector(RealVector& x, const RealMatrix& lu, IntVector& pivots) {
    // The stride of x is not passed on, so its elements must be adjacent.
    SolveWithLU(1, x.data, x.length > 0 ? x.length : 1, lu, pivots);
}

void LUSolveMatrix(RealMatrix& b, const RealMatrix& lu, IntVector& pivots) {
    SolveWithLU(b.columns, b.data, b.ld, lu, pivots);
}
