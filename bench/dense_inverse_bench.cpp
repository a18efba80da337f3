// Times the inverses of the dense core: Cholesky and LU inverses of 500 x 500
// and 2000 x 2000 matrices, and the packed symmetric inverse.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/factorisations.h"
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

void BM_CholeskyInverse(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RealMatrix full;
    FillSpd(full, n);
    PackedSymMatrix a = PackedOf(full);
    for (auto _ : state) {
        PackedSymMatrix work = a.Clone();
        double rcond = 0;
        PackedCholesky(work, &rcond);
        PackedCholeskyInverse(work);
        benchmark::DoNotOptimize(work.data);
    }
    ClearError();
}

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

}  // namespace

BENCHMARK(BM_LUInverse)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CholeskyInverse)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackedSymInverse)->Args({500, 0})->Args({500, 1})->Args({2000, 0})->Unit(benchmark::kMillisecond);
