// Times the factorisations and inverses of the dense core at orders 500 and
// 2000: the LU inverse, the packed Cholesky factor alone and with its
// inverse, the packed symmetric inverse by both routes, the clones the
// inverses start from, and as same-process references full-storage dpotrf
// and dpotri through the same BLAS.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/factorisations.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/packed_factorisations.h"

namespace {

// A well-conditioned symmetric positive definite matrix, full and packed.
void FillSpd(RealMatrix& full, int n) {
    full.Allocate(n, n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) full(i, j) = i == j ? n : std::cos(0.01 * (i + 1) * (j + 1)) / 2;
}

PackedSymMatrix PackedOf(const RealMatrix& full) {
    PackedSymMatrix packed;
    packed.Allocate(full.rows);
    for (int j = 0; j < full.rows; ++j)
        for (int i = j; i < full.rows; ++i) *packed.At(i, j) = full(i, j);
    return packed;
}

void BM_LUInverse(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RealMatrix a;
    FillSpd(a, n);
    a(0, n - 1) += 1.0;  // not symmetric
    IntVector pivots;
    pivots.Allocate(n);
    for (auto _ : state) {
        RealMatrix work = a.Clone();
        double rcond = 0;
        LUFactor(work, pivots, &rcond);
        LUInverse(work, pivots);
        benchmark::DoNotOptimize(work.data);
    }
    ClearError();
}

// The packed Cholesky factor alone, or with its condition estimate and the
// inverse from it.
void PackedCholeskySteps(benchmark::State& state, bool inverse) {
    const int n = static_cast<int>(state.range(0));
    RealMatrix full;
    FillSpd(full, n);
    PackedSymMatrix a = PackedOf(full);
    for (auto _ : state) {
        PackedSymMatrix work = a.Clone();
        double rcond = 0;
        PackedCholesky(work, inverse ? &rcond : nullptr);
        if (inverse) PackedCholeskyInverse(work);
        benchmark::DoNotOptimize(work.data);
    }
    ClearError();
}
void BM_PackedCholeskyFactor(benchmark::State& state) { PackedCholeskySteps(state, false); }
void BM_CholeskyInverse(benchmark::State& state) { PackedCholeskySteps(state, true); }

// The route chooser every symmetric inversion uses (Cholesky with its
// condition check, falling back to Bunch-Kaufman).
void BM_PackedSymInverse(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RealMatrix full;
    FillSpd(full, n);
    PackedSymMatrix a = PackedOf(full);
    if (state.range(1)) a.ShiftDiagonal(0, -1.5 * n);  // indefinite: the Bunch-Kaufman route
    for (auto _ : state) {
        PackedSymMatrix inverse = PackedSymInverse(a, 2.220446049250313e-16);
        benchmark::DoNotOptimize(inverse.data);
    }
    ClearError();
}

// Full-storage dpotrf (+ dpotri) of the same matrix through the same BLAS.
void FullCholesky(benchmark::State& state, bool inverse) {
    const int n = static_cast<int>(state.range(0));
    RealMatrix full;
    FillSpd(full, n);
    for (auto _ : state) {
        RealMatrix work = full.Clone();
        int info = 0;
        dpotrf_("L", &n, work.data, &work.ld, &info, 1);
        if (inverse) dpotri_("L", &n, work.data, &work.ld, &info, 1);
        benchmark::DoNotOptimize(work.data);
    }
}
void BM_RefDpotrf(benchmark::State& state) { FullCholesky(state, false); }
void BM_RefDpotrfDpotri(benchmark::State& state) { FullCholesky(state, true); }

// The copies the inverses make first (n x n and n(n + 1)/2 doubles): with
// freed large blocks kept committed for reuse, a clone costs the copy and no
// page faults.
void BM_RealMatrixClone(benchmark::State& state) {
    RealMatrix full;
    FillSpd(full, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RealMatrix work = full.Clone();
        benchmark::DoNotOptimize(work.data);
    }
}

void BM_PackedClone(benchmark::State& state) {
    RealMatrix full;
    FillSpd(full, static_cast<int>(state.range(0)));
    PackedSymMatrix a = PackedOf(full);
    for (auto _ : state) {
        PackedSymMatrix work = a.Clone();
        benchmark::DoNotOptimize(work.data);
    }
}

}  // namespace

BENCHMARK(BM_LUInverse)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CholeskyInverse)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackedSymInverse)->Args({500, 0})->Args({500, 1})->Args({2000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackedCholeskyFactor)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefDpotrf)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefDpotrfDpotri)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealMatrixClone)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackedClone)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
