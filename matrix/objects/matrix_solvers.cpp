// Pseudo-inverse, eigen decompositions into objects, least squares by the
// singular value decomposition, symmetric inverses and solutions held in
// full matrices, elimination with column pivoting and eigen root factors.
#include "matrix/objects/matrix_solvers.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/objects/object_linear_algebra.h"

namespace {

// Relative to the original diagonal, so the pivot test does not depend on the scale of the matrix.
constexpr double kCholeskyTolerance = 1e-11;

// The lower triangle of the square m as a packed symmetric matrix (no
// symmetry test). Not square: error 124 and an empty result.
PackedSymMatrix LowerTriangleOf(const MatrixElements& m) {
    PackedSymMatrix s;
    if (m.rows != m.columns) {
        SetError(kErrorTriangular);
        return s;
    }
    if (!s.Allocate(m.rows)) return PackedSymMatrix();
    for (int j = 0; j < m.rows; ++j)
        for (int i = j; i < m.rows; ++i) *s.At(i, j) = m.At(i, j);
    return s;
}

// In place lower Cholesky factor with a relative pivot test: a pivot that is
// NA, not positive, or at most tolerance x its original diagonal element
// gives error 15 and false.
bool CholeskyInPlace(PackedSymMatrix& a, double tolerance) {
    const int n = a.order;
    std::vector<double> reference(static_cast<size_t>(n));
    // Taken before elimination, because the updates below overwrite the later diagonal elements
    // that the test compares with. With diagonal 1 and 1 + 1e-12 and off-diagonal 1, the second
    // pivot falls to about 1e-12, under 1e-11 times its reference, and is refused.
    for (int k = 0; k < n; ++k) reference[k] = *a.At(k, k);
    for (int k = 0; k < n; ++k) {
        const double pivot = *a.At(k, k);
        if (IsMissing(pivot) || pivot <= 0.0 || pivot <= tolerance * reference[k]) {
            SetError(kErrorNearSingular);
            return false;
        }
        const double root = std::sqrt(pivot);
        *a.At(k, k) = root;
        for (int i = k + 1; i < n; ++i) *a.At(i, k) /= root;
        // Subtracts column k's share from the columns still to come, so each pivot is final when
        // its turn arrives. A refusal at a later k leaves the array partly factored.
        for (int j = k + 1; j < n; ++j)
            for (int i = j; i < n; ++i) *a.At(i, j) -= *a.At(i, k) * *a.At(j, k);
    }
    return true;
}

void WriteBothTriangles(const MatrixElements& m, const PackedSymMatrix& s) {
    for (int j = 0; j < s.order; ++j)
        for (int i = j; i < s.order; ++i) {
            const double value = *s.At(i, j);
            m.data[m.StoredIndex(i, j)] = value;
            m.data[m.StoredIndex(j, i)] = value;
        }
}

}  // namespace

void MatrixSolvers::PseudoInverse(const MatrixElements& m, PackedSymMatrix& target, double tolerance, int naFlag) {
    if (ErrorPending()) return;
    const int n = m.rows;
    if (!target.ResizeDiscard(n)) return;
    // NA goes in first, so that a return for missing input or a failed decomposition leaves a
    // target of NAs. Zeros replace them only once the eigenvalues are known.
    target.Fill(NA);
    PackedSymMatrix source = ViewAsPackedSym(m);
    if (naFlag && source.HasNA()) return;
    std::vector<double> lambda;
    RealMatrix vectors;
    if (!SymmetricEigenDecreasing(source, lambda, &vectors)) return;
    target.Fill(0.0);
    if (n == 0) return;
    // With n = 2, eigenvalues 4 and 1e-12 and tolerance 1e-10 the cutoff is 8e-10, so only the
    // first contributes, with weight 0.25.
    const double cutoff = n * lambda[0] * tolerance;
    for (int k = 0; k < n; ++k) {
        // Written as a negated comparison so that a NaN eigenvalue is skipped too.
        if (!(std::fabs(lambda[k]) >= cutoff) || lambda[k] == 0.0) continue;
        const double weight = 1.0 / lambda[k];
        for (int j = 0; j < n; ++j)
            for (int i = j; i < n; ++i) *target.At(i, j) += weight * vectors(i, k) * vectors(j, k);
    }
}

void MatrixSolvers::EigenInto(const MatrixElements& m, const MatrixElements& values, const MatrixElements& vectors) {
    if (ErrorPending()) return;
    PackedSymMatrix s = LowerTriangleOf(m);
    if (ErrorPending()) return;
    const int n = s.order;
    std::vector<double> lambda;
    RealMatrix q;
    if (!SymmetricEigenDecreasing(s, lambda, &q)) return;
    // Ascending order: the decreasing results reversed.
    std::reverse(lambda.begin(), lambda.end());
    // Must go with the reversal of lambda, or the columns would no longer belong to their
    // eigenvalues.
    q.ReverseColumns();
    // The count alone is not enough: a symmetric object of order 2 stores three elements and would
    // pass for n = 3. At order 1 the two layouts agree.
    if (values.StoredCount() != n || (values.IsSymmetric() && n > 1)) {
        SetError(kErrorResizeNotAllowed);
        return;
    }
    for (int k = 0; k < n; ++k) values.data[k] = lambda[k];
    if (vectors.rows != n || vectors.columns != n || vectors.IsSymmetric()) {
        SetError(kErrorResizeNotAllowed);
        return;
    }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) vectors.data[vectors.StoredIndex(i, j)] = q(i, j);
}

void MatrixSolvers::LeastSquaresSVD(const MatrixElements& a, const double* b, int bLength, double* x, int xLength) {
    if (ErrorPending()) return;
    int r = a.rows, c = a.columns;
    if (r < 1 || c < 1 || bLength != r || xLength != c) {
        SetError(kErrorSizeMismatch);
        return;
    }
    // The right-hand side and the solution share one buffer, so it needs the longer of the two
    // lengths. For 5 rows and 3 columns, ldb is 5 and lwork is 9 + max(6, 5) = 15.
    int ldb = std::max(r, c), one = 1, rank = 0, info = 0;
    const int smaller = std::min(r, c);
    int lwork = 3 * smaller + std::max(2 * smaller, ldb);
    std::vector<double> work(static_cast<size_t>(ldb)), singular(static_cast<size_t>(c)),
        scratch(static_cast<size_t>(lwork));
    std::copy(b, b + r, work.begin());
    // A negative rcond makes LAPACK use machine precision to decide the rank.
    const double rcond = -1.0;
    // dgelss overwrites the matrix it is given, so the elements of a are lost; b survives because
    // work holds a copy.
    dgelss_(&r, &c, &one, a.data, &r, work.data(), &ldb, singular.data(), &rcond, &rank, scratch.data(), &lwork,
            &info);
    std::copy(work.begin(), work.begin() + c, x);
    if (info > 0) SetError(kErrorIterations);
}

void MatrixSolvers::InvertSymmetricMatrixObject(const MatrixElements& m) {
    if (ErrorPending()) return;
    PackedSymMatrix s = LowerTriangleOf(m);
    if (ErrorPending()) return;
    const int n = s.order;
    if (n == 0) return;
    // The factorisation works on a clone, since a refused pivot leaves it half done and the
    // general inverse below still needs s intact.
    PackedSymMatrix factor = s.Clone();
    if (ErrorPending()) return;
    if (CholeskyInPlace(factor, kCholeskyTolerance)) {
        int order = n, info = 0;
        dpptri_("L", &order, factor.data, &info, 1);
        WriteBothTriangles(m, factor);
        return;
    }
    // Only a refused pivot leads to the general inverse; any other error stays set and m is left
    // unchanged.
    if (ErrorCode() != kErrorNearSingular) return;
    // Not positive definite to the pivot test: the general inverse.
    ClearError();
    RealMatrix full;
    if (!full.Allocate(n, n)) return;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) full(i, j) = s(i, j);
    if (!InvertGeneralInPlace(full)) return;
    // Only the lower triangle of the general inverse is kept, so rounding differences between the
    // two halves cannot make the result unsymmetric.
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) *s.At(i, j) = full(i, j);
    WriteBothTriangles(m, s);
}

void MatrixSolvers::CholeskySolve(const MatrixElements& m, const double* rhs, double* solution) {
    if (ErrorPending()) return;
    PackedSymMatrix s = LowerTriangleOf(m);
    if (ErrorPending()) return;
    // There is no fallback here: a refused pivot leaves error 15 set and solution unwritten.
    if (!CholeskyInPlace(s, kCholeskyTolerance)) return;
    int n = s.order, one = 1, info = 0;
    std::copy(rhs, rhs + n, solution);
    if (n > 0) dpptrs_("L", &n, &one, s.data, solution, &n, &info, 1);
}

// Gauss-Jordan elimination in place: on success the first r columns of a are the identity, b is
// transformed alike, and perm[j] is the original column now at position j. It needs at least as
// many columns as rows. For the row (1, 4) with b = 8, the columns swap, perm becomes (1, 0), the
// row (1, 0.25) and b 2.
int MatrixSolvers::SolveByColumnPivoting(const MatrixElements& a, double* b, int* perm) {
    if (ErrorPending()) return 0;
    const int r = a.rows, c = a.columns;
    auto at = [&](int i, int j) -> double& { return a.data[static_cast<int64_t>(j) * r + i]; };
    for (int j = 0; j < c; ++j) perm[j] = j;
    for (int i = 0; i < r; ++i) {
        int best = i;
        for (int j = i + 1; j < c; ++j)
            if (std::fabs(at(i, j)) > std::fabs(at(i, best))) best = j;
        // The row has no pivot left, so the rows are dependent. The 0 comes back without an error
        // set, and a, b and perm keep the changes made so far.
        if (at(i, best) == 0.0) return 0;
        if (best != i) {
            std::swap(perm[i], perm[best]);
            for (int row = 0; row < r; ++row) std::swap(at(row, i), at(row, best));
        }
        const double pivot = at(i, i);
        for (int j = i; j < c; ++j) at(i, j) /= pivot;
        b[i] /= pivot;
        for (int l = i + 1; l < r; ++l) {
            // Saved first, because the loop's first step clears this very element.
            const double g = at(l, i);
            for (int j = i; j < c; ++j) at(l, j) -= g * at(i, j);
            b[l] -= g * b[i];
        }
    }
    // Clears above the pivots from the last row up. Row k is already zero left of column k, so the
    // inner loop can start there.
    for (int k = r - 1; k >= 0; --k)
        for (int j = 0; j < k; ++j) {
            const double g = at(j, k);
            for (int col = k; col < c; ++col) at(j, col) -= g * at(k, col);
            b[j] -= g * b[k];
        }
    return 1;
}

// Column i of the target is eigenvector i times the root of its eigenvalue, or the reciprocal root
// with inverse. The result is the number of columns set, -1 if an error was already pending, or
// the error code when a step fails.
int MatrixSolvers::EigenRootFactor(const MatrixElements& m, RealMatrix& target, int inverse, double tolerance) {
    if (ErrorPending()) return -1;
    const int n = m.rows;
    std::vector<double> lambda;
    RealMatrix vectors;
    if (!SymmetricEigenDecreasing(ViewAsPackedSym(m), lambda, &vectors)) return ErrorCode();
    if (!target.Allocate(n, n)) return ErrorCode();
    target.Fill(0.0);
    int set = 0;
    for (int i = n - 1; i >= 0; --i) {
        // Skipped columns stay zero in their place and are not closed up. Eigenvalues 4, 1 and 0
        // with tolerance 1e-10 give a cutoff of 1.2e-9, scales 2 and 1 (0.5 and 1 with inverse)
        // and a result of 2.
        if (!(lambda[i] >= n * lambda[0] * tolerance)) continue;
        const double scale = inverse ? 1.0 / std::sqrt(lambda[i]) : std::sqrt(lambda[i]);
        for (int row = 0; row < n; ++row) target(row, i) = vectors(row, i) * scale;
        ++set;
    }
    return set;
}
