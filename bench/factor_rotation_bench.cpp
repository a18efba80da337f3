// Times factor rotation from many starts: 1,000 oblique oblimin (quartimin)
// rotations and 1,000 oblique geomin rotations of one 50 x 5 loadings
// matrix, each from its own starting matrix. bench/factor_rotation_peers.sh
// times statsmodels' rotate_factors(A, 'oblimin', 0, 'oblique', T=T0) and
// GPArotation's geominQ(A, Tmat=T0) over the same matrices in the same run.
#include <benchmark/benchmark.h>

#include <cmath>

#include "stats/factor/factor_rotation.h"

namespace {

constexpr int kP = 50, kM = 5, kStarts = 1000;

// The formulas the peer scripts repeat: a simple structure with a smooth
// disturbance, and starts with unit columns.
RealMatrix Loadings() {
    RealMatrix a;
    a.Allocate(kP, kM);
    for (int i = 0; i < kP; ++i)
        for (int j = 0; j < kM; ++j) a(i, j) = (i % kM == j ? 0.7 : 0.15) + 0.1 * std::sin(i * 7.0 + j * 3.0);
    return a;
}

void Start(RealMatrix& t, int s) {
    for (int j = 0; j < kM; ++j) {
        double norm = 0;
        for (int i = 0; i < kM; ++i) {
            t(i, j) = (i == j ? 1.0 : 0.0) + 0.25 * std::sin(1.0 + s * 25.0 + i * 5.0 + j);
            norm += t(i, j) * t(i, j);
        }
        for (int i = 0; i < kM; ++i) t(i, j) /= std::sqrt(norm);
    }
}

void RunStarts(benchmark::State& state, int method, double parameter) {
    RealMatrix a = Loadings(), l, t;
    l.Allocate(kP, kM);
    t.Allocate(kM, kM);
    RealVector params;
    params.Allocate(1);
    params[0] = parameter;
    for (auto _ : state) {
        double total = 0;
        for (int s = 0; s < kStarts; ++s) {
            Start(t, s);
            total += RotateOblique(l, t, a, method, params, false, 1e-5, 1000, RotationOutputs());
        }
        benchmark::DoNotOptimize(total);
    }
}

void BM_ObliminStarts50x5(benchmark::State& state) { RunStarts(state, kRotOblimin, 0.0); }
void BM_GeominStarts50x5(benchmark::State& state) { RunStarts(state, kRotGeomin, 0.01); }

}  // namespace

BENCHMARK(BM_ObliminStarts50x5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeominStarts50x5)->Unit(benchmark::kMillisecond);
