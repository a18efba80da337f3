// Partitioned covariance (PACE) estimation: uniquenesses by successive
// Gauss-Jordan exchanges on the largest remaining covariances, and the
// loadings from one decomposition of S^-1/2 (S - Psi) S^-1/2.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/decompositions.h"
#include "matrix/dense/packed_factorisations.h"
#include "stats/factor/factor_estimator.h"
#include "stats/factor/factor_routines.h"

namespace {

// Called on a block of the work matrix, it exchanges only the part of the columns inside that
// block; SwapRows does the same for rows.
void SwapColumns(RealMatrix& w, int a, int b) {
    if (a == b) return;
    for (int i = 0; i < w.rows; ++i) std::swap(w(i, a), w(i, b));
}
void SwapRows(RealMatrix& w, int a, int b) {
    if (a == b) return;
    for (int j = 0; j < w.columns; ++j) std::swap(w(a, j), w(b, j));
}

}  // namespace

// Each pass reduces a fresh copy of S by m exchanges, which use up 2m variables, and reads
// uniquenesses from the diagonal left over. The first pass serves all variables not used up; each
// variable still without a value then gets a pass of its own as target. With p = 5 and m = 2, the
// first pass yields one uniqueness and four more passes follow.
bool PaceUniquenesses(RealVector& psi, const PackedSymMatrix& s, int m) {
    if (ErrorPending()) return false;
    const int p = s.order;
    // Without factors the whole variance is unique.
    if (m == 0) {
        for (int i = 0; i < p; ++i) psi[i] = *s.At(i, i);
        return true;
    }
    // The pivoting needs two rows and columns left in every candidate block.
    if (p < 2 * m + 1) {
        SetErrorWithChars(kErrorTooManyFactors, "", "for the PACE method");
        return false;
    }
    // Missing marks a variable that has no estimate yet; the choice of the next target depends on
    // it.
    psi.Fill(NA);
    RealMatrix w;
    if (!w.Allocate(p, p)) return false;
    std::vector<int> x(static_cast<size_t>(p));
    int target = -1;
    for (;;) {
        for (int j = 0; j < p; ++j)
            for (int i = 0; i < p; ++i) w(i, j) = s(i, j);
        // x[k] is the variable now at position k, and has to follow every exchange of rows and
        // columns.
        for (int k = 0; k < p; ++k) x[static_cast<size_t>(k)] = k;
        int excluded = 0;
        // The target goes to the last position, which the pivot search leaves out, so it cannot be
        // used up and its diagonal element is there to read at the end.
        if (target >= 0) {
            SwapColumns(w, p - 1, target);
            SwapRows(w, p - 1, target);
            std::swap(x[static_cast<size_t>(p - 1)], x[static_cast<size_t>(target)]);
            excluded = 1;
        }
        for (int f = 0; f < m; ++f) {
            const int i0 = 2 * f;
            RealMatrix d = w.SubMatrix(IndexRange(i0, p - 1), IndexRange(i0, p - 1));
            // At the last factor with p = 5, m = 2 and a target, this is 5 - 2 - 1 = 2, just
            // enough for one pair off the diagonal.
            const int size = p - i0 - excluded;
            int a = -1, b = -1;
            double largest = -1;
            for (int c = 0; c < size; ++c)
                for (int r = 0; r < size; ++r) {
                    if (r == c) continue;
                    const double value = std::fabs(d(r, c));
                    if (value > largest) {
                        largest = value;
                        a = r;
                        b = c;
                    }
                }
            // When only zero covariances are left there is no pivot; the result is false, with no
            // error set here.
            if (a < 0 || d(a, b) == 0) return false;
            if (!GaussJordanPivot(d, a, b, false, nullptr, nullptr, nullptr)) return false;
            // Brings the pivot pair to the first two positions of the block, so the next factor
            // starts two positions further on.
            SwapColumns(d, 0, a);
            SwapRows(d, 0, a);
            std::swap(x[static_cast<size_t>(i0)], x[static_cast<size_t>(i0 + a)]);
            // If b was at position 0, the exchange just made has moved it to a: with a = 3 and b =
            // 0, the partner is now at 3.
            if (b == 0) b = a;
            SwapColumns(d, 1, b);
            SwapRows(d, 1, b);
            std::swap(x[static_cast<size_t>(i0 + 1)], x[static_cast<size_t>(i0 + b)]);
        }
        for (int k = 2 * m; k < p; ++k) {
            const int variable = x[static_cast<size_t>(k)];
            // The first pass fills whatever it can. A later pass writes only its target, so
            // estimates already found are not replaced.
            if (target < 0) {
                if (IsMissing(psi[variable])) psi[variable] = w(k, k);
            } else if (variable == target) {
                psi[variable] = w(k, k);
            }
        }
        int next = p;
        for (int v = target + 1; v < p; ++v)
            if (IsMissing(psi[v])) {
                next = v;
                break;
            }
        if (next >= p) break;
        target = next;
    }
    // Negative estimates become zero only after all passes are done.
    for (int i = 0; i < p; ++i)
        if (psi[i] < 0) psi[i] = 0;
    return true;
}

namespace {

// V := eigenvectors of S^-1/2 (S - Psi) S^-1/2 by decreasing eigenvalue;
// its first m columns become S^1/2 v_j delta_j^1/2.
bool PaceLoadings(const RealVector& psi, RealMatrix& v, const PackedSymMatrix& s, int m) {
    const int p = s.order;
    // A separate copy, because the same storage is filled again below with the second matrix to
    // decompose.
    PackedSymMatrix work = s.Clone();
    RealVector lambda;
    RealMatrix u;
    if (ErrorPending() || !lambda.Allocate(p) || !u.Allocate(p, p)) return false;
    if (SymEigen(lambda, u, work, 1) != 0) {
        SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
        return false;
    }
    // Builds U diag(lambda^exponent) U', stored by columns. The exponent of -0.5 needs positive
    // eigenvalues, thus a positive definite S.
    auto power = [&](double exponent) {
        std::vector<double> out(static_cast<size_t>(p) * p, 0.0);
        for (int k = 0; k < p; ++k) {
            const double f = std::pow(lambda[k], exponent);
            for (int j = 0; j < p; ++j)
                for (int i = 0; i < p; ++i) out[static_cast<size_t>(j) * p + i] += u(i, k) * f * u(j, k);
        }
        return out;
    };
    const std::vector<double> inverseRoot = power(-0.5), root = power(0.5);
    // I - S^-1/2 Psi S^-1/2.
    for (int j = 0; j < p; ++j)
        for (int i = j; i < p; ++i) {
            double sum = 0;
            for (int k = 0; k < p; ++k)
                sum += inverseRoot[static_cast<size_t>(k) * p + i] * psi[k] * inverseRoot[static_cast<size_t>(k) * p + j];
            *work.At(i, j) = (i == j ? 1.0 : 0.0) - sum;
        }
    RealVector delta;
    if (!delta.Allocate(p)) return false;
    if (SymEigen(delta, v, work, 1) != 0) {
        SetErrorWithChars(kErrorIterations, "", " (Eigenvalue Decomposition)");
        return false;
    }
    // Every element of the product needs the whole eigenvector, so the column is collected here
    // first; writing straight into v would spoil the later sums.
    std::vector<double> column(static_cast<size_t>(p));
    for (int j = 0; j < m; ++j) {
        for (int i = 0; i < p; ++i) {
            double sum = 0;
            for (int k = 0; k < p; ++k) sum += root[static_cast<size_t>(k) * p + i] * v(k, j);
            column[static_cast<size_t>(i)] = sum;
        }
        const double scale = std::sqrt(std::max(delta[j], 0.0));
        for (int i = 0; i < p; ++i) v(i, j) = column[static_cast<size_t>(i)] * scale;
    }
    for (int j = 0; j < p; ++j) {
        RealVector c = v.Column(j);
        if (c.Sum() < 0) c.Scale(-1);
    }
    return true;
}

}  // namespace

// The uniquenesses come first, since the loadings are computed from them. Both steps must succeed
// before the row adjustments are written.
bool EstimatePace(RealVector& psi, RealMatrix& v, const PackedSymMatrix& s, int m, bool rescale,
                  RealVector* rowAdjustment) {
    if (ErrorPending()) return false;
    const int p = s.order;
    const bool ok = PaceUniquenesses(psi, s, m);
    if (!ok || ErrorPending()) return false;
    if (!PaceLoadings(psi, v, s, m)) return false;
    if (rowAdjustment) rowAdjustment->Fill(1);
    RealMatrix l = v.ColumnSlice(IndexRange(0, m - 1));
    if (rescale) {
        for (int i = 0; i < p; ++i) {
            double sum = psi[i];
            for (int j = 0; j < m; ++j) sum += l(i, j) * l(i, j);
            // Ratio of fitted to observed variance. Dividing the loadings by its root and the
            // uniqueness by the ratio itself makes the fitted variance equal the observed one.
            const double a = sum / *s.At(i, i);
            for (int j = 0; j < m; ++j) l(i, j) /= std::sqrt(a);
            psi[i] /= a;
            if (rowAdjustment) (*rowAdjustment)[i] = a;
        }
        // Unequal row factors can change the sign of a column sum, so the signs set in
        // PaceLoadings are checked again.
        for (int j = 0; j < m; ++j) {
            RealVector c = l.Column(j);
            if (c.Sum() < 0) c.Scale(-1);
        }
    }
    OrderFactors(l);
    return ok;
}
