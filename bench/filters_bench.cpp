// Times the Hodrick-Prescott trend at n = 10^6, the asymmetric and the
// symmetric Christiano-Fitzgerald filters of a random walk under MA(2)
// innovations at T = 2,000 and T = 500, and single exponential smoothing
// with its parameter estimated at n = 10^6, each from the values to the
// filtered series. bench/filters_peers.py times statsmodels' hpfilter,
// cffilter and ExponentialSmoothing and R's mFilter cffilter on the same
// random walk (increments from the same 32-bit linear congruential
// generator) in the same run.
//
// The per-window systems: the I(0) ones are banded Toeplitz matrices,
// factored by the banded LU; the I(1) ones are banded but for their two
// constraint rows, and are solved through the banded LU of their band with
// a rank-two (Woodbury) correction for those rows. CFASYM factors its one
// system of order T once and solves the T/2 right-hand sides in O(T q)
// each; CFSYM factors one system per window size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "stats/filters/band_pass_weights.h"
#include "stats/filters/exponential_smoothing.h"
#include "stats/filters/hodrick_prescott.h"

namespace {

std::vector<double> RandomWalk(int n) {
    std::vector<double> walk(static_cast<size_t>(n));
    uint64_t x = 12345;
    double level = 0;
    for (int k = 0; k < n; ++k) {
        x = (1664525 * x + 1013904223) % 4294967296ULL;
        level += static_cast<double>(x) / 4294967296.0 - 0.5;
        walk[static_cast<size_t>(k)] = level;
    }
    return walk;
}

void BM_HodrickPrescott(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> y = RandomWalk(n);
    std::vector<double> trend(y.size());
    for (auto _ : state) {
        HodrickPrescottTrend(y.data(), n, 1600, trend.data());
        benchmark::DoNotOptimize(trend.data());
    }
}
BENCHMARK(BM_HodrickPrescott)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ChristianoFitzgerald(benchmark::State& state) {
    const int T = static_cast<int>(state.range(0));
    const std::vector<double> y = RandomWalk(T);
    BandPassSpec spec;
    spec.type = static_cast<int>(state.range(1));
    spec.integrated = 1;
    spec.low = 6;
    spec.high = 32;
    spec.theta = {1, 0.5, 0.25};
    std::vector<double> x(y.size()), cycle, fixed;
    for (auto _ : state) {
        DetrendForBandPass(y.data(), T, kDetrendNone, x.data());
        RunBandPassKernel(spec, x, cycle, fixed, nullptr);
        benchmark::DoNotOptimize(cycle.data());
    }
}
BENCHMARK(BM_ChristianoFitzgerald)
    ->Args({2000, kFilterCFAsymmetric})
    ->Args({500, kFilterCFSymmetric})
    ->Unit(benchmark::kMillisecond);

void BM_ExponentialSmoothingEstimated(benchmark::State& state) {
    const std::vector<double> y = RandomWalk(static_cast<int>(state.range(0)));
    SmoothingModel model;
    model.method = kSmoothSingle;
    for (auto _ : state) {
        SmoothingFit fit;
        FitExponentialSmoothing(model, y, 0, fit);
        benchmark::DoNotOptimize(fit.alpha);
    }
}
BENCHMARK(BM_ExponentialSmoothingEstimated)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
