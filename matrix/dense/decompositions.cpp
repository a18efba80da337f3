// QR, singular value and eigen decompositions through LAPACK.
#include "matrix/dense/decompositions.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/factorisations.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/numeric_kernels.h"
#include "matrix/dense/packed_factorisations.h"
#include "matrix/dense/vector_operations.h"

namespace {

// Factors dense matrices through LAPACK, mostly overwriting the input. QRFactor and
// PivotedQRFactor leave Householder reflectors below the diagonal with their scalars in tau; the
// QRApply functions read that pair, while QRFormQ replaces it with Q, so R must be used or copied
// before. The packed symmetric functions rest on SymEigen, which destroys its input and delivers
// eigenpairs from the largest down; pseudo-inverses, powers and general functions are rebuilt from
// those pairs. When an iteration does not converge, the affected results become NA.
constexpr int kOne = 1;

void FillNA(RealMatrix& m) {
    if (m.rows > 0 && m.columns > 0) m.Fill(NA);
}

// sqrt(re^2 + im^2) without overflow.
double Modulus(double re, double im) {
    // The larger part is factored out so that nothing big is squared: for 3e200 and 4e200, t is
    // 0.75 and the result 4e200 * 1.25 = 5e200, where the plain squares would overflow. Returning
    // early on a zero small part also avoids 0/0 when both are zero.
    double a = std::fabs(re), b = std::fabs(im);
    double big = std::max(a, b), small = std::min(a, b);
    if (small == 0) return big;
    double t = small / big;
    return big * std::sqrt(1 + t * t);
}

}  // namespace

// ---- QR ----

int QRWorkspaceLength(int m, int n) {
    // n doubles is the least dgeqrf and dorgqr accept; d columns per block make room for the
    // blocked algorithm on larger matrices. For 1000 x 50, 32500 / 1000 = 32, so 1600 doubles; for
    // 20000 x 10 the quotient 1 is raised to 4, so 40. With m = 0 the product is 0 and the
    // division is not reached.
    int d = 1;
    if (static_cast<int64_t>(m) * n > 32500) d = std::clamp(32500 / m, 4, 32);
    return n * d;
}

void QRFactor(RealMatrix& a, RealVector& tau, double* rcond) {
    const int m = a.rows, n = a.columns;
    if (m == 0) return;
    int lwork = QRWorkspaceLength(m, n);
    RealVector work;
    if (!work.Allocate(std::max(lwork, 1), TempMatrixAllocator)) return;
    if (lwork < 1) lwork = 1;
    int info = 0;
    dgeqrf_(&m, &n, a.data, &a.ld, tau.data, work.data, &lwork, &info);
    if (rcond) {
        // R lies in the upper triangle of the leading min(m, n) square of the factored matrix, so
        // the dimensions are cut to that square before the condition estimate.
        RealMatrix r = a;
        r.rows = std::min(m, n);
        r.columns = std::min(m, n);
        *rcond = TriangularReciprocalCondition(r, 0);
    }
}

// On return pivots[j] is the 0-based original column now at position j. The result is LAPACK's
// info, or -1000 when the workspace cannot be had.
int PivotedQRFactor(RealMatrix& a, RealVector& tau, IntVector& pivots) {
    const int m = a.rows, n = a.columns;
    if (m == 0 || n == 0) return 0;
    // Every column is free to move: LAPACK reads a zero as "not fixed".
    for (int j = 0; j < n; ++j) pivots[j] = 0;
    int info = 0, query = -1;
    double size = 0.0;
    // A length of -1 makes this call a workspace query: it only stores the best length in size and
    // factors nothing.
    dgeqp3_(&m, &n, a.data, &a.ld, pivots.data, tau.data, &size, &query, &info);
    int lwork = std::max(static_cast<int>(size), 3 * n + 1);
    RealVector work;
    if (!work.Allocate(lwork, TempMatrixAllocator)) return -1000;
    dgeqp3_(&m, &n, a.data, &a.ld, pivots.data, tau.data, work.data, &lwork, &info);
    // LAPACK numbers columns from 1.
    for (int j = 0; j < n; ++j) pivots[j] -= 1;
    return info;
}

void QRFormQ(RealMatrix& a, const RealVector& tau) {
    const int m = a.rows;
    const int k = std::min(a.rows, a.columns);
    if (k == 0) return;
    int lwork = QRWorkspaceLength(m, k);
    RealVector work;
    if (!work.Allocate(lwork, TempMatrixAllocator)) return;
    int info = 0;
    // dorgqr accepts no more reflectors than columns formed, and tau may be longer:
    // FillRandomOrthogonal on a 3 x 5 matrix passes five entries, of which three count.
    int reflectors = std::min(tau.length, k);
    dorgqr_(&m, &k, &reflectors, a.data, &a.ld, tau.data, work.data, &lwork, &info);
}

// The letter is dormqr's: "N" multiplies by Q, "T" by its transpose. y must have as many entries
// as the factored matrix has rows.
void QRApplyQToVector(const RealMatrix& a, const RealVector& tau, RealVector& y, const char* letter) {
    int m = y.length;
    if (m == 0 || tau.length == 0) return;
    RealVector work;
    if (!work.Allocate(m, TempMatrixAllocator)) return;
    int info = 0;
    int lwork = m;
    // dormqr takes a contiguous right-hand side.
    RealVector contiguous = y.stride == 1 ? y : y.Clone();
    dormqr_("L", letter, &m, &kOne, &tau.length, a.data, &a.ld, tau.data, contiguous.data, &m, work.data, &lwork,
            &info, 1, 1);
    if (y.stride != 1) y.CopyFrom(contiguous);
}

void QRApplyQToMatrix(const RealMatrix& a, const RealVector& tau, RealMatrix& c, const char* letter) {
    if (c.rows == 0 || c.columns == 0 || tau.length == 0) return;
    RealVector work;
    // Applying from the left, dormqr needs at least one double per column of C.
    int lwork = c.columns;
    if (!work.Allocate(lwork, TempMatrixAllocator)) return;
    int info = 0;
    dormqr_("L", letter, &c.rows, &c.columns, &tau.length, a.data, &a.ld, tau.data, c.data, &c.ld, work.data,
            &lwork, &info, 1, 1);
}

void RealMatrix::FillRandomOrthogonal(RndGen* generator) {
    FillUniform(generator);
    RealVector tau;
    if (!tau.Allocate(columns, TempMatrixAllocator)) return;
    QRFactor(*this, tau, nullptr);
    QRFormQ(*this, tau);
}

// ---- singular values ----

int SingularValueDecomposition(RealMatrix& a, RealVector& s, RealMatrix& vt, int method) {
    const int m = a.rows, n = a.columns;
    const int k = std::min(m, n), x = std::max(m, n);
    if (k == 0) return 0;
    int info = 0;
    double noU = 0;
    // VT's leading dimension must be at least 1 even when LAPACK ignores it.
    int ldvt = std::max(vt.ld, 1);
    if (method == 0) {
        int lwork = std::max(3 * k + x, 5 * k);
        RealVector work;
        if (!work.Allocate(lwork, TempMatrixAllocator)) return 0;
        // "O" puts the left vectors into the leading k columns of A, so U is not referenced and
        // noU merely fills its place. "S" writes k rows of V', so vt must have room for k x n.
        dgesvd_("O", "S", &m, &n, a.data, &a.ld, s.data, &noU, &kOne, vt.data, &ldvt, work.data, &lwork, &info, 1,
                1);
    } else {
        int64_t lwork64 = 3 * static_cast<int64_t>(k) * k + std::max<int64_t>(x, 5 * static_cast<int64_t>(k) * k + 4 * k);
        int lwork = static_cast<int>(lwork64);
        RealVector work;
        IntVector iwork;
        if (!work.Allocate(lwork64, TempMatrixAllocator)) return 0;
        if (!iwork.Allocate(8 * static_cast<int64_t>(k), TempMatrixAllocator)) return 0;
        dgesdd_("O", &m, &n, a.data, &a.ld, s.data, &noU, &kOne, vt.data, &ldvt, work.data, &lwork, iwork.data,
                &info, 1);
    }
    if (info > 0) {
        s.Fill(NA);
        FillNA(a);
        FillNA(vt);
    }
    return info;
}

// ---- general eigenvalues ----

int GeneralEigenvalues(RealVector& re, RealVector& im, RealMatrix& a) {
    const int n = a.rows;
    RealVector work;
    if (!work.Allocate(std::max(5 * n, 1), TempMatrixAllocator)) return 0;
    // The workspace is split in three: 3n doubles for dgeev, then n real and n imaginary parts.
    // Keeping the parts contiguous here lets re and im have any stride.
    double* real = work.data + 3 * static_cast<ptrdiff_t>(n);
    double* imaginary = real + n;
    int info = 0;
    if (a.HasNA()) {
        // Pretending that all n values failed sends a matrix with missing entries through the
        // failure branch below, which sets every pair to NA.
        info = n;
    } else if (n > 0) {
        int lwork = std::max(3 * n, 1);
        double none = 0;
        dgeev_("N", "N", &n, a.data, &a.ld, real, imaginary, &none, &kOne, &none, &kOne, work.data, &lwork, &info,
               1, 1);
    }
    if (info != 0) {
        dcopy_(&n, real, &kOne, re.data, &re.stride);
        dcopy_(&n, imaginary, &kOne, im.data, &im.stride);
        // After a failed iteration dgeev has valid eigenvalues only from position info on
        // (0-based). With n = 5 and info = 2, entries 0 and 1 become NA and 2 to 4 are kept, not
        // sorted.
        for (int i = 0; i < info && i < n; ++i) {
            re[i] = NA;
            im[i] = NA;
        }
        return info;
    }
    // Order the pairs by modulus, largest first.
    RealVector modulus;
    IntVector order;
    if (!modulus.Allocate(n, TempMatrixAllocator) || !order.Allocate(n, TempMatrixAllocator)) return 0;
    for (int i = 0; i < n; ++i) {
        modulus[i] = Modulus(real[i], imaginary[i]);
        order[i] = i;
    }
    SortIndexByDouble(n, order.data, modulus.data, true);
    // Both parts go through the same order, which keeps each real part with its imaginary part.
    PermuteByIndex(n, real, order.data);
    PermuteByIndex(n, imaginary, order.data);
    dcopy_(&n, real, &kOne, re.data, &re.stride);
    dcopy_(&n, imaginary, &kOne, im.data, &im.stride);
    return 0;
}

// ---- symmetric eigen decompositions ----

int SymEigen(RealVector& w, RealMatrix& z, PackedSymMatrix& a, int method) {
    const int n = a.order;
    if (n == 0) return 0;
    int info = 0;
    int ldz = std::max(z.ld, 1);
    if (method != 0) {
        // These are the lengths dspevd prescribes when vectors are wanted; for n = 10, 161 doubles
        // and 53 integers.
        int64_t lwork64 = 1 + 6 * static_cast<int64_t>(n) + static_cast<int64_t>(n) * n;
        int lwork = static_cast<int>(lwork64);
        int liwork = 3 + 5 * n;
        RealVector work;
        IntVector iwork;
        if (!work.Allocate(lwork64, TempMatrixAllocator)) return 0;
        if (!iwork.Allocate(liwork, TempMatrixAllocator)) return 0;
        dspevd_("V", "L", &n, a.data, w.data, z.data, &ldz, work.data, &lwork, iwork.data, &liwork, &info, 1, 1);
    } else {
        RealVector work;
        if (!work.Allocate(3 * static_cast<int64_t>(n), TempMatrixAllocator)) return 0;
        dspev_("V", "L", &n, a.data, w.data, z.data, &ldz, work.data, &info, 1, 1);
    }
    if (info > 0) {
        w.Fill(NA);
        FillNA(z);
    }
    // LAPACK gives ascending order; ours is from the largest down.
    VecReverse(&n, w.data, &w.stride);
    // The columns must turn round together with w, so that column i stays the vector of w[i].
    z.ReverseColumns();
    return info;
}

RealVector SymEigenvalues(const PackedSymMatrix& a, RealMatrix& z) {
    // SymEigen overwrites its packed argument, so the caller's matrix is protected by a clone.
    PackedSymMatrix copy = a.Clone();
    RealVector w;
    if (!w.Allocate(a.order)) return w;
    if (SymEigen(w, z, copy, 0) != 0) {
        RaiseMatpackError(kMatpackEigenIterations);
        w.Fill(NA);
    }
    return w;
}

void SymPseudoInverseInto(PackedSymMatrix& result, const PackedSymMatrix& a, RealMatrix& z, double tolerance) {
    // The result doubles as SymEigen's scratch matrix, which spares a second copy; z is left
    // holding the eigenvectors.
    result.CopyFrom(a);
    RealVector w;
    if (!w.Allocate(a.order, TempMatrixAllocator)) return;
    if (SymEigen(w, z, result, 0) != 0) {
        RaiseMatpackError(kMatpackEigenIterations);
        result.Fill(NA);
        return;
    }
    PackedPseudoInverseFromEigen(result, w, z, tolerance);
}

PackedSymMatrix SymPseudoInverse(const PackedSymMatrix& a, double tolerance) {
    PackedSymMatrix result;
    // Allocated without the temporary allocator because it is returned; z is needed only during
    // the call.
    if (!result.Allocate(a.order)) return result;
    RealMatrix z;
    if (!z.Allocate(a.order, a.order, TempMatrixAllocator)) return result;
    SymPseudoInverseInto(result, a, z, tolerance);
    return result;
}

namespace {

// A := sum of value(w_i) z_i z_i'; stops at the first non-finite value.
template <class Value>
int SumOverEigenpairs(PackedSymMatrix& a, RealMatrix& z, RealVector& w, Value value) {
    const int n = a.order;
    if (SymEigen(w, z, a, 0) != 0) return -1;
    // The eigenpairs are now in w and z, so A can be cleared and rebuilt by one rank-one update of
    // its lower triangle per pair.
    a.Fill(0);
    for (int i = 0; i < n; ++i) {
        double x = value(w[i]);
        if (IsMissing(x)) return i + 1;
        dspr_("L", &n, &x, &z(0, i), &kOne, a.data, 1);
    }
    return 0;
}

// A copy of A run through one of the Into operations; on failure the error
// of its kind and NA everywhere.
template <class Run>
PackedSymMatrix FunctionResult(const PackedSymMatrix& a, Run run) {
    PackedSymMatrix result = a.Clone();
    RealVector w;
    RealMatrix z;
    if (!w.Allocate(a.order) || !z.Allocate(a.order, a.order)) return result;
    int status = run(result, z, w);
    if (status == 0) return result;
    // The sign of the status selects the error: negative for the eigen iteration, positive for an
    // eigenvalue the function cannot map.
    RaiseMatpackError(status < 0 ? kMatpackEigenIterations : kMatpackNearSingular);
    result.Fill(NA);
    return result;
}

}  // namespace

int SymEigenFunctionInto(PackedSymMatrix& a, RealMatrix& z, RealVector& w, double (*f)(double)) {
    return SumOverEigenpairs(a, z, w, f);
}

int SymEigenPowerInto(PackedSymMatrix& a, RealMatrix& z, RealVector& w, double p) {
    return SumOverEigenpairs(a, z, w, [p](double lambda) { return std::pow(lambda, p); });
}

PackedSymMatrix SymMatrixFunction(const PackedSymMatrix& a, double (*f)(double)) {
    return FunctionResult(a, [f](PackedSymMatrix& m, RealMatrix& z, RealVector& w) {
        return SymEigenFunctionInto(m, z, w, f);
    });
}

PackedSymMatrix SymMatrixPower(const PackedSymMatrix& a, double p) {
    return FunctionResult(a, [p](PackedSymMatrix& m, RealMatrix& z, RealVector& w) {
        return SymEigenPowerInto(m, z, w, p);
    });
}
