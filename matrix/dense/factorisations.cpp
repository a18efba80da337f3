// Factorisations, inverses, determinants and condition numbers through
// LAPACK, and the pivoted Cholesky of our own.
#include "matrix/dense/factorisations.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/numeric_kernels.h"
#include "matrix/dense/packed_factorisations.h"
#include "matrix/dense/unpacked_symmetric.h"

namespace {

const int kOne = 1;
const int kRaise = 1;
const int kLower = -1;

// The workspace of LAPACK's condition estimators: perOrder x n doubles and n
// integers on the temporary stack. False when it cannot be had (the storage
// error is pending; the estimate is then 0).
struct EstimatorWorkspace {
    RealVector work;
    IntVector iwork;
    bool Take(int perOrder, int n) {
        return work.Allocate(perOrder * static_cast<int64_t>(n), TempMatrixAllocator) &&
               iwork.Allocate(n, TempMatrixAllocator);
    }
};

// Panel width of the blocked LU: from 64 to 256 the time at orders 500 to
// 2000 is the same within noise.
constexpr int kLUPanel = 128;

// The LU factorisation with partial pivoting of the m x n matrix at a
// (LAPACK's pivots, 1-based; LAPACK's info), right-looking by panels: each
// panel by the recursive dgetrf2, the rows to its right by dtrsm and dgemm.
// This is LAPACK's own blocked algorithm, giving the same pivots and factors
// within rounding. The library's dgetrf is not called for larger matrices:
// its threaded code synchronises its threads by spinning, and on a machine
// with other work it took half a second to two seconds at order 500, where
// one thread needs 3 ms; dtrsm and dgemm thread without that cost.
int BlockedLU(int m, int n, double* a, int lda, int* ipiv) {
    int info = 0;
    if (static_cast<int64_t>(m) * n < 10000) {
        dgetrf_(&m, &n, a, &lda, ipiv, &info);
        return info;
    }
    const double unit = 1.0, minusUnit = -1.0;
    const int steps = m < n ? m : n;
    auto at = [a, lda](int i, int j) { return a + i + static_cast<ptrdiff_t>(j) * lda; };
    for (int j = 0; j < steps; j += kLUPanel) {
        int width = steps - j < kLUPanel ? steps - j : kLUPanel;
        int height = m - j, panelInfo = 0;
        dgetrf2_(&height, &width, at(j, j), &lda, ipiv + j, &panelInfo);
        if (panelInfo > 0 && info == 0) info = panelInfo + j;
        for (int i = j; i < j + width; ++i) ipiv[i] += j;
        // The panel's row interchanges applied to the columns on both sides.
        int first = j + 1, last = j + width;
        dlaswp_(&j, a, &lda, &first, &last, ipiv, &kOne);
        int right = n - j - width;
        if (right <= 0) continue;
        dlaswp_(&right, at(0, j + width), &lda, &first, &last, ipiv, &kOne);
        dtrsm_("L", "L", "N", "U", &width, &right, &unit, at(j, j), &lda, at(j, j + width), &lda, 1, 1, 1, 1);
        int below = m - j - width;
        if (below > 0)
            dgemm_("N", "N", &below, &right, &width, &minusUnit, at(j + width, j), &lda, at(j, j + width), &lda,
                   &unit, at(j + width, j + width), &lda, 1, 1);
    }
    return info;
}

// The inverse from the LU factor (0-based pivots) by dgetri's own algorithm:
// inv(U) by dtrtri, then inv(A) P = inv(U) inv(L) solved one block of columns
// at a time from the right (the block's part of L copied out and zeroed, one
// dgemm with the columns already done, one dtrsm), then the column
// interchanges. dgetri caps its blocks at 64 columns; blocks of 128 make the
// products about 5% faster at order 2000 with one thread and give several
// BLAS threads larger products to share. The same steps are taken whatever
// the thread count. False when the copy of the block cannot be had (no error
// then, unless one was pending).
constexpr int kLUInverseByBlocksOrder = 256;
constexpr int kLUInverseBlock = 128;
// dgetri's own block width, which its workspace of 64 n lets it use.
constexpr int kGetriBlock = 64;

bool LUInverseByBlocks(RealMatrix& a, const IntVector& pivots) {
    int n = a.rows, lda = a.ld, info = 0;
    const bool nothingPending = !ErrorPending();
    RealMatrix block;
    if (!block.Allocate(n, kLUInverseBlock, TempMatrixAllocator)) {
        if (nothingPending) ClearError();
        return false;
    }
    dtrtri_("U", "N", &n, a.data, &lda, &info, 1, 1);
    if (info > 0) return true;  // singular U: left as dgetri leaves it
    auto column = [&a, lda](int j) { return a.data + static_cast<ptrdiff_t>(j) * lda; };
    const double unit = 1.0, minusUnit = -1.0;
    int ldb = block.ld;
    for (int j = (n - 1) / kLUInverseBlock * kLUInverseBlock; j >= 0; j -= kLUInverseBlock) {
        int width = n - j < kLUInverseBlock ? n - j : kLUInverseBlock;
        // Rows above each column's diagonal of the copy are never read.
        for (int k = j; k < j + width; ++k) {
            const size_t below = static_cast<size_t>(n - k - 1);
            double* copy = block.data + static_cast<ptrdiff_t>(k - j) * ldb;
            std::memcpy(copy + k + 1, column(k) + k + 1, sizeof(double) * below);
            std::memset(column(k) + k + 1, 0, sizeof(double) * below);
        }
        int done = n - j - width;
        if (done > 0)
            dgemm_("N", "N", &n, &width, &done, &minusUnit, column(j + width), &lda, block.data + j + width, &ldb, &unit,
                   column(j), &lda, 1, 1);
        dtrsm_("R", "L", "N", "U", &n, &width, &unit, block.data + j, &ldb, column(j), &lda, 1, 1, 1, 1);
    }
    for (int j = n - 2; j >= 0; --j) {
        const int p = pivots[j];
        if (p != j) dswap_(&n, column(j), &kOne, column(p), &kOne);
    }
    return true;
}

// The one-norm of a general matrix (the largest column sum of magnitudes), as
// dlange "1" gives it (a NaN anywhere makes it NaN) but with four
// running sums per column: dlange's single sum waits on each addition and
// took twice the time of reading the matrix at order 2000.
double GeneralNorm1(const RealMatrix& a) {
    double value = 0.0;
    for (int j = 0; j < a.columns; ++j) {
        const double* x = a.data + static_cast<ptrdiff_t>(j) * a.ld;
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        int i = 0;
        for (; i + 4 <= a.rows; i += 4) {
            s0 += std::fabs(x[i]);
            s1 += std::fabs(x[i + 1]);
            s2 += std::fabs(x[i + 2]);
            s3 += std::fabs(x[i + 3]);
        }
        for (; i < a.rows; ++i) s0 += std::fabs(x[i]);
        const double sum = (s0 + s1) + (s2 + s3);
        if (value < sum || std::isnan(sum)) value = sum;
    }
    return value;
}

// The one-norm condition estimate of the LU factor as dgecon makes it (the
// same estimator, dlacn2, asking for solves with A and A'), with plain
// triangular solves: dgecon's careful solves first pass over each triangle
// for its column norms and fall back to element-by-element code when their
// growth bound fails, which took twice as long at order 2000 for a condition
// of 10^8. The solves stay on one thread: dtrsv reads the factor once per
// solve at memory speed, and threaded matrix-vector blocks were three times
// faster on an idle machine but ten times slower on a busy one. A plain solve
// can only overflow when A is singular to working precision; one that does
// not give finite numbers hands the estimate back to dgecon. False then, or
// when the workspace cannot be had (no error then, unless one was pending).
constexpr int kPlainEstimateOrder = 256;

// op(T) x = b in place, for T the unit lower L or the upper U of the factor.
void TriangularSolve(const RealMatrix& lu, bool lower, bool transposed, double* x) {
    int n = lu.rows, lda = lu.ld;
    dtrsv_(lower ? "L" : "U", transposed ? "T" : "N", lower ? "U" : "N", &n, lu.data, &lda, x, &kOne, 1, 1, 1);
}

bool AllFinite(const double* x, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(x[i])) return false;
    return true;
}

bool PlainOneNormCondition(const RealMatrix& lu, double norm1, double* rcond) {
    int n = lu.rows;
    *rcond = 0.0;
    if (norm1 == 0.0) return true;
    if (!std::isfinite(norm1)) return false;
    const bool nothingPending = !ErrorPending();
    RealVector v, x;
    IntVector signs;
    if (!v.Allocate(n, TempMatrixAllocator) || !x.Allocate(n, TempMatrixAllocator) ||
        !signs.Allocate(n, TempMatrixAllocator)) {
        if (nothingPending) ClearError();
        return false;
    }
    double estimate = 0.0;
    int kase = 0, isave[3] = {0, 0, 0};
    for (;;) {
        dlacn2_(&n, v.data, x.data, signs.data, &estimate, &kase, isave);
        if (kase == 0) break;
        if (kase == 1) {  // inv(A) x = inv(U) inv(L) x
            TriangularSolve(lu, true, false, x.data);
            TriangularSolve(lu, false, false, x.data);
        } else {  // inv(A)' x = inv(L)' inv(U)' x
            TriangularSolve(lu, false, true, x.data);
            TriangularSolve(lu, true, true, x.data);
        }
        if (!AllFinite(x.data, n)) return false;
    }
    if (estimate != 0.0) *rcond = (1.0 / estimate) / norm1;
    return true;
}

void RaisePivots(IntVector& pivots) { IntAddScalar(&pivots.length, &kRaise, pivots.data, &pivots.stride); }
void LowerPivots(IntVector& pivots) { IntAddScalar(&pivots.length, &kLower, pivots.data, &pivots.stride); }

}  // namespace

char NormLetter(int code) {
    switch (code) {
    case 0:
        return '1';
    case 1:
        return '2';
    case 2:
        return 'I';
    case 3:
        return 'F';
    default:
        return '?';
    }
}

int LUInverseWorkspace(int n) { return n < 96 ? n : 32 * n; }

// ---- general matrices ---------------------------------------------------------------

int LUFactor(RealMatrix& a, IntVector& pivots, double* rcond) {
    if (a.rows <= 0) {
        if (rcond) *rcond = 0.0;
        return 0;
    }
    double norm = 0.0;
    if (rcond) norm = GeneralNorm1(a);
    const int info = BlockedLU(a.rows, a.columns, a.data, a.ld, pivots.data);
    LowerPivots(pivots);
    if (rcond) *rcond = GeneralReciprocalCondition(a, norm, 0);
    return info;
}

void LUInverse(RealMatrix& a, IntVector& pivots) {
    int n = a.rows;
    if (n <= 0) return;
    if (n >= kLUInverseByBlocksOrder && LUInverseByBlocks(a, pivots)) return;
    // More than the least workspace from order 96: dgetri then works in blocks
    // of its full width of 64 columns rather than 32.
    int lwork = n < 96 ? LUInverseWorkspace(n) : kGetriBlock * n;
    RealVector work;
    if (!work.Allocate(lwork, TempMatrixAllocator)) return;
    int info = 0;
    RaisePivots(pivots);
    dgetri_(&n, a.data, &a.ld, pivots.data, work.data, &lwork, &info);
    LowerPivots(pivots);
}

void GeneralDeterminant(double* mantissa, int* exponent, const RealMatrix& a) {
    const int n = a.rows;
    if (n <= 0) {
        *mantissa = 1.0;
        *exponent = 0;
        return;
    }
    *mantissa = 0.0;
    *exponent = 0;
    RealMatrix factor = a.Clone();
    IntVector pivots;
    if (!factor.data || !pivots.Allocate(n)) return;
    const int info = BlockedLU(factor.rows, factor.columns, factor.data, factor.ld, pivots.data);
    LowerPivots(pivots);
    if (info != 0) return;
    LUDeterminant(mantissa, exponent, factor, pivots);
}

double GeneralReciprocalCondition(const RealMatrix& lu, double norm1, int normCode) {
    int n = lu.rows;
    if (n <= 0) return 0.0;
    if (normCode == 0 && n >= kPlainEstimateOrder) {
        double rcond = 0.0;
        if (PlainOneNormCondition(lu, norm1, &rcond)) return rcond;
    }
    EstimatorWorkspace space;
    if (!space.Take(4, n)) return 0.0;
    char letter = NormLetter(normCode);
    double rcond = 0.0;
    int info = 0;
    dgecon_(&letter, &n, lu.data, &lu.ld, &norm1, &rcond, space.work.data, space.iwork.data, &info, 1);
    return rcond;
}

double TriangularReciprocalCondition(const RealMatrix& r, int normCode) {
    int n = r.columns;
    if (n <= 0) return 0.0;
    EstimatorWorkspace space;
    if (!space.Take(3, n)) return 0.0;
    char letter = NormLetter(normCode);
    double rcond = 0.0;
    int info = 0;
    dtrcon_(&letter, "U", "N", &n, r.data, &r.ld, &rcond, space.work.data, space.iwork.data, &info, 1, 1, 1);
    return rcond;
}

// ---- packed symmetric matrices ------------------------------------------------------

int PackedCholesky(PackedSymMatrix& a, double* rcond) {
    double norm = rcond ? a.Norm1() : 0.0;
    int info = 0;
    RealMatrix full;
    if (UnpackLower(full, a)) {
        // The blocked road: factor and condition estimate on the full copy.
        info = FullCholesky(full);
        PackLower(a, full);
        if (rcond) *rcond = info != 0 ? 0.0 : FullCholeskyReciprocalCondition(full, norm);
        return info;
    }
    if (a.order > 0) dpptrf_("L", &a.order, a.data, &info, 1);
    if (rcond) *rcond = info != 0 ? 0.0 : PackedCholeskyReciprocalCondition(a, norm);
    return info;
}

double PackedCholeskyReciprocalCondition(const PackedSymMatrix& l, double norm1) {
    int n = l.order;
    if (n <= 0) return 0.0;
    EstimatorWorkspace space;
    if (!space.Take(3, n)) return 0.0;
    double rcond = 0.0;
    int info = 0;
    dppcon_("L", &n, l.data, &norm1, &rcond, space.work.data, space.iwork.data, &info, 1);
    return rcond;
}

double FullCholeskyReciprocalCondition(const RealMatrix& l, double norm1) {
    int n = l.rows;
    EstimatorWorkspace space;
    if (!space.Take(3, n)) return 0.0;
    double rcond = 0.0;
    int info = 0;
    dpocon_("L", &n, l.data, &l.ld, &norm1, &rcond, space.work.data, space.iwork.data, &info, 1);
    return rcond;
}

PackedSymMatrix PackedCholeskyOrError(const PackedSymMatrix& a, double tolerance) {
    PackedSymMatrix factor = a.Clone();
    if (a.order > 0 && !factor.data) return factor;  // storage error pending
    double rcond = 0.0;
    int info = PackedCholesky(factor, &rcond);
    if (info != 0 || rcond < tolerance) RaiseMatpackError(kMatpackNearSingular);
    return factor;
}

namespace {

// Position and value of the largest diagonal element from `from` on; only a
// strictly larger element replaces the current one.
int LargestDiagonal(const PackedSymMatrix& a, int from, double* largest) {
    int best = from;
    double value = *a.At(from, from);
    for (int i = from + 1; i < a.order; ++i) {
        double d = *a.At(i, i);
        if (d > value) {
            value = d;
            best = i;
        }
    }
    *largest = value;
    return best;
}

}  // namespace

int PivotedCholesky(PackedSymMatrix& a, IntVector& pivots, double* rcond) {
    const int n = a.order;
    double norm = rcond ? a.Norm1() : 0.0;
    int result = 0;
    if (n > 0) {
        double d;
        int b = LargestDiagonal(a, 0, &d);
        for (int k = 0; k < n; ++k) {
            if (!(d > 0.0)) {
                for (int i = k; i < n; ++i) pivots[i] = i;
                result = k + 1;
                break;
            }
            pivots[k] = b;
            a.SwapVariables(b, k);
            double root = std::sqrt(d);
            *a.At(k, k) = root;
            int below = n - k - 1;
            if (below > 0) {
                double* column = a.At(k + 1, k);
                for (int j = 0; j < k; ++j) {
                    double lkj = *a.At(k, j);
                    if (lkj == 0.0) continue;
                    double factor = -lkj;
                    daxpy_(&below, &factor, a.At(k + 1, j), &kOne, column, &kOne);
                }
                for (int i = 0; i < below; ++i) column[i] /= root;
                for (int i = k + 1; i < n; ++i) {
                    double lik = column[i - k - 1];
                    *a.At(i, i) -= lik * lik;
                }
                b = LargestDiagonal(a, k + 1, &d);
            }
        }
    }
    if (rcond) *rcond = result != 0 ? 0.0 : PackedCholeskyReciprocalCondition(a, norm);
    return result;
}

int BunchKaufmanFactor(PackedSymMatrix& a, IntVector& pivots, double* rcond) {
    double norm = rcond ? a.Norm1() : 0.0;
    int info = 0;
    RealMatrix full;
    if (UnpackLower(full, a)) {
        info = FullBunchKaufman(full, pivots);
        PackLower(a, full);
        if (rcond) *rcond = FullBunchKaufmanReciprocalCondition(full, pivots, norm);
        return info;
    }
    if (a.order > 0) dsptrf_("L", &a.order, a.data, pivots.data, &info, 1);
    if (rcond) *rcond = BunchKaufmanReciprocalCondition(a, pivots, norm);
    return info;
}

double BunchKaufmanReciprocalCondition(const PackedSymMatrix& factor, const IntVector& pivots, double norm1) {
    int n = factor.order;
    if (n <= 0) return 0.0;
    EstimatorWorkspace space;
    if (!space.Take(2, n)) return 0.0;
    double rcond = 0.0;
    int info = 0;
    dspcon_("L", &n, factor.data, pivots.data, &norm1, &rcond, space.work.data, space.iwork.data, &info, 1);
    return rcond;
}

double FullBunchKaufmanReciprocalCondition(const RealMatrix& factor, const IntVector& pivots, double norm1) {
    int n = factor.rows;
    EstimatorWorkspace space;
    if (!space.Take(2, n)) return 0.0;
    double rcond = 0.0;
    int info = 0;
    dsycon_("L", &n, factor.data, &factor.ld, pivots.data, &norm1, &rcond, space.work.data, space.iwork.data, &info,
            1);
    return rcond;
}

void BunchKaufmanInverse(PackedSymMatrix& factor, const IntVector& pivots) {
    int n = factor.order;
    if (n <= 0) return;
    RealMatrix full;
    if (UnpackLower(full, factor)) {
        FullBunchKaufmanInverse(full, pivots);
        PackLower(factor, full);
        return;
    }
    RealVector work;
    if (!work.Allocate(n, TempMatrixAllocator)) return;
    int info = 0;
    dsptri_("L", &n, factor.data, pivots.data, work.data, &info, 1);
}

namespace {

enum class InverseOutcome { kInverted, kSingular, kNoStorage };

// C (a copy of A) := the inverse of A, by Cholesky when A is positive
// definite, else by Bunch-Kaufman; singular when the route taken fails or its
// rcond is below the tolerance. The blocked road does every step on one full
// work copy and packs only the inverse.
InverseOutcome InvertSymmetricCopy(PackedSymMatrix& c, const PackedSymMatrix& a, double tolerance) {
    const int n = a.order;
    const double norm = c.Norm1();
    RealMatrix full;
    const bool blocked = UnpackLower(full, c);
    double rcond = 0.0;
    if (blocked) {
        if (FullCholesky(full) == 0) {
            if (FullCholeskyReciprocalCondition(full, norm) < tolerance) return InverseOutcome::kSingular;
            FullCholeskyInverse(full);
            PackLower(c, full);
            return InverseOutcome::kInverted;
        }
    } else if (PackedCholesky(c, &rcond) == 0) {
        if (rcond < tolerance) return InverseOutcome::kSingular;
        int info = 0;
        dpptri_("L", &c.order, c.data, &info, 1);
        return InverseOutcome::kInverted;
    }
    // Not positive definite: the symmetric indefinite route.
    IntVector pivots;
    if (!pivots.Allocate(n)) return InverseOutcome::kNoStorage;
    if (blocked) {
        CopyLowerInto(full, a);
        if (FullBunchKaufman(full, pivots) != 0) return InverseOutcome::kSingular;
        if (FullBunchKaufmanReciprocalCondition(full, pivots, norm) < tolerance) return InverseOutcome::kSingular;
        FullBunchKaufmanInverse(full, pivots);
        PackLower(c, full);
        return InverseOutcome::kInverted;
    }
    c.CopyFrom(a);
    if (BunchKaufmanFactor(c, pivots, &rcond) != 0 || rcond < tolerance) return InverseOutcome::kSingular;
    BunchKaufmanInverse(c, pivots);
    return InverseOutcome::kInverted;
}

}  // namespace

PackedSymMatrix PackedSymInverse(const PackedSymMatrix& a, double tolerance) {
    PackedSymMatrix c = a.Clone();
    const int n = a.order;
    if (n <= 0 || !c.data) return c;  // nothing to invert, or a storage error pending
    InverseOutcome outcome = InvertSymmetricCopy(c, a, tolerance);
    if (outcome != InverseOutcome::kSingular) return c;  // inverted, or a storage error pending
    RaiseMatpackError(kMatpackSingular);
    c.Fill(NA);
    return c;
}

void PackedSymDeterminant(double* mantissa, int* exponent, const PackedSymMatrix& a) {
    const int n = a.order;
    *mantissa = 0.0;
    *exponent = 0;
    if (n <= 0) {
        *mantissa = 1.0;
        return;
    }
    PackedSymMatrix c = a.Clone();
    if (!c.data) return;
    if (PackedCholesky(c, nullptr) == 0) {
        PackedCholeskyDeterminant(mantissa, exponent, c, -1);
        return;
    }
    c.CopyFrom(a);
    IntVector pivots;
    if (!pivots.Allocate(n)) return;
    if (BunchKaufmanFactor(c, pivots, nullptr) != 0) return;
    PackedLDLDeterminant(mantissa, exponent, c, pivots);
}

// ---- symmetric band matrices --------------------------------------------------------

double SymBandReciprocalCondition(const SymBandMatrix& l, double norm1) {
    int n = l.order, k = l.bandwidth, ldab = l.bandwidth + 1;
    if (n <= 0) return 0.0;
    EstimatorWorkspace space;
    if (!space.Take(3, n)) return 0.0;
    double rcond = 0.0;
    int info = 0;
    dpbcon_("L", &n, &k, l.data, &ldab, &norm1, &rcond, space.work.data, space.iwork.data, &info, 1);
    return rcond;
}

int SymBandCholesky(SymBandMatrix& a, double* rcond) {
    double norm = rcond ? a.Norm1() : 0.0;
    int n = a.order, k = a.bandwidth, ldab = a.bandwidth + 1, info = 0;
    if (n > 0) dpbtrf_("L", &n, &k, a.data, &ldab, &info, 1);
    if (rcond) *rcond = SymBandReciprocalCondition(a, norm);
    return info;
}
