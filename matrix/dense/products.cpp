// Products, congruences, right solves and scalings of the dense core.
#include "matrix/dense/products.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/numeric_kernels.h"
#include "matrix/dense/packed_factorisations.h"
#include "matrix/dense/vector_operations.h"

namespace {

constexpr int kOne = 1;
constexpr double kOneD = 1.0;
constexpr double kZeroD = 0.0;

// Asks for at least one element, so an empty problem does not look like a failed allocation.
// Callers return without a report when this fails.
bool Workspace(RealVector& w, int64_t n) { return w.Allocate(std::max<int64_t>(n, 1), TempMatrixAllocator); }

// y := A x by walking the packed columns of A (order n, x and y of unit
// stride, y not aliasing x).
void PackedTimesVector(const PackedSymMatrix& a, const double* x, double* y) {
    const int n = a.order;
    for (int i = 0; i < n; ++i) y[i] = 0;
    for (int j = 0; j < n; ++j) {
        const double* column = a.At(j, j);
        // Each stored element below the diagonal serves twice: as (i, j) it adds to y[i], and as
        // (j, i) it adds to sum.
        double sum = column[0] * x[j];
        const double xj = x[j];
        for (int i = j + 1; i < n; ++i) {
            sum += column[i - j] * x[i];
            y[i] += column[i - j] * xj;
        }
        // Earlier columns have already added their share to y[j], hence the addition. For A = [2
        // 1; 1 3] and x = (1, 2), column 0 gives y = (4, 1) and column 1 adds 6, giving (4, 7).
        y[j] += sum;
    }
}

// C(i, j) := alpha value + beta C(i, j), the old C read only for beta != 0.
inline void Accumulate(double* target, double value, double alpha, double beta) {
    *target = beta != 0 ? alpha * value + beta * *target : alpha * value;
}

// Scales the packed C by beta, or clears it for beta = 0.
void ScaleOrClear(PackedSymMatrix& c, double beta) {
    // Clearing is a separate case because multiplying by 0 would keep any NaN or infinity of the
    // old C as NaN.
    if (beta != 0) c.Scale(beta);
    else c.Fill(0);
}

}  // namespace

// ---- general matrices multiplied in place ----

void RealMatrix::MultiplyRight(const RealMatrix& b, double alpha) {
    RealMatrix& x = *this;
    const int m = x.rows, n = x.columns;
    RealVector w;
    if (!Workspace(w, 2 * static_cast<int64_t>(n))) return;
    // The first half holds the old row and the second half the new one. Each new element needs the
    // whole old row, so the row cannot be overwritten while it is being computed.
    double* copy = w.data;
    double* product = w.data + n;
    for (int i = 0; i < m; ++i) {
        dcopy_(&n, &x(i, 0), &x.ld, copy, &kOne);
        if (m >= kMultiplyBlasRows) {
            // Row i of X B is B' times that row taken as a column, hence the transposed call. B
            // must not share storage with X, whose rows change as the loop goes on.
            dgemv_("T", &n, &n, &alpha, b.data, &b.ld, copy, &kOne, &kZeroD, product, &kOne, 1);
        } else {
            for (int j = 0; j < n; ++j) {
                double sum = 0;
                for (int t = 0; t < n; ++t) sum += copy[t] * b(t, j);
                product[j] = alpha * sum;
            }
        }
        dcopy_(&n, product, &kOne, &x(i, 0), &x.ld);
    }
}

namespace {

void MultiplyLeftBy(RealMatrix& x, const RealMatrix& b, double alpha, bool transposed) {
    const int m = x.rows, n = x.columns;
    RealVector w;
    if (!Workspace(w, m)) return;
    for (int j = 0; j < n; ++j) {
        double* column = &x(0, j);
        // The product needs the old column in full while the new one is written over it, and dgemv
        // does not allow its input and output vectors to overlap.
        dcopy_(&m, column, &kOne, w.data, &kOne);
        if (m >= kMultiplyBlasRows) {
            dgemv_(transposed ? "T" : "N", &m, &m, &alpha, b.data, &b.ld, w.data, &kOne, &kZeroD, column, &kOne, 1);
        } else {
            for (int i = 0; i < m; ++i) {
                double sum = 0;
                for (int t = 0; t < m; ++t) sum += (transposed ? b(t, i) : b(i, t)) * w[t];
                column[i] = alpha * sum;
            }
        }
    }
}

}  // namespace

void RealMatrix::MultiplyLeft(const RealMatrix& b, double alpha) { MultiplyLeftBy(*this, b, alpha, false); }
void RealMatrix::MultiplyLeftTransposed(const RealMatrix& b, double alpha) {
    MultiplyLeftBy(*this, b, alpha, true);
}

void MultiplyRowsBySymmetric(RealMatrix& x, const PackedSymMatrix& a, double alpha) {
    const int n = a.order;
    RealVector w;
    if (!Workspace(w, n)) return;
    for (int i = 0; i < x.rows; ++i) {
        dcopy_(&n, &x(i, 0), &x.ld, w.data, &kOne);
        // As A is symmetric, the row x_i A equals A x_i' transposed, so the symmetric product
        // serves for rows too; stride ld walks along the row.
        dspmv_("L", &n, &alpha, a.data, w.data, &kOne, &kZeroD, &x(i, 0), &x.ld, 1);
    }
}

void MultiplyColumnsBySymmetric(RealMatrix& x, const PackedSymMatrix& a, double alpha) {
    const int m = a.order;
    RealVector w;
    if (!Workspace(w, m)) return;
    for (int j = 0; j < x.columns; ++j) {
        dcopy_(&m, &x(0, j), &kOne, w.data, &kOne);
        dspmv_("L", &m, &alpha, a.data, w.data, &kOne, &kZeroD, &x(0, j), &kOne, 1);
    }
}

void PackedSymProduct(RealMatrix& c, const PackedSymMatrix& b, const PackedSymMatrix& a, double alpha, double beta) {
    const int n = a.order;
    RealVector column;
    if (!Workspace(column, n)) return;
    // Workspace allocates one element even for n = 0, so the length is set to n itself.
    column.length = n;
    for (int i = 0; i < n; ++i) {
        a.GetVariable(i, column, 0);
        // Column i of C is alpha B times column i of A. The product of two symmetric matrices is
        // in general not symmetric, so C is a full matrix and all n columns are computed in full.
        dspmv_("L", &n, &alpha, b.data, column.data, &kOne, &beta, &c(0, i), &kOne, 1);
    }
}

// ---- congruences ----

void PackedCongruence(PackedSymMatrix& c, const PackedSymMatrix& a, const RealMatrix& b, double alpha, double beta) {
    const int n = b.rows, cols = b.columns;
    RealVector s;
    if (!Workspace(s, n)) return;
    for (int j = 0; j < cols; ++j) {
        const double* bj = &b(0, j);
        if (n >= kCongruenceBlasOrder) {
            // With s = A b_j, element (i, j) of B'AB is the dot product of b_i and s, so one
            // symmetric product serves the whole column j.
            dspmv_("L", &n, &kOneD, a.data, bj, &kOne, &kZeroD, s.data, &kOne, 1);
            int count = cols - j;
            // Columns j onwards of B give count dot products, written straight into packed column
            // j from its diagonal down. With 3 columns and j = 1, count is 2 and (1, 1) and (2, 1)
            // are filled.
            dgemv_("T", &n, &count, &alpha, bj, &b.ld, s.data, &kOne, &beta, c.At(j, j), &kOne, 1);
        } else {
            PackedTimesVector(a, bj, s.data);
            for (int i = j; i < cols; ++i) {
                // For B without rows the sum stays 0 and C still becomes beta C.
                double dot = 0;
                for (int t = 0; t < n; ++t) dot += b(t, i) * s[t];
                Accumulate(c.At(i, j), dot, alpha, beta);
            }
        }
    }
}

void PackedCongruenceRows(PackedSymMatrix& c, const PackedSymMatrix& a, const RealMatrix& b, double alpha,
                          double beta) {
    const int r = b.rows, n = b.columns;
    RealVector w;
    if (!Workspace(w, 2 * static_cast<int64_t>(n))) return;
    double* d = w.data;
    double* row = w.data + n;
    for (int o = 0; o < r; ++o) {
        // The elements of a row lie ld apart, while PackedTimesVector needs unit stride.
        dcopy_(&n, &b(o, 0), &b.ld, row, &kOne);
        if (n >= kCongruenceRowsBlasOrder) {
            dspmv_("L", &n, &kOneD, a.data, row, &kOne, &kZeroD, d, &kOne, 1);
            int count = r - o;
            // Rows o onwards of B times d = A b_o' give column o of the result from the diagonal
            // down.
            dgemv_("N", &count, &n, &alpha, &b(o, 0), &b.ld, d, &kOne, &beta, c.At(o, o), &kOne, 1);
        } else {
            PackedTimesVector(a, row, d);
            for (int i = o; i < r; ++i) {
                double dot = 0;
                for (int t = 0; t < n; ++t) dot += b(i, t) * d[t];
                Accumulate(c.At(i, o), dot, alpha, beta);
            }
        }
    }
}

void PackedSymTripleProduct(PackedSymMatrix& c, const PackedSymMatrix& a, const PackedSymMatrix& b, double alpha,
                            double beta) {
    const int n = a.order;
    RealVector w;
    if (!Workspace(w, 2 * static_cast<int64_t>(n))) return;
    double* d = w.data;
    double* bj = w.data + n;
    const bool blas = n >= kCongruenceBlasOrder;
    for (int j = 0; j < n; ++j) {
        // Read through operator(), which also supplies the elements above the diagonal. C needs
        // storage of its own, because later columns read A and B again after column j of C is
        // written.
        for (int i = 0; i < n; ++i) bj[i] = b(i, j);
        if (blas) dspmv_("L", &n, &kOneD, a.data, bj, &kOne, &kZeroD, d, &kOne, 1);
        else PackedTimesVector(a, bj, d);
        // C(j.., j) := alpha [B(j.., j..) d(j..) + sum_{l<j} d_l B(j.., l)] + beta C(j.., j).
        const int count = n - j;
        double* target = c.At(j, j);
        if (blas) {
            // The last columns of a packed lower triangle are themselves a packed lower triangle
            // of order n - j, so BLAS can use them in place.
            PackedSymMatrix trailing = b.TrailingBlock(j);
            // This call comes first because it applies beta; the daxpy calls after it just add.
            // Columns l < j are stored in full from row j down, so each is a contiguous run of
            // count elements.
            dspmv_("L", &count, &alpha, trailing.data, d + j, &kOne, &beta, target, &kOne, 1);
            for (int l = 0; l < j; ++l) {
                double f = alpha * d[l];
                daxpy_(&count, &f, b.At(j, l), &kOne, target, &kOne);
            }
        } else {
            for (int i = j; i < n; ++i) {
                double sum = 0;
                for (int t = j; t < n; ++t) sum += b(i, t) * d[t];
                for (int l = 0; l < j; ++l) sum += d[l] * *b.At(i, l);
                Accumulate(target + (i - j), sum, alpha, beta);
            }
        }
    }
}

void PackedWeightedCrossProduct(PackedSymMatrix& c, const RealMatrix& xt, const RealVector& w, double alpha,
                                double beta) {
    const int k = xt.rows, observations = xt.columns;
    // For few observations and few variables, C is scaled once and each observation then adds its
    // rank-one term w_t x_t x_t' to the lower triangle.
    if (observations <= k && k <= kWeightedCrossLoopVariables) {
        ScaleOrClear(c, beta);
        for (int t = 0; t < observations; ++t) {
            const double f = alpha * w[t];
            for (int j = 0; j < k; ++j) {
                const double fj = f * xt(j, t);
                for (int i = j; i < k; ++i) *c.At(i, j) += fj * xt(i, t);
            }
        }
        return;
    }
    // Larger k gives shorter blocks, but not below 8 unless there are fewer observations. For k =
    // 99 the quotient is 320, so 1000 observations are taken as 320, 320, 320 and 40.
    const int blockSize = std::min(std::max(8, 32000 / (k + 1)), std::max(observations, 1));
    RealVector work;
    if (!Workspace(work, blockSize)) return;
    // The block loop would not run at all, so beta has to be applied here.
    if (observations == 0) {
        ScaleOrClear(c, beta);
        return;
    }
    for (int start = 0; start < observations; start += blockSize) {
        int length = std::min(blockSize, observations - start);
        // The old C is scaled with the first block alone; later blocks add to what the earlier
        // ones left.
        const double betaHere = start == 0 ? beta : 1.0;
        for (int u = 0; u < k; ++u) {
            // Work receives w_t times variable u for the block's observations, and the product
            // below sums it against variables u onwards. The stride of w is passed on, so w may be
            // a row or diagonal view.
            VecMul3(&length, w.data + static_cast<ptrdiff_t>(start) * w.stride, &w.stride, &xt(u, start), &xt.ld,
                    work.data, &kOne);
            int count = k - u;
            dgemv_("N", &count, &length, &alpha, &xt(u, start), &xt.ld, work.data, &kOne, &betaHere, c.At(u, u),
                   &kOne, 1);
        }
    }
}

void PackedDiagonalCongruence(PackedSymMatrix& c, const PackedSymMatrix& a, const RealVector& v, double alpha,
                              double beta) {
    const int n = a.order;
    // A diag(v) A is the sum over i of v_i a_i a_i', with a_i column i of A. Scaling first lets
    // each rank-one update simply add; v_i may be negative.
    ScaleOrClear(c, beta);
    RealVector column;
    if (!Workspace(column, n)) return;
    column.length = n;
    for (int i = 0; i < n; ++i) {
        a.GetVariable(i, column, 0);
        double f = alpha * v[i];
        dspr_("L", &n, &f, column.data, &kOne, c.data, 1);
    }
}

void PackedKroneckerCongruence(PackedSymMatrix& c, const PackedSymMatrix& a, const PackedSymMatrix& b,
                               const RealMatrix& x, double alpha, double beta) {
    const int na = a.order, nb = b.order, k = x.columns;
    int ab = na * nb;
    RealMatrix r;
    if (!r.Allocate(na, nb, TempMatrixAllocator)) return;
    for (int i = 0; i < k; ++i) {
        // Column i of X is read as an na x nb matrix R stored by columns, for which (B (x) A)
        // vec(R) = vec(A R B). With na = 2 and nb = 3, six elements become a 2 x 3 matrix, and the
        // product of order 6 is not formed.
        dcopy_(&ab, &x(0, i), &kOne, r.data, &kOne);
        MultiplyColumnsBySymmetric(r, a, 1.0);
        MultiplyRowsBySymmetric(r, b, 1.0);
        int count = k - i;
        // The product has overwritten r, still one contiguous run of ab elements, and is used here
        // as a plain vector against columns i onwards of X.
        dgemv_("T", &ab, &count, &alpha, &x(0, i), &x.ld, r.data, &kOne, &beta, c.At(i, i), &kOne, 1);
    }
}

// ---- right solves with a factor ----

void RealMatrix::SolveRightCholeskyTransposed(const PackedSymMatrix& l) {
    RealMatrix& x = *this;
    const int m = x.rows, n = x.columns;
    // This also keeps the division by n below from meeting zero.
    if (m == 0 || n == 0) return;
    // The rows of X are independent of each other in a solve from the right, so they can be
    // handled in groups. For n = 100 a group has 320 rows; at least one row is taken however large
    // n is.
    const int blockRows = std::max(1, std::min(m, 32000 / n));
    RealVector w;
    if (!Workspace(w, n)) return;
    for (int first = 0; first < m; first += blockRows) {
        int rows = std::min(blockRows, m - first);
        if (m + n >= kRightSolveBlasSum) {
            double f = 1 / *l.At(0, 0);
            for (int t = 0; t < rows; ++t) x(first + t, 0) *= f;
            for (int j = 1; j < n; ++j) {
                // Row j of L is gathered into w because its packed elements are not evenly spaced,
                // which dgemv would require.
                for (int t = 0; t < j; ++t) w[t] = *l.At(j, t);
                f = 1 / *l.At(j, j);
                double minusF = -f;
                // Solves Y L' = X for column j: y_j = (x_j - sum_{t<j} y_t L(j, t)) / L(j, j).
                // Passing -f and f as the two factors does the subtraction and division in one
                // call. Columns must ascend, since the finished ones are the input.
                dgemv_("N", &rows, &j, &minusF, &x(first, 0), &x.ld, w.data, &kOne, &f, &x(first, j), &kOne, 1);
            }
        } else {
            // Here a finished column is at once subtracted from the later ones. For a row (4, 5)
            // with L = [2 0; 1 1], column 0 becomes 2 and column 1 becomes 5 - 1 * 2 = 3.
            for (int j = 0; j < n; ++j) {
                double f = 1 / *l.At(j, j);
                for (int t = 0; t < rows; ++t) x(first + t, j) *= f;
                for (int later = j + 1; later < n; ++later) {
                    double ljk = *l.At(later, j);
                    if (ljk == 0) continue;
                    for (int t = 0; t < rows; ++t) x(first + t, later) -= ljk * x(first + t, j);
                }
            }
        }
    }
}

void RealMatrix::SolveRightSymmetric(const PackedSymMatrix& l) {
    // With A = L L', X A^-1 is X L'^-1 L^-1, so the solve with L' has to come first.
    SolveRightCholeskyTransposed(l);
    PackedRightLowerSolve(*this, l);
}

void PackedInverseCongruence(PackedSymMatrix& c, const PackedSymMatrix& l, const RealMatrix& r, double alpha,
                             double beta) {
    const int n = l.order, cols = r.columns;
    RealVector w;
    if (!Workspace(w, n)) return;
    for (int i = 0; i < cols; ++i) {
        // The solve overwrites its right-hand side, while column i of R is needed unchanged for
        // the products below.
        dcopy_(&n, &r(0, i), &kOne, w.data, &kOne);
        int info = 0;
        dpptrs_("L", &n, &kOne, l.data, w.data, &n, &info, 1);
        int count = cols - i;
        dgemv_("T", &n, &count, &alpha, &r(0, i), &r.ld, w.data, &kOne, &beta, c.At(i, i), &kOne, 1);
    }
}

void PackedSymMatrix::TransformByInverseFactorT(const PackedSymMatrix& l) {
    PackedSymMatrix& a = *this;
    const int n = a.order;
    RealVector y;
    if (!Workspace(y, n)) return;
    y.length = n;
    // Rows: A := L'^-1 A, keeping what the symmetric result needs.
    for (int i = 0; i < n; ++i) {
        a.GetVariable(i, y, 0);
        dtpsv_("L", "T", "N", &n, l.data, y.data, &kOne, 1, 1, 1);
        // Stores the elements (t, i), t <= i, of L'^-1 A in row i. Rows must ascend:
        // GetVariable(i) reads row i and, further down column i, rows below it that still hold the
        // old A.
        for (int t = 0; t <= i; ++t) *a.At(i, t) = y[t];
    }
    // Columns: A := A L^-1 over the lower parts.
    for (int j = 0; j < n; ++j) {
        int count = n - j;
        // Row j of the result solves a system with L' by back substitution, where elements j
        // onwards depend just on each other. The trailing block of L is therefore enough, and
        // packed column j is the right-hand side in place.
        PackedSymMatrix trailing = l.TrailingBlock(j);
        dtpsv_("L", "T", "N", &count, trailing.data, a.At(j, j), &kOne, 1, 1, 1);
    }
}

void PackedSymMatrix::TransformByInverseFactor(const PackedSymMatrix& l) {
    PackedSymMatrix& a = *this;
    const int n = a.order;
    RealVector y;
    if (!Workspace(y, n)) return;
    y.length = n;
    // Columns must descend: GetVariable(j) reads columns 0 to j, and those after j already hold
    // elements of L^-1 A.
    for (int j = n - 1; j >= 0; --j) {
        a.GetVariable(j, y, 0);
        dtpsv_("L", "N", "N", &n, l.data, y.data, &kOne, 1, 1, 1);
        for (int t = j; t < n; ++t) *a.At(t, j) = y[t];
    }
    for (int row = 0; row < n; ++row) {
        // The row is not contiguous in packed storage, so it is solved in y. Forward substitution
        // for elements 0 to row needs just the leading row + 1 rows of L.
        for (int t = 0; t <= row; ++t) y[t] = *a.At(row, t);
        PackedLowerSolveLeading(y, l, row + 1);
        for (int t = 0; t <= row; ++t) *a.At(row, t) = y[t];
    }
}

void PackedSandwichByFactor(PackedSymMatrix& a, const PackedSymMatrix& l) {
    // B^-1 A B^-1 equals L'^-1 (L^-1 A L'^-1) L^-1, so the inner transform must run first.
    a.TransformByInverseFactor(l);
    a.TransformByInverseFactorT(l);
}

// ---- scalings ----

void PackedSymScaleByPower(PackedSymMatrix& a, const RealVector& x, double p) {
    const int n = a.order;
    RealVector v;
    if (!Workspace(v, n)) return;
    // The factors are formed once per variable, before A changes. For x = (4, 9) and p = -0.5 they
    // are 1/2 and 1/3, and element (1, 0) is multiplied by 1/6.
    for (int i = 0; i < n; ++i) v[i] = ScaledPower(x[i], p, 1);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) *a.At(i, j) *= v[i] * v[j];
}

void PackedCovarianceToCorrelation(PackedSymMatrix& a, bool keepUnscaled) {
    const int n = a.order;
    RealVector c;
    if (!Workspace(c, n)) return;
    for (int i = 0; i < n; ++i) {
        double d = *a.At(i, i);
        // A factor of 1 leaves the row and column alone. Without keepUnscaled a zero variance
        // gives an infinite factor and NaN gives NaN, which spread to the correlations. The
        // absolute value lets a negative variance scale too.
        c[i] = keepUnscaled && (d == 0 || IsMissing(d)) ? 1 : 1 / std::sqrt(std::fabs(d));
    }
    for (int i = 0; i < n; ++i) {
        double& d = *a.At(i, i);
        if (keepUnscaled) {
            // The factor doubles as the mark of a variable to leave alone. It is also 1 for a
            // variance of 1 or -1, where d already has its final value.
            if (c[i] != 1) d = d >= 0 ? 1 : -1;
        } else {
            d = (d == 0 || IsNA(d)) ? NA : (d >= 0 ? 1 : -1);
        }
    }
    // The diagonal was set directly above, free of rounding, so just the elements below it are
    // scaled. Variances 4 and 9 with covariance 3 give 3 * 1/2 * 1/3 = 0.5.
    for (int j = 0; j < n; ++j)
        for (int i = j + 1; i < n; ++i) *a.At(i, j) *= c[i] * c[j];
}
