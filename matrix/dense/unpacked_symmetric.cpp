// Unpacking and packing the lower triangle, and the full-storage LAPACK calls
// of the blocked road of the packed symmetric factorisations.
#include "matrix/dense/unpacked_symmetric.h"

#include <cstdint>
#include <cstring>

#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/lapack_blas.h"

bool UnpackLower(RealMatrix& full, const PackedSymMatrix& a) {
    const int n = a.order;
    if (n < kBlockedSymmetricOrder) return false;
    const bool nothingPending = !ErrorPending();
    if (!full.Allocate(n, n, TempMatrixAllocator)) {
        if (nothingPending) ClearError();
        return false;
    }
    CopyLowerInto(full, a);
    return true;
}

// Column j of the packed lower triangle is the n - j contiguous doubles from
// (j, j); in full storage they are contiguous as well.
void CopyLowerInto(RealMatrix& full, const PackedSymMatrix& a) {
    const int n = a.order;
    for (int j = 0; j < n; ++j)
        std::memcpy(&full(j, j), a.At(j, j), sizeof(double) * static_cast<size_t>(n - j));
}

void PackLower(PackedSymMatrix& a, const RealMatrix& full) {
    const int n = a.order;
    for (int j = 0; j < n; ++j)
        std::memcpy(a.At(j, j), &full(j, j), sizeof(double) * static_cast<size_t>(n - j));
}

int FullCholesky(RealMatrix& a) {
    int info = 0;
    dpotrf_("L", &a.rows, a.data, &a.ld, &info, 1);
    return info;
}

int FullCholeskyInverse(RealMatrix& l) {
    int info = 0;
    dpotri_("L", &l.rows, l.data, &l.ld, &info, 1);
    return info;
}

int FullBunchKaufman(RealMatrix& a, IntVector& pivots) {
    int n = a.rows, info = 0;
    // The workspace query gives the block size's optimum (n x the block size).
    double optimal = 0.0;
    const int query = -1;
    dsytrf_("L", &n, a.data, &a.ld, pivots.data, &optimal, &query, &info, 1);
    int lwork = optimal >= 1.0 ? static_cast<int>(optimal) : 1;
    RealVector work;
    const bool nothingPending = !ErrorPending();
    if (!work.Allocate(lwork, TempMatrixAllocator)) {
        // No room for the blocks: one double makes dsytrf take its unblocked
        // code, and the missing workspace is no error.
        if (nothingPending) ClearError();
        lwork = 1;
        dsytrf_("L", &n, a.data, &a.ld, pivots.data, &optimal, &lwork, &info, 1);
        return info;
    }
    dsytrf_("L", &n, a.data, &a.ld, pivots.data, work.data, &lwork, &info, 1);
    return info;
}

void FullBunchKaufmanInverse(RealMatrix& factor, const IntVector& pivots) {
    int n = factor.rows, info = 0;
    RealVector work;
    if (!work.Allocate(n, TempMatrixAllocator)) return;
    dsytri_("L", &n, factor.data, &factor.ld, pivots.data, work.data, &info, 1);
}
