// Times the two smoothing engines behind the statistical layers at the
// sizes their peers are compared at: a binned Epanechnikov density of 10^6
// values on 401 grid points, and a nearest-neighbour fit of 10^5 pairs
// (span 0.3, about 100 evaluation points, 3 robustness passes).
// bench/statlayers_peers.py runs KernSmooth's bkde and R's density on the
// same values and R's lowess on the same pairs in the same run: with
// OSTREL_BENCH_DATA naming its folder the data are read from there
// (little-endian float64 files kx.f64, lx.f64, ly.f64), else drawn here
// with the same shapes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "bench_data.h"
#include "core/text/current_error.h"
#include "statlayers/kernel_smoothing.h"
#include "statlayers/layer_choices.h"
#include "statlayers/layer_options.h"
#include "statlayers/scatter_computations.h"

namespace {

constexpr int kDensityValues = 1000000;
constexpr int kFitPairs = 100000;

// A standard normal draw from two uniforms (Box-Muller).
double NormalDraw(uint64_t& state) {
    const double u = (static_cast<double>(NextXorshift(state) >> 11) + 0.5) * (1.0 / 9007199254740992.0);
    const double v = static_cast<double>(NextXorshift(state) >> 11) * (1.0 / 9007199254740992.0);
    return std::sqrt(-2 * std::log(u)) * std::cos(6.283185307179586 * v);
}

struct Data {
    std::vector<double> kx, lx, ly;
    Data() {
        const char* folder = std::getenv("OSTREL_BENCH_DATA");
        if (ReadBenchData(folder, "kx.f64", kDensityValues, kx) && ReadBenchData(folder, "lx.f64", kFitPairs, lx) &&
            ReadBenchData(folder, "ly.f64", kFitPairs, ly))
            return;
        uint64_t state = 88172645463325252ull;
        kx.resize(kDensityValues);
        for (double& v : kx) v = NormalDraw(state);
        lx.resize(kFitPairs);
        ly.resize(kFitPairs);
        for (int i = 0; i < kFitPairs; ++i) {
            lx[i] = 10.0 * static_cast<double>(NextXorshift(state) >> 11) * (1.0 / 9007199254740992.0);
            ly[i] = std::sin(lx[i]) + 0.3 * NormalDraw(state);
        }
    }
};

const Data& TheData() {
    static const Data data;
    return data;
}

// The bandwidth and grid of the peers: h = 0.3, the range widened by 3h.
void BM_BinnedEpanechnikovDensity(benchmark::State& state) {
    const Data& data = TheData();
    const auto extremes = std::minmax_element(data.kx.begin(), data.kx.end());
    const double h = 0.3, lo = *extremes.first - 3 * h, hi = *extremes.second + 3 * h;
    KernelValues kv;
    kv.kernel = 0;
    kv.gridPoints = 401;
    for (auto _ : state) {
        LayerMatrix out;
        KernelDensityBinned(data.kx.data(), kDensityValues, out, h, lo, hi, kv);
        if (ErrorPending()) state.SkipWithError("density failed");
        benchmark::DoNotOptimize(out.values.data());
    }
}
BENCHMARK(BM_BinnedEpanechnikovDensity)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NearestNeighbourFit(benchmark::State& state) {
    const Data& data = TheData();
    std::vector<int> sample(kFitPairs);
    std::iota(sample.begin(), sample.end(), 0);
    LocalRegOptions options;
    options.bandwidth = 0.3;
    options.evalPoints = 100;
    options.robustIterations = 3;
    for (auto _ : state) {
        LayerMatrix out;
        std::vector<double> spans;
        ComputeLocalRegFit(out, spans, data.lx.data(), data.ly.data(), sample, options, nullptr, kFitPairs);
        if (ErrorPending() || out.columns < 100) state.SkipWithError("fit failed");
        benchmark::DoNotOptimize(out.values.data());
    }
}
BENCHMARK(BM_NearestNeighbourFit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
