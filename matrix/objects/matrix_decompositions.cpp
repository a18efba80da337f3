// Singular value decompositions through the dense core, and the symmetric
// eigenvalue problem by Householder tridiagonalisation and the QL algorithm
// with implicit shifts.
#include "matrix/objects/matrix_decompositions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/decompositions.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_views.h"

namespace {

// The matrix object's doubles as a column-major view.
RealMatrix RealVectorOver(Matrix& m) { return RealMatrixFromMatrixObject(m); }

}  // namespace

// Gives the square root of a² + b² by factoring out the larger magnitude, so that large inputs are
// not squared and do not overflow. For 3 and 4 the ratio is 0.75 and the result 4 * sqrt(1.5625) =
// 5.
double HypotScaled(double a, double b) {
    double x = std::fabs(a), y = std::fabs(b);
    if (x > y) {
        double t = y / x;
        return x * std::sqrt(1 + t * t);
    }
    // Reached with y = 0 only when both are zero; it avoids dividing zero by zero.
    if (y == 0) return 0;
    double t = x / y;
    return y * std::sqrt(1 + t * t);
}

// ---- singular values ----

void SingularValueDecompositionOf(Matrix& a, Vector& s, Matrix& v) {
    if (ErrorPending()) return;
    const int r = a.GetRowCount(), c = a.GetColumnCount();
    // The left vectors replace the input in its own storage, which takes r rows by c columns only
    // when r is at least c.
    if (r < c) {
        SetError(kErrorSizeMismatch);
        return;
    }
    if (c == 0) return;
    if (!s.Resize(1, c, 0, false) || !v.Resize(c, c, 0, false)) return;
    // These views lie over the objects' own doubles, so the decomposition overwrites a with the
    // left vectors and needs no copying back.
    RealMatrix u = RealVectorOver(a);
    RealMatrix vt = RealVectorOver(v);
    RealVector values = RealVectorOver(s.Data(), c);
    if (SingularValueDecomposition(u, values, vt, 0) > 0) {
        RaiseMatpackError(kMatpackSvdIterations);
        return;
    }
    // The dense routine delivers the right vectors as rows; after this they are the columns of v,
    // as PseudoInverse needs them.
    vt.Transpose();
    a.MarkModified();
    s.MarkModified();
    v.MarkModified();
}

void SingularValues(Matrix& a, Vector& s) {
    if (ErrorPending()) return;
    const int r = a.GetRowCount(), c = a.GetColumnCount();
    if (c == 0) return;
    if (!s.Resize(1, c, 0, false)) return;
    // The result has one value per column even for a wide matrix: 2 rows by 5 columns give two
    // computed values and three zeros.
    for (int i = 0; i < c; ++i) s.Data()[i] = 0;
    s.MarkModified();
    const int k = std::min(r, c), x = std::max(r, c);
    if (k == 0) return;
    // The LAPACK routine destroys its input, so it works on a copy and a keeps its elements.
    RealMatrix copy = RealMatrixCopyOf(RealVectorOver(a));
    RealVector work;
    // The smallest workspace dgesvd accepts: for 10 rows and 4 columns, max(3 * 4 + 10, 5 * 4) =
    // 22.
    int lwork = std::max(3 * k + x, 5 * k);
    if (ErrorPending() || !work.Allocate(lwork, TempMatrixAllocator)) return;
    int info = 0, one = 1;
    double none = 0;
    // The "N" options ask for no vectors, so dummies stand in for both vector matrices. The two
    // trailing ones are the lengths of the option strings.
    dgesvd_("N", "N", &r, &c, copy.data, &copy.ld, s.Data(), &none, &one, &none, &one, work.data, &lwork, &info, 1,
            1);
    if (info > 0) SetError(kErrorIterations);
}

int GetRank(Matrix& a, double tolerance) {
    if (ErrorPending()) return 0;
    const int c = a.GetColumnCount();
    if (c == 0 || a.GetRowCount() == 0) return 0;
    Vector s(c, 0, 1);
    SingularValues(a, s);
    if (ErrorPending()) return 0;
    const double* values = s.Data();
    // A negative tolerance asks for a relative one. The values come in descending order, so the
    // first is the largest: 5, 2 and 1e-13 give the limit 5e-12 and rank 2.
    if (tolerance < 0) tolerance = values[0] * 1e-12;
    int rank = 0;
    for (int i = 0; i < c; ++i)
        if (!IsNA(values[i]) && std::fabs(values[i]) > tolerance) ++rank;
    return rank;
}

void PseudoInverse(Matrix& a, Matrix& p, double tolerance, bool useDefault) {
    if (ErrorPending()) return;
    const int r = a.GetRowCount(), c = a.GetColumnCount();
    if (r < c) {
        SetError(kErrorSizeMismatch);
        return;
    }
    if (!useDefault && (IsNA(tolerance) || tolerance < 0)) {
        SetError(kErrorPositiveArgumentExpected);
        return;
    }
    if (c == 0) return;
    // The decomposition overwrites its argument, so it is given a copy; a is not read again after
    // this.
    Matrix w(static_cast<nvMatrix&>(a));
    Vector s(c, 0, 1);
    Matrix v(c, c);
    SingularValueDecompositionOf(w, s, v);
    if (ErrorPending()) return;
    const double* values = s.Data();
    // The default limit scales with size and largest value: 100 rows and a largest value of 10
    // give 100 * 10 * 2.22e-16 = 2.22e-13.
    if (useDefault) tolerance = std::max(r, c) * values[0] * 2.22e-16;
    // U D+: column i of U scaled by 1/s_i, or zero.
    RealMatrix u = RealVectorOver(w);
    for (int i = 0; i < c; ++i) {
        // A value at or below the limit counts as zero; its reciprocal would otherwise swamp the
        // result with rounding noise.
        double scale = values[i] > tolerance ? 1 / values[i] : 0;
        for (int t = 0; t < r; ++t) u(t, i) *= scale;
    }
    if (!p.Resize(r, c, 0, false)) return;  // c rows by r columns
    RealMatrix result = RealVectorOver(p);
    RealMatrix right = RealVectorOver(v);
    const double one = 1, zero = 0;
    // Multiplies V by the transpose of the scaled U, which gives the c by r inverse.
    dgemm_("N", "T", &c, &r, &c, &one, right.data, &right.ld, u.data, &u.ld, &zero, result.data, &result.ld, 1, 1);
    p.MarkModified();
}

// ---- the symmetric eigenvalue problem ----

void Tridiagonalize(TriangularMatrix& s, Vector* d, Vector* e, Matrix* q) {
    if (ErrorPending()) return;
    if (!d || !e) {
        SetErrorWithChars(kErrorInvalidMatrix, "", " - Householder; diagonal or offDiagonal null");
        return;
    }
    const int n = s.Order();
    if (n == 0) return;
    // The reduction runs inside q when vectors are wanted, otherwise in a temporary that each
    // later exit must delete.
    Matrix* work = q ? q : nullptr;
    Matrix* temporary = nullptr;
    if (work) {
        if (!work->Resize(n, n, 0, false)) return;
        s.ExpandToMatrix(work);
    } else {
        temporary = s.ExpandToMatrix(nullptr);
        work = temporary;
    }
    if (ErrorPending() || !d->Resize(1, n, 0, false) || !e->Resize(1, n, 0, false)) {
        delete temporary;
        return;
    }
    const bool vectors = q != nullptr;
    RealMatrix a = RealVectorOver(*work);
    double* dd = d->Data();
    double* ee = e->Data();
    // Works from the last row upwards. Each pass clears row i left of the subdiagonal with one
    // Householder reflection and updates the smaller block that remains.
    for (int i = n - 1; i >= 1; --i) {
        // A user break returns with d and e only partly filled and sets no error here.
        if (BreakRequested()) {
            delete temporary;
            return;
        }
        const int l = i - 1;
        double h = 0, scale = 0;
        if (l > 0) {
            // Dividing by the sum of magnitudes keeps the squares from overflowing or
            // underflowing. A sum of zero means nothing is left to clear, so the reflection is
            // skipped and h stays 0.
            for (int k = 0; k <= l; ++k) scale += std::fabs(a(i, k));
            if (scale == 0) {
                ee[i] = a(i, l);
            } else {
                for (int k = 0; k <= l; ++k) {
                    a(i, k) /= scale;
                    h += a(i, k) * a(i, k);
                }
                double f = a(i, l);
                // The sign is opposite to that of f, so f - g adds magnitudes and loses no digits.
                // For a row of 3 and 4, scale is 7, h is 25/49, g is -5/7 and the off-diagonal
                // becomes -5.
                double g = f >= 0 ? -std::sqrt(h) : std::sqrt(h);
                ee[i] = scale * g;
                h -= f * g;
                a(i, l) = f - g;
                f = 0;
                for (int j = 0; j <= l; ++j) {
                    // Keeps the reflection vector divided by h in column i, where the accumulation
                    // below picks it up.
                    if (vectors) a(j, i) = a(i, j) / h;
                    g = 0;
                    // Only the lower triangle is kept current, so the product takes row j up to
                    // the diagonal and column j below it.
                    for (int k = 0; k <= j; ++k) g += a(j, k) * a(i, k);
                    for (int k = j + 1; k <= l; ++k) g += a(k, j) * a(i, k);
                    ee[j] = g / h;
                    f += ee[j] * a(i, j);
                }
                const double hh = f / (h + h);
                for (int j = 0; j <= l; ++j) {
                    f = a(i, j);
                    // The entry is corrected before the inner loop uses it. That loop needs
                    // corrected entries up to j and no later ones, so both steps fit in one pass.
                    ee[j] = g = ee[j] - hh * f;
                    for (int k = 0; k <= j; ++k) a(j, k) -= f * ee[k] + g * a(i, k);
                }
            }
        } else {
            ee[i] = a(i, l);
        }
        // For now the diagonal array holds h; nonzero marks a row that had a reflection.
        dd[i] = h;
    }
    // Row 0 has no reflection. The off-diagonals occupy positions 1 to n - 1, so position 0 is
    // just a filler.
    dd[0] = 0;
    ee[0] = 0;
    for (int i = 0; i < n; ++i) {
        if (vectors) {
            const int l = i - 1;
            // Applies reflection i to the part of the orthogonal matrix already built in the
            // leading block, hence the ascending order.
            if (dd[i] != 0) {
                for (int j = 0; j <= l; ++j) {
                    double g = 0;
                    for (int k = 0; k <= l; ++k) g += a(i, k) * a(k, j);
                    for (int k = 0; k <= l; ++k) a(k, j) -= g * a(k, i);
                }
            }
            // The true diagonal is read here, before the next lines turn row and column i into
            // those of an identity matrix for the following passes.
            dd[i] = a(i, i);
            a(i, i) = 1;
            for (int j = 0; j <= l; ++j) a(j, i) = a(i, j) = 0;
        } else {
            dd[i] = a(i, i);
        }
    }
    d->MarkModified();
    e->MarkModified();
    if (q) q->MarkModified();
    delete temporary;
}

Vector* TridiagonalQL(Vector& dIn, Vector& eIn, Matrix* q) {
    if (ErrorPending()) return nullptr;
    const int n = dIn.GetLength();
    // The result has at least one element, so an empty input returns a vector of length one.
    auto* result = new Vector(n > 0 ? n : 1, 0, 1);
    if (ErrorPending()) {
        delete result;
        return nullptr;
    }
    if (n == 0) return result;
    double* d = result->Data();
    for (int i = 0; i < n; ++i) d[i] = dIn.Data()[i];
    std::vector<double> e(static_cast<size_t>(n), 0.0);
    // Moves the off-diagonals down one place, so that e[i] links i and i + 1; the last entry stays
    // 0.
    for (int i = 0; i + 1 < n; ++i) e[i] = eIn.Data()[i + 1];
    RealMatrix z;
    // On entry q must hold the matrix from Tridiagonalize; the rotations turn its columns into
    // eigenvectors of the original matrix.
    if (q) z = RealVectorOver(*q);
    for (int l = 0; l < n; ++l) {
        if (BreakRequested()) break;
        int iterations = 0;
        int m;
        do {
            for (m = l; m < n - 1; ++m) {
                const double dd = std::fabs(d[m]) + std::fabs(d[m + 1]);
                // An off-diagonal is negligible when adding it to its neighbours' magnitudes
                // changes nothing: 1 + 1e-17 equals 1 in a double. The matrix splits there.
                if (std::fabs(e[m]) + dd == dd) break;
            }
            // Nothing links d[l] to the rest any more, so it is a finished eigenvalue.
            if (m == l) break;
            if (iterations++ == kQLIterationLimit) {
                SetErrorWithChars(kErrorIterations, "", " - Maximum iterations of QL algorithm exceeded");
                return result;
            }
            // The division is valid because e[l] was just found not negligible. The shift comes
            // from the leading 2 by 2 block, and the matching sign in the next step avoids
            // cancellation.
            double g = (d[l + 1] - d[l]) / (2 * e[l]);
            double r = HypotScaled(g, 1);
            g = d[m] - d[l] + e[l] / (g + (g >= 0 ? std::fabs(r) : -std::fabs(r)));
            double s = 1, c = 1, p = 0;
            int i;
            bool early = false;
            // Carries the rotation from m - 1 up to l, restoring the tridiagonal form as it goes.
            for (i = m - 1; i >= l; --i) {
                double f = s * e[i];
                const double b = c * e[i];
                e[i + 1] = r = HypotScaled(f, g);
                // A zero length leaves no rotation to form; the pending shift is taken back and
                // the search for a split starts again.
                if (r == 0) {
                    d[i + 1] -= p;
                    e[m] = 0;
                    early = true;
                    break;
                }
                s = f / r;
                c = g / r;
                g = d[i + 1] - p;
                r = (d[i] - g) * s + 2 * c * b;
                d[i + 1] = g + (p = s * r);
                g = c * r - b;
                if (q) {
                    // The same rotation acts on columns i and i + 1 of q, which keeps each vector
                    // matched to its value.
                    for (int k = 0; k < n; ++k) {
                        f = z(k, i + 1);
                        z(k, i + 1) = s * z(k, i) + c * f;
                        z(k, i) = c * z(k, i) - s * f;
                    }
                }
            }
            // In a do loop this jumps to the closing test; m still differs from l, so another
            // round follows.
            if (early) continue;
            d[l] -= p;
            e[l] = g;
            e[m] = 0;
        } while (m != l);
    }
    result->MarkModified();
    if (q) q->MarkModified();
    return result;
}

namespace {

// Positions of the values in ascending order, equal values in their order.
std::vector<int> AscendingPositions(const double* values, int n) {
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        PumpMessages();
        int j = i;
        // An insertion sort on positions: values 3, 1, 2 give the order 1, 2, 0. The strict
        // comparison keeps ties in place.
        while (j > 0 && values[order[j - 1]] > values[i]) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = i;
    }
    return order;
}

// The eigenvalues of s in no order, with the eigenvectors into q when given.
Vector* Eigen(TriangularMatrix& s, Matrix* q) {
    const int n = s.Order();
    Vector d(n > 0 ? n : 1, 0, 1), e(n > 0 ? n : 1, 0, 1);
    if (ErrorPending()) return nullptr;
    Tridiagonalize(s, &d, &e, q);
    // If the reduction failed, this returns null at once because of the pending error, and the
    // check below covers both steps.
    Vector* values = TridiagonalQL(d, e, q);
    if (ErrorPending()) {
        delete values;
        return nullptr;
    }
    return values;
}

}  // namespace

Vector* EigenvaluesAscending(TriangularMatrix& s) {
    if (ErrorPending()) return nullptr;
    const int n = s.Order();
    Vector* values = Eigen(s, nullptr);
    if (!values) return nullptr;
    // The values are reordered from a copy, since writing them in place would overwrite some still
    // needed. The caller owns the returned vector.
    std::vector<double> unsorted(values->Data(), values->Data() + n);
    std::vector<int> order = AscendingPositions(unsorted.data(), n);
    for (int i = 0; i < n; ++i) values->Data()[i] = unsorted[order[i]];
    return values;
}

Matrix* EigenvectorsAscending(TriangularMatrix& s) {
    if (ErrorPending()) return nullptr;
    const int n = s.Order();
    auto* q = new Matrix(n > 0 ? n : 1, n > 0 ? n : 1);
    Vector* values = Eigen(s, q);
    if (!values) {
        delete q;
        return nullptr;
    }
    // The positions that sort the eigenvalues also place the columns: with the order 1, 2, 0, old
    // column 1 comes first.
    std::vector<int> order = AscendingPositions(values->Data(), n);
    delete values;
    std::vector<double> columns(q->Data(), q->Data() + static_cast<size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        std::copy(columns.begin() + static_cast<long>(order[j]) * n, columns.begin() + static_cast<long>(order[j] + 1) * n,
                  q->Data() + static_cast<long>(j) * n);
    q->MarkModified();
    return q;
}

// ---- norms ----

double GetNorm(Matrix& a, int type) {
    if (ErrorPending()) return NA;
    const int rows = a.GetRowCount(), columns = a.GetColumnCount();
    RealMatrix m = RealVectorOver(a);
    switch (type) {
        case 0: {
            double sum = 0;
            for (int j = 0; j < columns; ++j)
                for (int i = 0; i < rows; ++i) sum += m(i, j) * m(i, j);
            return std::sqrt(sum);
        }
        case 1:
        case -1: {
            // Type 1 takes the largest column sum of magnitudes and -1 the largest row sum. For
            // rows (1, -2) and (3, 4) these are 6 and 7.
            const int outer = type == 1 ? columns : rows, inner = type == 1 ? rows : columns;
            double best = 0;
            for (int o = 0; o < outer; ++o) {
                double sum = 0;
                for (int t = 0; t < inner; ++t) sum += std::fabs(type == 1 ? m(t, o) : m(o, t));
                // A sum that is NA is passed over, so the other columns or rows still decide the
                // result.
                if (!IsNA(sum) && sum > best) best = sum;
            }
            return best;
        }
        case 2: {
            // The 2-norm is the largest singular value, found as the root of the largest
            // eigenvalue of the cross product.
            TriangularMatrix* crossProduct = a.CrossProduct(nullptr);
            if (!crossProduct) return NA;
            Vector* values = EigenvaluesAscending(*crossProduct);
            delete crossProduct;
            if (!values) return NA;
            double largest = values->Data()[0];
            for (int i = 1; i < values->GetLength(); ++i) largest = std::max(largest, values->Data()[i]);
            delete values;
            return std::sqrt(largest);
        }
        default:
            SetErrorWithChars(kErrorIterations, "", " - Matrix norms only defined to L2");
            return 0;
    }
}

double GetVectorNorm(Vector& v, double p) {
    if (ErrorPending()) return NA;
    if (p < -1) {
        SetErrorWithChars(kErrorIterations, "", " - Invalid vector norm type");
        return 0;
    }
    const int n = v.GetLength();
    const double* x = v.Data();
    // Here -1 selects the largest magnitude and skips missing elements.
    if (p == -1) {
        double best = 0;
        for (int i = 0; i < n; ++i)
            if (!IsNA(x[i]) && std::fabs(x[i]) > best) best = std::fabs(x[i]);
        return best;
    }
    // Both 0 and 2 mean the Euclidean length.
    if (p == 0 || p == 2) {
        double sum = 0;
        for (int i = 0; i < n; ++i) sum += x[i] * x[i];
        return std::sqrt(sum);
    }
    // Whole powers up to 64 use repeated multiplication instead of pow. For p = 3, the elements 1
    // and 2 sum to 9, whose cube root is about 2.08.
    const bool whole = p == std::floor(p) && p <= 64;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        double a = std::fabs(x[i]);
        double power = 1;
        if (whole) {
            for (int k = 0; k < static_cast<int>(p); ++k) power *= a;
        } else {
            power = std::pow(a, p);
        }
        sum += power;
    }
    return std::pow(sum, 1 / p);
}

TriangularMatrix* ToCorrelation(TriangularMatrix& s) {
    if (ErrorPending()) return nullptr;
    const int n = s.Order();
    auto* r = new TriangularMatrix(n);
    if (ErrorPending()) {
        delete r;
        return nullptr;
    }
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) {
            // Divides by the root of the two variances' product: covariance 3 with variances 4 and
            // 9 gives 3 / 6 = 0.5. A zero variance gives NA, on the diagonal as well. The caller
            // owns the result.
            double product = *s.At(i, i) * *s.At(j, j);
            *r->At(i, j) = !IsNA(product) && product > 0 ? *s.At(i, j) / std::sqrt(product) : NA;
        }
    r->MarkModified();
    return r;
}
