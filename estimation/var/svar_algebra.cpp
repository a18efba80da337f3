// Small dense helpers of the structural VAR code.
#include "estimation/var/svar_algebra.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/numbers/na.h"

// Supplies the products, the general inverse with determinant and the Cholesky inverse from which
// a structural likelihood and its covariances can be built. SvarDeterminant is a thin layer over
// SvarInvert that turns its failures into 0 or NA. SvarProduct adds into its result and so relies
// on Reset leaving zeros.
VarMatrix SvarProduct(const VarMatrix& a, const VarMatrix& b) {
    VarMatrix c;
    c.Reset(a.rows, b.columns);
    for (int i = 0; i < a.rows; ++i)
        for (int p = 0; p < a.columns; ++p) {
            const double x = a(i, p);
            if (x == 0) continue;
            for (int j = 0; j < b.columns; ++j) c(i, j) += x * b(p, j);
        }
    return c;
}

VarMatrix SvarTranspose(const VarMatrix& a) {
    VarMatrix t;
    t.Reset(a.columns, a.rows);
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < a.columns; ++j) t(j, i) = a(i, j);
    return t;
}

// Gauss-Jordan elimination: every row operation on the copy lu is repeated on an identity matrix,
// so that when lu has become the identity, result holds the inverse.
bool SvarInvert(const VarMatrix& a, VarMatrix* inverse, double* determinant) {
    const int n = a.rows;
    VarMatrix lu = a;
    VarMatrix result;
    result.Reset(n, n);
    for (int i = 0; i < n; ++i) result(i, i) = 1;
    double largest = 0;
    for (double x : a.values) {
        if (!std::isfinite(x)) {
            if (determinant) *determinant = NA;
            if (inverse) inverse->Clear();
            return false;
        }
        largest = std::fmax(largest, std::fabs(x));
    }
    double det = 1;
    bool singular = n == 0 || largest == 0;
    for (int c = 0; c < n && !singular; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(lu(r, c)) > std::fabs(lu(pivot, c))) pivot = r;
        // The limit scales with the largest element, so multiplying a by a constant does not
        // change the verdict. The negated comparison also rejects a NaN pivot.
        if (!(std::fabs(lu(pivot, c)) > 1e-14 * largest)) {
            singular = true;
            if (lu(pivot, c) == 0) det = 0;
            break;
        }
        if (pivot != c) {
            for (int j = 0; j < n; ++j) {
                std::swap(lu(c, j), lu(pivot, j));
                std::swap(result(c, j), result(pivot, j));
            }
            // Each row swap flips the determinant's sign. For [0 2; 1 0] the swap gives -1, and
            // the pivots 1 and 2 then make it -2.
            det = -det;
        }
        const double d = lu(c, c);
        det *= d;
        for (int j = 0; j < n; ++j) {
            lu(c, j) /= d;
            result(c, j) /= d;
        }
        for (int r = 0; r < n; ++r) {
            if (r == c) continue;
            const double f = lu(r, c);
            if (f == 0) continue;
            for (int j = 0; j < n; ++j) {
                lu(r, j) -= f * lu(c, j);
                result(r, j) -= f * result(c, j);
            }
        }
    }
    if (singular) {
        if (determinant) *determinant = det == 0 ? 0 : det;
        if (inverse) inverse->Clear();
        return false;
    }
    if (determinant) *determinant = det;
    if (inverse) *inverse = std::move(result);
    return true;
}

double SvarDeterminant(const VarMatrix& a) {
    double det = 0;
    if (SvarInvert(a, nullptr, &det)) return det;
    // A pivot that is tiny but not zero also counts as singular and gives 0.
    return IsNA(det) ? NA : 0.0;
}

bool SvarInvertSymmetric(const VarMatrix& a, VarMatrix* inverse) {
    const int n = a.rows;
    VarMatrix l;
    l.Reset(n, n);
    for (int j = 0; j < n; ++j) {
        double d = a(j, j);
        for (int p = 0; p < j; ++p) d -= l(j, p) * l(j, p);
        // A row that depends on earlier ones leaves d near 0: for [4 2; 2 1] the second pivot is 1
        // - 1 * 1 = 0. On this return *inverse is untouched, whereas SvarInvert clears it.
        if (!std::isfinite(d) || !(d > 1e-11 * std::fabs(a(j, j)))) return false;
        l(j, j) = std::sqrt(d);
        for (int i = j + 1; i < n; ++i) {
            double s = a(i, j);
            for (int p = 0; p < j; ++p) s -= l(i, p) * l(j, p);
            l(i, j) = s / l(j, j);
        }
    }
    // L^-1 by forward substitution, then (L^-1)' L^-1.
    VarMatrix li;
    li.Reset(n, n);
    for (int j = 0; j < n; ++j) {
        li(j, j) = 1 / l(j, j);
        for (int i = j + 1; i < n; ++i) {
            double s = 0;
            for (int p = j; p < i; ++p) s += l(i, p) * li(p, j);
            li(i, j) = -s / l(i, i);
        }
    }
    inverse->Reset(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            double s = 0;
            // The sum starts at i because li is lower triangular and j <= i, so earlier terms are
            // zero.
            for (int p = i; p < n; ++p) s += li(p, i) * li(p, j);
            (*inverse)(i, j) = (*inverse)(j, i) = s;
        }
    return true;
}
