// The Cholesky factorisation with the collinearity rule, leading-block
// inverses, products of packed factors, sweeps, determinants from factors,
// and the Gauss-Jordan exchange step.
#include <cmath>

#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/numeric_kernels.h"
#include "matrix/dense/packed_factorisations.h"

namespace {
// Works in place on a lower triangle packed by columns, where the part of column j from its
// diagonal down is contiguous, so the inner loops run over whole column tails. The Cholesky step
// leaves a factor that the leading-block inverse, the products and the determinant then take as
// input; the functions do not check that they were given a factor. Sweeps and exchange steps
// instead change a matrix one pivot at a time and overwrite its pivot row and column, so the order
// of reads and writes matters throughout.
const int kOne = 1;
}

// Columns are finished from left to right, each first collecting the updates of the factored
// columns before it. The meaning of the result depends on dropFailed. With A = [4 2; 2 1], column
// 0 becomes (2, 1) and the second pivot is 1 - 1 * 1 = 0: without dropFailed the result is 2, the
// 1-based column; with it the column is zeroed and the result is 1, the count.
int PackedCholeskyWithTolerance(PackedSymMatrix& a, int trailing, bool dropFailed, double tolerance) {
    const int n = a.order;
    const int factored = n - trailing;
    int dropped = 0;
    for (int j = 0; j < n; ++j) {
        double* column = a.At(j, j);
        // Saved before the updates, because the collinearity test compares the remaining pivot
        // with the diagonal as it was on entry.
        const double before = *column;
        int length = n - j;
        // Contributions of the factored columns; dropped ones are zero.
        int processed = j < factored ? j : factored;
        for (int k = 0; k < processed; ++k) {
            double ljk = *a.At(j, k);
            if (ljk == 0.0) continue;
            double factor = -ljk;
            daxpy_(&length, &factor, a.At(j, k), &kOne, column, &kOne);
        }
        if (j >= factored) continue;  // trailing: updated only
        double d = *column;
        // Written so that a NaN pivot fails too: both comparisons are false for NaN.
        if (d > 0.0 && d > tolerance * before) {
            double root = std::sqrt(d);
            column[0] = root;
            for (int i = 1; i < length; ++i) column[i] /= root;
            continue;
        }
        // An early return leaves the columns before j factored, column j updated but not divided
        // by its root, and the later ones as they were.
        if (!dropFailed) return j + 1;
        // Zeros make the dropped variable vanish from later updates, since ljk is then 0 for this
        // column.
        for (int i = 0; i < length; ++i) column[i] = 0.0;
        ++dropped;
    }
    return dropped;
}

void PackedSymMatrix::InvertLeading(int m) {
    if (m <= 0) {
        Fill(0.0);
        return;
    }
    // The position of a packed element depends on the order: (1, 1) is element 3 in order 3 but
    // element 2 in order 2. The leading block must therefore be repacked before it can be viewed
    // as a matrix of order m, and moved back afterwards.
    CompactLeading(m);
    PackedSymMatrix leading = WithOrder(m);
    PackedCholeskyInverse(leading);
    ExpandLeading(m);
    for (int j = 0; j < m; ++j)
        for (int i = m; i < order; ++i) *At(i, j) = 0.0;
    for (int j = m; j < order; ++j)
        for (int i = j; i < order; ++i) *At(i, j) = 0.0;
}

void PackedSymMatrix::InvertLeadingUnpivot(const IntVector& perm, int m) {
    InvertLeading(m);
    // Exchanges are undone last one first. With perm = {1, 2, 2} the pairs are taken as (2, 2),
    // (1, 2), (0, 1); another order would leave the variables permuted.
    for (int i = perm.length - 1; i >= 0; --i) SwapVariables(i, perm[i]);
}

void PackedSymMatrix::EquilibrationScales(double* minOut, double* maxOut, RealVector& d, const PackedSymMatrix& a) {
    double smallest = INFINITY, largest = 0.0;
    for (int i = 0; i < a.order; ++i) {
        double magnitude = std::fabs(*a.At(i, i));
        // A zero, infinite or NaN diagonal gets scale 1 so that scaling stays finite. Diagonals 4,
        // 0, 25 give scales 0.5, 1, 0.2 with minimum 0 and maximum 25.
        d[i] = magnitude > 0.0 && magnitude < INFINITY ? 1.0 / std::sqrt(magnitude) : 1.0;
        if (magnitude < smallest) smallest = magnitude;
        if (magnitude > largest) largest = magnitude;
    }
    *minOut = smallest;
    *maxOut = largest;
}

void PackedLowerScaleRows(PackedSymMatrix& l, const RealVector& v) {
    for (int j = 0; j < l.order; ++j) {
        double* column = l.At(j, j);
        for (int i = j; i < l.order; ++i) column[i - j] *= v[i];
    }
}

void PackedLowerTransposeTimesSelf(PackedSymMatrix& l) {
    // (L'L)(i, j) = sum over k >= i of L(k, i) L(k, j) for i >= j: column j
    // in ascending rows reads only what is still unchanged.
    const int n = l.order;
    // For L = [2 0; 1 3] this gives 2 * 2 + 1 * 1 = 5, then 3 * 1 = 3, then 9.
    for (int j = 0; j < n; ++j) {
        for (int i = j; i < n; ++i) {
            int length = n - i;
            *l.At(i, j) = ddot_(&length, l.At(i, i), &kOne, l.At(i, j), &kOne);
        }
    }
}

void PackedLowerTimesTranspose(PackedSymMatrix& l) {
    // (LL')(i, j) = sum over k <= j of L(i, k) L(j, k) for i >= j: from the
    // last column and the last row backwards nothing is read after it changed.
    const int n = l.order;
    for (int j = n - 1; j >= 0; --j) {
        // The diagonal element L(j, j) enters the sum of each row of column j, so the loop reaches
        // it last.
        for (int i = n - 1; i >= j; --i) {
            double sum = 0.0;
            for (int k = 0; k <= j; ++k) sum += *l.At(i, k) * *l.At(j, k);
            *l.At(i, j) = sum;
        }
    }
}

// With A = [4 2; 2 5] and k = 0, f is 4 and w becomes (-1, 2); the update leaves -0.25 at the
// pivot, 0.5 beside it and 5 - 4 / 4 = 4 in the other diagonal.
bool PackedSymSweep(PackedSymMatrix& a, int k, RealVector& w, bool reverse, RealVector* y, double* rss) {
    const int n = a.order;
    const double s = reverse ? -1.0 : 1.0;
    for (int j = 0; j < n; ++j) {
        double& element = a(k, j);
        w[j] = j == k ? element : s * element;
        element = 0.0;
    }
    const double f = w[k];
    if (f == 0.0) return false;
    // Row and column k are zero by now, so the value -1 lets the general update write -1/f at the
    // pivot and w[i]/f in the rest of column k without a special case.
    w[k] = -1.0;
    // A := A - w w'/f over the stored triangle.
    for (int j = 0; j < n; ++j) {
        double wj = w[j];
        if (wj == 0.0) continue;
        double* column = a.At(j, j);
        for (int i = j; i < n; ++i) column[i - j] -= w[i] * wj / f;
    }
    if (y) {
        double h = (*y)[k];
        (*y)[k] = 0.0;
        // The same -1 in w puts h/f into y[k], which was cleared just before. In a forward sweep
        // with f = 4, w = (-1, 2) and y = (8, 7), y becomes (2, 3) and rss falls by 16.
        double factor = -h / f;
        AxpyVector(*y, w, factor);
        if (rss) *rss -= h * h / f;
    }
    return true;
}

// On a zero pivot both output vectors are left untouched. For A = [4 2; 2 5] and k = 1, diag
// becomes (3.2, -0.2) and col becomes (3.2, 0.4).
bool PackedSymSweepPreview(RealVector& diag, RealVector& col, const PackedSymMatrix& a, int k) {
    const double b = a(k, k);
    if (b == 0.0) return false;
    const double ak0 = a(k, 0);
    for (int i = 0; i < a.order; ++i) {
        if (i == k) continue;
        double aki = a(k, i);
        diag[i] = a(i, i) - aki * aki / b;
        col[i] = a(i, 0) - ak0 * aki / b;
    }
    diag[k] = -1.0 / b;
    col[k] = ak0 / b;
    return true;
}

int PackedPseudoInverseFromEigen(PackedSymMatrix& a, const RealVector& lambda, const RealMatrix& v,
                                 double tolerance) {
    const int n = a.order;
    a.Fill(0.0);
    if (n <= 0 || lambda.length <= 0) return 0;
    // The cutoff is relative to lambda[0], so the largest eigenvalue must come first. With n = 2,
    // lambda = (4, 1e-12) and tolerance 1e-10 it is 8e-10, and one pair is used.
    const double cutoff = n * lambda[0] * tolerance;
    int used = 0;
    for (int i = 0; i < lambda.length; ++i) {
        double value = lambda[i];
        // The negated comparison also skips a NaN eigenvalue.
        if (value == 0.0 || !(std::fabs(value) >= cutoff)) continue;
        double weight = 1.0 / value;
        dspr_("L", &n, &weight, &v(0, i), &kOne, a.data, 1);
        ++used;
    }
    return used;
}

void PackedCholeskyDeterminant(double* mantissa, int* exponent, const PackedSymMatrix& l, int m) {
    int count = m < 0 ? l.order : m;
    // Packed diagonals lie ever closer together: in order 3 they are elements 0, 3 and 5, hence a
    // step that starts at the order and shrinks by 1.
    int step = l.order, change = -1;
    double p;
    int e;
    DiagonalProductScaled(&count, l.data, &step, &change, &p, &e);
    // The determinant of A is the square of the factor's diagonal product. A product of 1.5 x 2^3
    // = 12 squares to 2.25 x 2^6, rescaled to 1.125 x 2^7 = 144.
    e *= 2;
    p *= p;
    if (p > 2.0) {
        p /= 2.0;
        e += 1;
    }
    *mantissa = p;
    *exponent = e;
}

void PackedLDLDeterminant(double* mantissa, int* exponent, const PackedSymMatrix& d, const IntVector& pivots) {
    // 0.5 x 2^1 is 1, the empty product. Row and column exchanges come in pairs in this
    // factorisation, so the pivots do not change the sign.
    double p = 0.5;
    int e = 1;
    const int n = d.order;
    bool secondRow = false;  // inside a 2 x 2 block, on its second row
    for (int i = 0; i < n; ++i) {
        double factor;
        if (pivots[i] >= 1) {
            factor = *d.At(i, i);
        } else if (!secondRow) {
            // First row of a 2 x 2 block: with the second row's factor c the
            // product is the block's determinant D(i, i) D(i+1, i+1) - c^2.
            double c = std::fabs(*d.At(i + 1, i));
            // Dividing by c before multiplying keeps the intermediate value small. For the block
            // [1 2; 2 1] the factors are 0.5 * 1 - 2 = -1.5 and 2, whose product is -3.
            factor = *d.At(i, i) / c * *d.At(i + 1, i + 1) - c;
            secondRow = true;
        } else {
            factor = std::fabs(*d.At(i, i - 1));
            secondRow = false;
        }
        int part = 0;
        double fraction = std::frexp(factor, &part);
        p *= fraction;
        e += part;
        if (p == 0.0) {
            e = 0;
            break;
        }
        // Both p and the new fraction had magnitude at least 0.5 and below 1, so their product is
        // at least 0.25 and one doubling restores the range.
        if (std::fabs(p) < 0.5) {
            p *= 2.0;
            e -= 1;
        }
    }
    *mantissa = p;
    *exponent = e;
}

void LUDeterminant(double* mantissa, int* exponent, const RealMatrix& lu, const IntVector& pivots) {
    int n = lu.rows, step = lu.ld + 1, change = 0;
    double p;
    int e;
    DiagonalProductScaled(&n, lu.data, &step, &change, &p, &e);
    // Each pivot that differs from its own row is one row exchange and flips the sign: {2, 1, 2}
    // holds one exchange.
    for (int i = 0; i < pivots.length; ++i)
        if (pivots[i] != i) p = -p;
    *mantissa = p;
    *exponent = e;
}

void PackedIntMatrixAddPairs(int* m, int n, const IntVector& idx, int a) {
    // Ascending idx keeps the row index at or above the column index, as the packed position
    // requires. For {1, 3} the elements (1, 1), (3, 1) and (3, 3) change.
    for (int j = 0; j < idx.length; ++j)
        for (int k = j; k < idx.length; ++k) m[PackedSymMatrix::Index(n, idx[k], idx[j])] += a;
}

// A forward step on [2 4; 1 5] at (0, 0) gives [0.5 -2; 0.5 3]. The vectors u and v are updated
// first because they need the pivot row and column as they were on entry.
bool GaussJordanPivot(RealMatrix& a, int r, int c, bool reverse, RealVector* u, RealVector* v, double* p) {
    const double e = a(r, c);
    if (e == 0.0) return false;
    const double s = reverse ? -1.0 : 1.0;
    const int rows = a.rows, columns = a.columns;
    if (u) {
        double uc = (*u)[c];
        for (int i = 0; i < columns; ++i) (*u)[i] -= a(r, i) * uc / e;
        (*u)[c] = s * uc / e;
    }
    if (v) {
        double vr = (*v)[r];
        for (int i = 0; i < rows; ++i) (*v)[i] -= a(i, c) * vr / e;
        (*v)[r] = -s * vr / e;
        if (p && u) *p += vr / e * (*u)[c];
    }
    // The other columns first, from the old pivot column and row; the pivot
    // row's element of each is set last.
    const bool useBlas = rows >= kGaussJordanBlasRows;
    double* pivotColumn = &a(0, c);
    for (int j = 0; j < columns; ++j) {
        if (j == c) continue;
        double arj = a(r, j);
        if (arj != 0.0) {
            double factor = -arj / e;
            if (useBlas) {
                daxpy_(&a.rows, &factor, pivotColumn, &kOne, &a(0, j), &kOne);
            } else {
                double* column = &a(0, j);
                for (int i = 0; i < rows; ++i) column[i] += factor * pivotColumn[i];
            }
        }
        // The column update has just cancelled this element to about zero, so its new value is
        // computed from the saved arj.
        a(r, j) = -s * arj / e;
    }
    double scale = s / e;
    if (useBlas) {
        dscal_(&a.rows, &scale, pivotColumn, &kOne);
    } else {
        for (int i = 0; i < rows; ++i) pivotColumn[i] *= scale;
    }
    // Scaling also changed the pivot element itself, so it is set after the pivot column has been
    // scaled.
    a(r, c) = 1.0 / e;
    return true;
}
