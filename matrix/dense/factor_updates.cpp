// Cholesky up- and downdates, the rank-one update of a triangular factor,
// the range sweeps, variable moves and the small view constructors.
#include "matrix/dense/factor_updates.h"

#include <cmath>

#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/numeric_kernels.h"
#include "matrix/dense/packed_factorisations.h"
#include "matrix/dense/vector_operations.h"

namespace {

// drotg with r made non-negative.
void PositiveRotation(double a, double b, double* c, double* s, double* r) {
    // drotg overwrites its arguments, which are this function's own copies, so the caller's values
    // stay as they were. It gives c*a + s*b = r and c*b - s*a = 0.
    drotg_(&a, &b, c, s);
    *r = a;
    // Negating r, c and s together keeps both equations. For a = 3, b = -4 drotg gives r = -5, c =
    // -0.6, s = 0.8, which become 5, 0.6 and -0.8.
    if (*r < 0) {
        *r = -*r;
        *c = -*c;
        *s = -*s;
    }
}

// w := alpha x in a workspace of the temporary stack.
bool ScaledWorkspace(RealVector& w, const RealVector& x, double alpha) {
    // The copy has stride one and may be overwritten, so the updates can rotate it away while x
    // stays untouched.
    if (!w.Allocate(x.length, TempMatrixAllocator)) return false;
    int one = 1;
    VecScaledCopy(&x.length, &alpha, x.data, &x.stride, w.data, &one);
    return true;
}

}  // namespace

void PackedCholeskyUpdate(PackedSymMatrix& l, const RealVector& x, double alpha, RealVector* z, double* zeta) {
    const int n = l.order;
    RealVector w;
    // Leaves l, z and zeta all unchanged when the workspace cannot be had, since zeta is scaled
    // only after this.
    if (!ScaledWorkspace(w, x, alpha)) return;
    if (zeta) *zeta *= alpha;
    for (int i = 0; i < n; ++i) {
        // Nothing to fold into this column: the rotation would have s = 0.
        if (w[i] == 0) continue;
        double c, s, r;
        // Turns the pair (L(i, i), w[i]) into (r, 0). With 3 and 4 this gives c = 0.6, s = 0.8 and
        // a new diagonal of 5, as 9 + 16 = 25.
        PositiveRotation(*l.At(i, i), w[i], &c, &s, &r);
        *l.At(i, i) = r;
        double* column = l.At(i, i);
        for (int j = i + 1; j < n; ++j) {
            // The old element is kept because the new w[j] needs it after the column has been
            // overwritten.
            double lji = column[j - i];
            column[j - i] = c * lji + s * w[j];
            w[j] = c * w[j] - s * lji;
        }
        if (z && zeta) {
            double zi = (*z)[i];
            (*z)[i] = c * zi + s * *zeta;
            *zeta = c * *zeta - s * zi;
        }
    }
}

int PackedCholeskyDowndate(PackedSymMatrix& l, const RealVector& x, double alpha, RealVector* z, double* zeta) {
    const int n = l.order;
    RealVector w;
    if (!ScaledWorkspace(w, x, alpha)) return 0;
    if (zeta) *zeta *= alpha;
    int i = 0;
    // The strict comparison keeps L(i, i)^2 - w[i]^2 above zero, so equal magnitudes, or a NaN,
    // end the loop just as a larger w[i] does.
    for (; i < n && std::fabs(*l.At(i, i)) > std::fabs(w[i]); ++i) {
        double c, s;
        HyperbolicRotation(*l.At(i, i), w[i], &c, &s);
        double* column = l.At(i, i);
        // Starts at the diagonal itself, unlike the update. For L(i, i) = 5 and w[i] = 4, c = 5/3
        // and s = 4/3 give a diagonal of 25/3 - 16/3 = 3 and a w[i] of 0.
        for (int j = i; j < n; ++j) {
            double lji = column[j - i];
            column[j - i] = c * lji - s * w[j];
            w[j] = c * w[j] - s * lji;
        }
        if (z && zeta) {
            double zi = (*z)[i];
            (*z)[i] = c * zi - s * *zeta;
            *zeta = c * *zeta - s * zi;
        }
    }
    if (i == n) return 0;
    // Not positive definite from column i on: nothing of it can be kept.
    for (int j = i; j < n; ++j)
        for (int k = j; k < n; ++k) *l.At(k, j) = 0;
    if (z) {
        for (int j = i; j < n; ++j) (*z)[j] = 0;
        if (zeta) *zeta = 0;
    }
    // One is added so that a failure in the very first column differs from the 0 of success.
    return i + 1;
}

void TriangularRankOneUpdate(PackedSymMatrix& r, const RealVector& u, const RealVector& v, RealVector* z,
                             RealMatrix* q) {
    const int n = r.order;
    if (n <= 0) return;
    const int last = n - 1;
    // R(i, j), j >= i, is the stored element (j, i).
    auto R = [&r](int i, int j) -> double& { return *r.At(j, i); };
    // f is the last row of R held as a full row, because the rotations fill it left of the
    // diagonal, where the packed triangle has no room. R(last, last) is out of date until the end.
    RealVector f;
    if (!f.Allocate(n, TempMatrixAllocator)) return;
    f.Fill(0);
    f[last] = R(last, last);
    double rho = u[last];
    // Rotations [c -s; s c] on the row pairs (i, last) fold u into rho e_last.
    for (int i = n - 2; i >= 0; --i) {
        if (u[i] == 0) continue;
        double c, s, radius;
        PositiveRotation(rho, u[i], &c, &s, &radius);
        rho = radius;
        // Going upwards, f is still zero left of column i + 1 here, so starting at column i misses
        // nothing and row i stays within the triangle.
        for (int j = i; j < n; ++j) {
            double rij = R(i, j);
            R(i, j) = c * rij - s * f[j];
            f[j] = c * f[j] + s * rij;
        }
        // Each rotation of two rows of R is matched by the same rotation of two columns of q,
        // which leaves the product Q R unchanged.
        if (q) {
            RealVector qi = q->Column(i), ql = q->Column(last);
            for (int k = 0; k < q->rows; ++k) {
                double a = qi[k], b = ql[k];
                qi[k] = c * a - s * b;
                ql[k] = s * a + c * b;
            }
        }
        if (z) {
            double a = (*z)[i], b = (*z)[last];
            (*z)[i] = c * a - s * b;
            (*z)[last] = s * a + c * b;
        }
    }
    // The rank-one term now touches only the last row.
    int one = 1;
    // With u reduced to rho in its last place, u v' is just rho v' added to the last row.
    daxpy_(&n, &rho, v.data, &v.stride, f.data, &one);
    // Rotations [c s; -s c] on (j, last) bring the full last row back to the
    // triangle.
    for (int j = 0; j < last; ++j) {
        // f[j] is eliminated against R(j, j) from left to right. It is not read again afterwards,
        // so its old value is left in place.
        if (f[j] == 0) continue;
        double c, s, radius;
        PositiveRotation(R(j, j), f[j], &c, &s, &radius);
        R(j, j) = radius;
        for (int k = j + 1; k < n; ++k) {
            double rjk = R(j, k);
            R(j, k) = c * rjk + s * f[k];
            f[k] = c * f[k] - s * rjk;
        }
        if (q) {
            RealVector qj = q->Column(j), ql = q->Column(last);
            for (int k = 0; k < q->rows; ++k) {
                double a = qj[k], b = ql[k];
                qj[k] = c * a + s * b;
                ql[k] = c * b - s * a;
            }
        }
        if (z) {
            double a = (*z)[j], b = (*z)[last];
            (*z)[j] = c * a + s * b;
            (*z)[last] = c * b - s * a;
        }
    }
    R(last, last) = f[last];
    // Makes the last diagonal element non-negative. Row last of R has only this element, so
    // negating it with z[last] and the last column of q keeps Q R.
    if (f[last] < 0) {
        R(last, last) = -f[last];
        if (z) (*z)[last] = -(*z)[last];
        if (q) {
            double minusOne = -1;
            RealVector ql = q->Column(last);
            dscal_(&q->rows, &minusOne, ql.data, &ql.stride);
        }
    }
}

void PackedSymMatrix::MoveVariable(int from, int to) {
    if (from == to) return;
    IntVector perm;
    if (!perm.Allocate(order, TempMatrixAllocator)) return;
    for (int i = 0; i < order; ++i) perm[i] = i;
    // perm[i] is the old position of the variable that ends up at i. With order 4, moving 0 to 2
    // gives 1, 2, 0, 3; moving 2 to 0 gives 2, 0, 1, 3.
    if (from < to) {
        for (int i = from; i < to; ++i) perm[i] = i + 1;
    } else {
        for (int i = to + 1; i <= from; ++i) perm[i] = i - 1;
    }
    perm[to] = from;
    PermuteSymmetric(perm);
}

void PackedSymMatrix::EliminateTrailingBlock(int a, int k) {
    const int n = order;
    if (k <= 0 || a <= 0) return;
    // In lower packed storage by columns, the trailing k x k block is the last k(k + 1)/2 elements
    // and itself a packed matrix, so dspmv can take it directly.
    PackedSymMatrix b = TrailingBlock(n - k);
    RealVector w;
    if (!w.Allocate(k, TempMatrixAllocator)) return;
    int one = 1;
    const double minusOne = -1, zero = 0;
    auto trailing = [&](int j) { return At(n - k, j); };
    for (int d = 0; d < a; ++d) {
        // w = -B x, where x is the part of column d in the last k rows. With B = -1/4, x = 2 and a
        // diagonal element of 3, w is 0.5 and the element becomes 3 - 2 * 0.5 = 2.
        dspmv_("L", &k, &minusOne, b.data, trailing(d), &one, &zero, w.data, &one, 1);
        for (int j = d; j < a; ++j) *At(j, d) -= ddot_(&k, trailing(j), &one, w.data, &one);
        // Columns from a on are taken to hold their -B x already, so their product is with the old
        // x of column d, not with w.
        for (int j = a; j < n - k; ++j) *At(j, d) -= ddot_(&k, trailing(j), &one, trailing(d), &one);
        // Must come last: the products above need the old x, and later columns d use only the
        // blocks from d on, which are still unreplaced.
        dcopy_(&k, w.data, &one, trailing(d), &one);
    }
}

int PackedSymMatrix::SweepRange(const IndexRange& range, bool reverse, RealVector* y, double* rss) {
    RealVector w;
    if (!w.Allocate(order, TempMatrixAllocator)) return 0;
    const int step = range.step > 0 ? range.step : 1;
    // The range includes its last index. A failed sweep ends the loop with its 1-based index, and
    // the sweeps before it stay in effect.
    for (int index = range.first; index <= range.last; index += step)
        if (!PackedSymSweep(*this, index, w, reverse, y, rss)) return index + 1;
    return 0;
}

int PackedSymMatrix::SweepRangeWithTolerance(const IndexRange& range, bool keepGoing, double tolerance) {
    RealVector w, diagonal;
    if (!w.Allocate(order, TempMatrixAllocator)) return 0;
    if (!diagonal.Allocate(order, TempMatrixAllocator)) return 0;
    // Taken before any sweep, as sweeping changes the diagonal and each pivot is judged against
    // its original size.
    GetDiagonal(0, diagonal);
    int dropped = 0;
    const int step = range.step > 0 ? range.step : 1;
    for (int index = range.first; index <= range.last; index += step) {
        // With tolerance 1e-8 and an original diagonal of 100, a pivot must exceed 1e-6. The
        // strict test also rejects a zero pivot when the tolerance is 0.
        if (tolerance * std::fabs(diagonal[index]) < std::fabs(*At(index, index))) {
            PackedSymSweep(*this, index, w, false, nullptr, nullptr);
            continue;
        }
        // The result has two meanings: without keepGoing it is the 1-based index of the first
        // rejected pivot, or 0; with it, the number of variables dropped.
        if (!keepGoing) return index + 1;
        SetVariable(index, 0);
        ++dropped;
    }
    return dropped;
}

void RealMatrix::Transpose() {
    BitVector marks;
    if (rows != columns) {
        // One mark for every two elements, rounded up: 3 x 5 takes 8 bits. The product is formed
        // in 64 bits because rows * columns can exceed an int.
        uint32_t bits = static_cast<uint32_t>((static_cast<int64_t>(rows) * columns + 1) / 2);
        if (!marks.Allocate(bits, TempMatrixAllocator)) return;
    }
    TransposeInPlace(marks);
}

BitVector BitVector::Complement() const {
    BitVector out;
    if (!out.Allocate(bitCount)) return out;
    // Works on whole words, so any bits of the last word beyond bitCount are inverted as well.
    for (uint32_t k = 0; k < WordCount(); ++k) out.words[k] = ~words[k];
    return out;
}

BitVector BitVector::FromEqualElements(const RealVector& v, double value) {
    BitVector out;
    if (!out.Allocate(static_cast<uint32_t>(v.length))) return out;
    // Needed because the loop sets only the matching bits. The match is exact, so a NaN value
    // matches nothing and 0 matches -0.
    out.ClearAll();
    for (int k = 0; k < v.length; ++k)
        if (v[k] == value) out[static_cast<uint32_t>(k)] = true;
    return out;
}

RealVector OnesVector(int n) {
    RealVector v;
    if (v.Allocate(n)) v.Fill(1.0);
    return v;
}

PackedSymMatrix PackedIdentity(int n) {
    PackedSymMatrix a;
    if (!a.Allocate(n)) return a;
    // The fill must precede the diagonal, which it would otherwise erase.
    a.Fill(0);
    a.FillDiagonal(0, 1.0);
    return a;
}

PackedSymMatrix PackedDiagonalMatrix(const RealVector& v) {
    PackedSymMatrix a;
    if (!a.Allocate(v.length)) return a;
    a.Fill(0);
    a.SetDiagonal(0, v);
    return a;
}

RealVector SingleValueVector(double x) {
    RealVector v;
    if (v.Allocate(1)) v[0] = x;
    return v;
}
