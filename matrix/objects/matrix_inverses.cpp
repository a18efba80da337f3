// Cholesky factorisations on the packed triangle of symmetric matrix
// objects, inverses from the factor, least squares from moment matrices and
// the LU inverse, solve and determinant of square matrix objects.
#include "matrix/objects/matrix_inverses.h"

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/factorisations.h"
#include "matrix/dense/packed_factorisations.h"
#include "matrix/objects/matrix_decompositions.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_views.h"

namespace {

// The right-looking Cholesky of the packed block: for each column the pivot
// is tested against tolerance x its diagonal before any update. Without
// dropped a failing column ends the loop (its index returned); with it the
// column is marked, left as it is and takes no part in later updates.
// Returns -1 when the loop ran to the end.
int FactorBlock(PackedSymMatrix a, double tolerance, std::vector<char>* dropped) {
    // Packed columns start at their diagonal, so a.At(k, k) points at n - k consecutive doubles
    // and column[i] is element (k + i, k). The factor overwrites the block as it goes.
    const int n = a.order;
    RealVector reference;
    // A failed allocation also gives -1, so the callers look at ErrorPending() before they take -1
    // as a finished factorisation.
    if (!reference.Allocate(n, TempMatrixAllocator)) return -1;
    // The diagonal is saved first because the trailing updates overwrite it, while the pivot test
    // needs the values from before any update.
    a.GetDiagonal(0, reference);
    for (int k = 0; k < n; ++k) {
        double* column = a.At(k, k);
        double p = column[0];
        // For the block with rows (4, 2) and (2, 1), column 0 gives L = (2, 1), the second pivot
        // becomes 1 - 1 * 1 = 0 and the column fails. The separate test p <= 0 is needed because a
        // zero or negative reference would make the relative limit zero or negative.
        if (IsNA(p) || p <= 0 || p <= tolerance * reference[k]) {
            if (!dropped) return k;
            (*dropped)[k] = 1;
            continue;
        }
        double root = std::sqrt(p);
        column[0] = root;
        const double scale = 1 / root;
        const int below = n - k - 1;
        int i = 1;
        // Entries 1 .. below are scaled four at a time and the tail one by one. With n = 7 and k =
        // 0, below is 6: the first loop takes 1 to 4, the second 5 and 6.
        for (; i + 4 <= below + 1; i += 4) {
            column[i] *= scale;
            column[i + 1] *= scale;
            column[i + 2] *= scale;
            column[i + 3] *= scale;
        }
        for (; i <= below; ++i) column[i] *= scale;
        // Trailing triangle: (i, j) -= L(i, k) L(j, k) for i >= j > k.
        for (int j = k + 1; j < n; ++j) {
            const double ljk = column[j - k];
            // A zero multiplier would subtract zeros from the whole column, so the column is
            // skipped.
            if (ljk == 0) continue;
            double* target = a.At(j, j);
            // Both pointers start at row j and run to the last row. With n = 5, k = 1 and j = 3,
            // source is column + 2 and count is 2, for rows 3 and 4.
            const double* source = column + (j - k);
            const int count = n - j;
            int t = 0;
            for (; t + 4 <= count; t += 4) {
                target[t] -= source[t] * ljk;
                target[t + 1] -= source[t + 1] * ljk;
                target[t + 2] -= source[t + 2] * ljk;
                target[t + 3] -= source[t + 3] * ljk;
            }
            for (; t < count; ++t) target[t] -= source[t] * ljk;
        }
    }
    return -1;
}

// The packed triangle of the object as a view over its own doubles.
PackedSymMatrix PackedOf(TriangularMatrix& s) { return PackedSymFromTriangularMatrix(s); }

// Keeps the listed rows and columns of s, in their order.
void CompactTo(TriangularMatrix& s, const std::vector<int>& keep) {
    // The kept elements go through a separate block, because the place of an element in packed
    // storage depends on the order. Keeping positions 0 and 2 of order 3 moves the packed elements
    // 0, 2 and 5 to 0, 1 and 2. The list must ascend, so that i >= j stays in the lower triangle.
    const int m = static_cast<int>(keep.size());
    PackedSymMatrix whole = PackedOf(s);
    PackedSymMatrix kept;
    if (!kept.Allocate(m, TempMatrixAllocator)) return;
    for (int j = 0; j < m; ++j)
        for (int i = j; i < m; ++i) *kept.At(i, j) = whole(keep[i], keep[j]);
    s.SetSymmetricOrder(m);
    // The view is taken again after the change of order; the earlier one still describes the old
    // order.
    PackedSymMatrix compacted = PackedOf(s);
    compacted.CopyFrom(kept);
}

// Positions 0 .. n - 1 whose mark is clear.
std::vector<int> KeptPositions(const IntVector& dropped, int n) {
    // The positions come out in ascending order, which CompactTo and the scattering loops rely on
    // to stay in the lower triangle.
    std::vector<int> keep;
    for (int i = 0; i < n; ++i)
        if (dropped[i] == 0) keep.push_back(i);
    return keep;
}

// A null target means that the caller does not want the list. Otherwise its length becomes the
// number of positions, so the length itself tells how many were kept.
void SetKept(IntVector* kept, const std::vector<int>& positions) {
    if (!kept) return;
    if (!kept->ResizeDiscard(static_cast<int64_t>(positions.size()))) return;
    for (size_t i = 0; i < positions.size(); ++i) (*kept)[static_cast<int>(i)] = positions[i];
}

int Rows(nvMatrix& m) { return m.GetRowCount(); }
int Columns(nvMatrix& m) { return m.GetColumnCount(); }

}  // namespace

// A return of -1 also covers an error already pending, a user break and a failed allocation. Only
// -1 with no error pending and no break means that s holds its factor.
int CholeskyInPlace(TriangularMatrix& s, bool skipFirst, double tolerance) {
    if (ErrorPending() || BreakRequested()) return -1;
    const int n = s.Order();
    // An empty matrix has no first column to skip, so skip stays 0 and the block keeps order 0.
    const int skip = skipFirst && n > 0 ? 1 : 0;
    int failed = FactorBlock(PackedOf(s).TrailingBlock(skip), tolerance, nullptr);
    if (ErrorPending()) return -1;
    // The stamp comes before the test of the result, since a failing column leaves the earlier
    // ones already overwritten.
    s.MarkModified();
    if (failed < 0) return -1;
    SetError(kErrorNearSingular);
    // The loop counts from the start of the block. A failure in block column 1 is reported as 2
    // when the first column was skipped.
    return failed + skip;
}

int DropCollinearFactor(TriangularMatrix& s, bool skipFirst, IntVector& dropped, double tolerance) {
    if (ErrorPending() || BreakRequested()) return 0;
    const int n = s.Order();
    const int skip = skipFirst && n > 0 ? 1 : 0;
    if (!dropped.ResizeDiscard(n)) return 0;
    for (int i = 0; i < n; ++i) dropped[i] = 0;
    // The marks count from the start of the block and dropped from the start of the object. With
    // order 4 and the first column skipped, marks[1] becomes dropped[2], and dropped[0] stays 0.
    std::vector<char> marks(static_cast<size_t>(n - skip), 0);
    // The result is not needed: with marks given, a failing column is recorded and the loop goes
    // on to the end.
    FactorBlock(PackedOf(s).TrailingBlock(skip), tolerance, &marks);
    if (ErrorPending()) return 0;
    s.MarkModified();
    int count = 0;
    for (int k = 0; k < n - skip; ++k)
        if (marks[k]) {
            dropped[k + skip] = 1;
            ++count;
        }
    // Taking the dropped rows and columns out leaves a proper factor of the kept submatrix,
    // because a dropped column was never subtracted from the columns after it. The order of s
    // falls by count, so callers that need the old shape work on a copy.
    if (count > 0) CompactTo(s, KeptPositions(dropped, n));
    return count;
}

int CholeskyDropCollinear(TriangularMatrix& s, bool skipFirst, const VariableListAccess* variables,
                          double tolerance) {
    if (ErrorPending()) return 0;
    // The choice rests on the callback alone. On this route the return is 0 also when the
    // factorisation fails, so a failure shows only as the pending error.
    if (!variables || !variables->RemoveMember) {
        CholeskyInPlace(s, skipFirst, tolerance);
        return 0;
    }
    IntVector dropped;
    // This length is only a start; DropCollinearFactor resizes the vector to the order of s.
    if (!dropped.Allocate(100)) return 0;
    int count = DropCollinearFactor(s, skipFirst, dropped, tolerance);
    if (ErrorPending()) return count;
    // Removal runs from the back so that the positions still to come stay valid. With 1 and 3
    // dropped, removing 1 first would turn member 3 into member 2. The positions count from the
    // start of the object, so the list must line up with all its columns, a skipped first one
    // included.
    for (int i = dropped.length - 1; i >= 0; --i)
        if (dropped[i]) variables->RemoveMember(variables->list, i);
    return count;
}

// Works from L' V = L^-1, whose right side is lower triangular with 1 / L(k, k) on the diagonal.
// Each column of V then follows from the columns after it, without forming L^-1. The factor and
// the destination must be separate objects, since the destination is resized and column k of V
// would overwrite column k of L while it is still being read.
void InverseFromCholesky(TriangularMatrix& factor, TriangularMatrix& destination, int a) {
    if (ErrorPending()) return;
    // Leading columns are left out by a: 1 skips the dependent variable of an augmented moment
    // matrix, 0 takes the whole factor.
    const int m = factor.Order() - a;
    if (m < 0) {
        SetError(kErrorSizeMismatch);
        return;
    }
    destination.SetSymmetricOrder(m);
    if (ErrorPending() || m == 0) return;
    PackedSymMatrix l = PackedOf(factor).TrailingBlock(a);
    PackedSymMatrix v = PackedOf(destination);
    // The last column has no later ones to lean on, so it starts the recursion with 1 / L^2. The
    // divisions rely on the nonzero pivots that a successful factorisation leaves.
    const double last = 1 / *l.At(m - 1, m - 1);
    *v.At(m - 1, m - 1) = last * last;
    // Going backwards, the block of V after k is complete when column k needs it. For L with rows
    // (2, 0) and (1, 1), V(1, 1) = 1, then V(1, 0) = -1 * 0.5 = -0.5 and V(0, 0) = 0.5 * (0.5 +
    // 0.5) = 0.5, the inverse of the matrix with rows (4, 2) and (2, 2).
    for (int k = m - 2; k >= 0; --k) {
        const double* column = l.At(k, k);  // column[j - k] = L(j, k)
        const double inverse = 1 / column[0];
        for (int i = k + 1; i < m; ++i) {
            double sum = 0;
            // Here j runs on both sides of i, so the element is read by the symmetric operator and
            // not through At, which the other lines use with row >= column.
            for (int j = k + 1; j < m; ++j) sum += column[j - k] * v(j, i);
            *v.At(i, k) = -sum * inverse;
        }
        // The diagonal comes last because its sum needs the elements V(j, k) just written.
        double sum = 0;
        for (int j = k + 1; j < m; ++j) sum += column[j - k] * *v.At(j, k);
        *v.At(k, k) = inverse * (inverse - sum);
    }
    destination.MarkModified();
}

void CholeskySolveInPlace(TriangularMatrix& f, nvMatrix& solution, nvMatrix* rhs) {
    if (ErrorPending() || BreakRequested()) return;
    const int order = f.Order();
    // An augmented matrix of order k + 1 has k unknowns, as its first row and column belong to the
    // dependent variable.
    const int n = rhs ? order : order - 1;
    if (n <= 0) return;
    PackedSymMatrix whole = PackedOf(f);
    PackedSymMatrix l = rhs ? whole : whole.TrailingBlock(1);
    if (rhs && rhs->GetLength() < n) {
        SetError(kErrorSizesDoNotMatch);
        return;
    }
    // Without rhs the right-hand side is the rest of packed column 0, n consecutive doubles from
    // row 1. The vector is a view, so the forward solve replaces those values in place.
    RealVector z = RealVectorOver(rhs ? rhs->Data() : whole.At(1, 0), n);
    PackedLowerSolve(z, l);
    if (BreakRequested()) return;
    // The back substitution needs room for n doubles: workspace of the
    // temporary stack, which spills to the default allocator for large
    // systems, so that no order overruns it.
    RealVector x;
    if (!x.Allocate(n, TempMatrixAllocator)) return;
    // The back substitution works on a copy, so the result of the forward solve stays behind in
    // the right-hand side.
    x.CopyFrom(z);
    PackedLowerTransposeSolve(x, l);
    const int rows = Rows(solution), columns = Columns(solution);
    double* out = solution.Data();
    // A column vector takes x downwards. An object with at least n columns takes it along its
    // first row, where neighbours lie rows doubles apart: for 3 x 3 the offsets are 0, 3 and 6.
    if (columns < n) {
        if (rows < n) {
            SetError(kErrorMatrixSize);
            return;
        }
        for (int i = 0; i < n; ++i) out[i] = x[i];
    } else {
        for (int j = 0; j < n; ++j) out[static_cast<int64_t>(j) * rows] = x[j];
    }
    if (auto* named = dynamic_cast<nobject*>(&solution)) named->MarkModified();
}

Matrix* CholeskyMatrix(TriangularMatrix& s, Matrix* destination) {
    if (ErrorPending()) return nullptr;
    const int n = s.Order();
    Matrix* result = destination;
    // A given destination is resized and cleared before the factorisation, so it does not keep its
    // old contents when that fails.
    if (result) result->Resize(n, n, 0, false);
    else result = new Matrix(n, n);
    if (ErrorPending()) {
        if (!destination) delete result;
        return nullptr;
    }
    // Only the lower triangle is written below; this fill supplies the zeros above the diagonal.
    result->Fill(0);
    // The factorisation overwrites its argument, so it runs on a copy and s keeps its values.
    TriangularMatrix copy(static_cast<nvMatrix&>(s));
    CholeskyInPlace(copy, false, kCholeskyTolerance);
    if (ErrorPending()) {
        if (!destination) delete result;
        return nullptr;
    }
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) result->Data()[static_cast<int64_t>(j) * n + i] = *copy.At(i, j);
    result->MarkModified();
    return result;
}

void InvertSymmetricObject(TriangularMatrix& s) {
    if (ErrorPending()) return;
    const int n = s.Order();
    // Orders 1 and 2 need no positive definite matrix. A single -2 becomes -0.5, where a Cholesky
    // would turn it down.
    if (n == 1) {
        double& x = *s.At(0, 0);
        if (IsNA(x) || x == 0) {
            SetError(kErrorNearSingular);
            return;
        }
        x = 1 / x;
        s.MarkModified();
        return;
    }
    if (n == 2) {
        // All three elements are read before any is written. For a = 4, b = 2, c = 2 the
        // determinant d is 4 and the inverse holds 0.5, -0.5 and 1.
        double a = *s.At(0, 0), b = *s.At(1, 0), c = *s.At(1, 1);
        double d = a * c - b * b;
        if (IsNA(d) || d == 0) {
            SetError(kErrorNearSingular);
            return;
        }
        const double inverse = 1 / d;
        *s.At(0, 0) = c * inverse;
        *s.At(1, 0) = -b * inverse;
        *s.At(1, 1) = a * inverse;
        s.MarkModified();
        return;
    }
    if (n == 0) return;
    // The factor is a copy, so s is still whole if the Cholesky fails and the LU route has to
    // start from it.
    TriangularMatrix factor(static_cast<nvMatrix&>(s));
    if (ErrorPending()) return;
    if (CholeskyInPlace(factor, false, kCholeskyTolerance) >= 0) {
        // Only the near singular error leads to the LU route; any other stays pending and ends the
        // call. That error must be cleared first, because InvertMatrixObject does nothing while
        // one is pending.
        if (ErrorCode() != kErrorNearSingular) return;
        // Not positive definite: the LU route handles indefinite matrices.
        ClearError();
        Matrix* full = s.ExpandToMatrix(nullptr);
        if (!full) return;
        InvertMatrixObject(*full);
        // The expanded matrix belongs to this function. Its inverse is copied back only on
        // success, so after a failed LU s keeps its values.
        if (!ErrorPending()) full->CopyToSymmetric(&s, false);
        delete full;
        return;
    }
    InverseFromCholesky(factor, s, 0);
}

// The factor goes into the caller's work matrix, which must have the order of s, so no temporary
// copy is made. Orders 1 and 2 leave work alone. There is no LU route here: a matrix that is not
// positive definite gives the near singular error with s unchanged.
void InvertWithWork(TriangularMatrix& s, TriangularMatrix& work) {
    if (ErrorPending()) return;
    const int n = s.Order();
    if (n <= 2) {
        InvertSymmetricObject(s);
        return;
    }
    if (work.Order() != n) {
        SetError(kErrorSizeMismatch);
        return;
    }
    PackedSymMatrix target = PackedOf(work);
    target.CopyFrom(PackedOf(s));
    if (CholeskyInPlace(work, false, kCholeskyTolerance) >= 0) return;
    InverseFromCholesky(work, s, 0);
}

TriangularMatrix* InverseOfSymmetric(TriangularMatrix& s) {
    if (ErrorPending()) return nullptr;
    auto* copy = new TriangularMatrix(static_cast<nvMatrix&>(s));
    InvertSymmetricObject(*copy);
    if (ErrorPending()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

int InvertSymmetricDropCollinear(TriangularMatrix& s, double tolerance) {
    if (ErrorPending()) return 0;
    const int n = s.Order();
    // The factor shrinks when columns are dropped, so it is made in a copy and s keeps its order
    // for the result.
    TriangularMatrix t(static_cast<nvMatrix&>(s));
    IntVector dropped;
    int count = DropCollinearFactor(t, false, dropped, tolerance);
    if (ErrorPending()) return 0;
    const int r = n - count;
    TriangularMatrix w(r);
    InverseFromCholesky(t, w, 0);
    if (ErrorPending()) return 0;
    PackedSymMatrix result = PackedOf(s), inverse = PackedOf(w);
    if (count == 0) {
        result.CopyFrom(inverse);
    } else {
        // The smaller inverse is spread over a zeroed triangle. With column 1 of 3 dropped, keep
        // is 0 and 2, and element (1, 0) of the inverse goes to (2, 0) of s.
        std::vector<int> keep = KeptPositions(dropped, n);
        result.Fill(0);
        for (int j = 0; j < r; ++j)
            for (int i = j; i < r; ++i) result(keep[i], keep[j]) = *inverse.At(i, j);
    }
    s.MarkModified();
    return r;
}

namespace {

// Shared by the two least-squares routes. skip is 1 for an augmented moment
// matrix (the dependent variable first), 0 for X'X with the right-hand
// side c.
int LeastSquares(TriangularMatrix& m, nvMatrix* c, nvMatrix& b, TriangularMatrix& v, bool drop, IntVector* kept,
                 int skip) {
    if (ErrorPending()) return 0;
    const int order = m.Order();
    const int k = order - skip;
    // The list starts with all positions, the dependent variable's position 0 included when there
    // is one. It is shortened only if columns are dropped.
    if (kept) {
        if (!kept->ResizeDiscard(order)) return 0;
        for (int i = 0; i < order; ++i) (*kept)[i] = i;
    }
    // The three steps need no tests between them, because each does nothing once an error is
    // pending. The inverse may follow the solve: the solve writes at most the first column of m,
    // which the trailing block leaves out.
    if (!drop) {
        CholeskyInPlace(m, skip == 1, kCholeskyTolerance);
        CholeskySolveInPlace(m, b, c);
        InverseFromCholesky(m, v, skip);
        return ErrorPending() ? 0 : k;
    }
    // m is not written until everything has been computed, so an error before that leaves the
    // moments as they were.
    TriangularMatrix t(static_cast<nvMatrix&>(m));
    IntVector dropped;
    int count = DropCollinearFactor(t, skip == 1, dropped, kCollinearTolerance);
    if (ErrorPending()) return 0;
    std::vector<int> keep = KeptPositions(dropped, order);
    // With skip 1 the dependent variable is never marked, so each dropped column is a regressor
    // and r counts the regressors that remain.
    const int r = k - count;
    if (count == 0) {
        CholeskySolveInPlace(t, b, c);
        InverseFromCholesky(t, v, skip);
        if (ErrorPending()) return 0;
        // The factor goes back into m, so m ends up with the same contents as on the route without
        // dropping.
        PackedOf(m).CopyFrom(PackedOf(t));
        m.MarkModified();
        return k;
    }
    // The vectors get at least one element even when all regressors were dropped; r then keeps the
    // loops from using it.
    Vector x(r > 0 ? r : 1, 0, 1);
    Vector gathered(r > 0 ? r : 1, 0, 1);
    TriangularMatrix w(r);
    if (ErrorPending()) return 0;
    if (r > 0) {
        if (c) {
            // The right-hand side must shrink along with the factor, so its kept elements are
            // gathered first. The solve then overwrites gathered and not c.
            for (int i = 0; i < r; ++i) gathered.Data()[i] = c->Data()[keep[i]];
            CholeskySolveInPlace(t, x, &gathered);
        } else {
            // In the augmented form, compacting t has already removed the dropped rows from the
            // right-hand side in its first column.
            CholeskySolveInPlace(t, x, nullptr);
        }
        InverseFromCholesky(t, w, skip);
        if (ErrorPending()) return 0;
    }
    // b may be longer than k but not shorter; v is set to the full order k, dropped regressors
    // included.
    if (b.GetLength() < k || v.SetSymmetricOrder(k) == 0) {
        if (!ErrorPending()) SetError(kErrorSizeMismatch);
        return 0;
    }
    double* coefficients = b.Data();
    for (int i = 0; i < k; ++i) coefficients[i] = 0;
    PackedSymMatrix covariance = PackedOf(v), inverse = PackedOf(w), factor = PackedOf(t), moments = PackedOf(m);
    covariance.Fill(0);
    // Kept regressor i (after the dependent variable, when there is one)
    // goes back to its position keep[i + skip] - skip.
    for (int i = 0; i < r; ++i) {
        // With order 4, skip 1 and position 2 dropped, keep is 0, 1, 3 and r is 2. x[1] goes to
        // coefficient keep[2] - 1 = 2, and coefficient 1 stays 0.
        coefficients[keep[i + skip] - skip] = x.Data()[i];
        for (int j = 0; j <= i; ++j) covariance(keep[i + skip] - skip, keep[j + skip] - skip) = *inverse.At(i, j);
    }
    const int keptCount = static_cast<int>(keep.size());
    // The factor returns to the kept positions of m, whose order does not change. Elements in a
    // dropped row or column keep their moments.
    for (int j = 0; j < keptCount; ++j)
        for (int i = j; i < keptCount; ++i) moments(keep[i], keep[j]) = *factor.At(i, j);
    b.MarkModified();
    v.MarkModified();
    m.MarkModified();
    if (kept) {
        std::vector<int> positions(keep.begin(), keep.end());
        SetKept(kept, positions);
    }
    return r;
}

}  // namespace

int LeastSquaresFromMoments(TriangularMatrix& m, nvMatrix& b, TriangularMatrix& v, bool drop, IntVector* kept) {
    // A null c tells the shared routine to take the right-hand side from the first column of m.
    return LeastSquares(m, nullptr, b, v, drop, kept, 1);
}

int LeastSquaresFromCrossProducts(TriangularMatrix& m, nvMatrix& c, nvMatrix& b, TriangularMatrix& v, bool drop,
                                  IntVector* kept) {
    return LeastSquares(m, &c, b, v, drop, kept, 0);
}

void InvertMatrixObject(Matrix& a) {
    if (ErrorPending()) return;
    const int n = a.GetRowCount();
    if (n != a.GetColumnCount()) {
        SetError(kErrorNotSquare);
        return;
    }
    IntVector pivots;
    if (!pivots.Allocate(n)) return;
    // The view lies over the object's own doubles, so the LU factors replace its elements, and
    // after a failure the original values are gone. Callers that need them pass a copy, as
    // InverseOfMatrix does.
    RealMatrix view = RealMatrixFromMatrixObject(a);
    double rcond = 0;
    int info = LUFactor(view, pivots, &rcond);
    // The negated comparison also turns down a condition number that is NaN, which a plain rcond <
    // limit would let through.
    if (info != 0 || !(rcond >= kLUConditionLimit)) {
        SetError(kErrorNearSingular);
        return;
    }
    a.MarkModified();
    LUInverse(view, pivots);
}

Matrix* InverseOfMatrix(Matrix& a) {
    if (ErrorPending()) return nullptr;
    auto* copy = new Matrix(static_cast<nvMatrix&>(a));
    InvertMatrixObject(*copy);
    if (ErrorPending()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

void SolveSystem(Matrix& a, nvMatrix& b, nvMatrix& x) {
    if (ErrorPending()) return;
    // The right-hand side must be a vector, while the solution may also be a coefficient object.
    // Both lengths must match the order exactly.
    if (b.GetTypeCode() != kTypeVector || (x.GetTypeCode() != kTypeVector && x.GetTypeCode() != kTypeCoef)) {
        SetError(kErrorVectorArgument);
        return;
    }
    const int n = a.GetRowCount();
    if (n != a.GetColumnCount()) {
        SetError(kErrorNotSquare);
        return;
    }
    if (b.GetLength() != n || x.GetLength() != a.GetColumnCount()) {
        SetError(kErrorSizesDoNotMatch);
        return;
    }
    // The factors go into a copy, so a keeps its values.
    RealMatrix lu = RealMatrixCopyOf(RealMatrixFromMatrixObject(a));
    IntVector pivots;
    if (ErrorPending() || !pivots.Allocate(n)) return;
    double rcond = 0;
    int info = LUFactor(lu, pivots, &rcond);
    // The solve works in place, so b is first copied into x. This comes before the condition test:
    // on a near singular system x holds b.
    for (int i = 0; i < n; ++i) x.Data()[i] = b.Data()[i];
    x.MarkModified();
    if (info != 0 || !(rcond >= kLUConditionLimit)) {
        SetError(kErrorNearSingular);
        return;
    }
    RealVector solution = RealVectorOver(x.Data(), n);
    LUSolveVector(solution, lu, pivots);
}

void SolveSymmetricSystem(TriangularMatrix& s, nvMatrix& b, nvMatrix& x) {
    if (ErrorPending()) return;
    // The system goes through a full copy and LU, so s need not be positive definite and is not
    // changed.
    Matrix* full = s.ExpandToMatrix(nullptr);
    if (!full) return;
    SolveSystem(*full, b, x);
    delete full;
}

double GetDeterminant(Matrix& a) {
    if (ErrorPending()) return NA;
    if (a.GetRowCount() != a.GetColumnCount()) {
        SetError(kErrorNotSquare);
        return NA;
    }
    double mantissa = 0;
    int exponent = 0;
    // The determinant comes as a mantissa and a power of two, so that a long product of pivots
    // does not overflow on the way. A mantissa of 0.75 with exponent 4 gives 12.
    GeneralDeterminant(&mantissa, &exponent, RealMatrixFromMatrixObject(a));
    if (ErrorPending()) return NA;
    return std::ldexp(mantissa, exponent);
}

int IsSingular(Matrix& a) {
    // A pending error answers 1, but a matrix that is not square sets its error and answers 0. The
    // result means something only when no error is pending.
    if (ErrorPending()) return 1;
    const int rows = a.GetRowCount(), columns = a.GetColumnCount();
    if (rows != columns) {
        SetError(kErrorNotSquare);
        return 0;
    }
    // The matrix counts as singular when its numerical rank is below its order; no determinant is
    // involved.
    int rank = GetRank(a, 2.220446049250313e-16);
    if (ErrorPending()) return 1;
    return rank < (rows < columns ? rows : columns) ? 1 : 0;
}

int IsSingularSymmetric(TriangularMatrix& s) {
    if (ErrorPending()) return 1;
    // The rank test takes a full matrix, so the triangle is expanded into a temporary one that is
    // deleted on each path.
    Matrix* full = s.ExpandToMatrix(nullptr);
    if (!full || ErrorPending()) {
        delete full;
        return 1;
    }
    int result = IsSingular(*full);
    delete full;
    return result;
}
