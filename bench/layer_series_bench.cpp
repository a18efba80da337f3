// Coding 10 series of 10^6 observations into layer series data and decoding them forwards and backwards.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/numbers/na.h"
#include "graph/gr_series.h"

namespace {

// Three benchmarks time loading values into GrSeries objects and reading them back, all from one
// shared data set. Data() and Mask() build their contents on the first call and return the same
// objects afterwards. Coded() loads every series through the mask into new objects: BM_Code runs
// it inside the timed loop, while the two decoding benchmarks run it once beforehand and time only
// the reads.
constexpr int kSeries = 10;
constexpr int kObservations = 1000000;

// Normal values with 5% NA and 1% outliers, the same shape as the numpy peer's.
const std::vector<std::vector<double>>& Data() {
    static const std::vector<std::vector<double>> data = [] {
        // The fixed seed makes repeated runs with the same standard library work on the same
        // values.
        std::mt19937_64 generator(424242);
        std::normal_distribution<double> normal(0.0, 1.0);
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        std::vector<std::vector<double>> series(kSeries, std::vector<double>(kObservations));
        for (auto& values : series)
            for (double& v : values) {
                double draw = uniform(generator);
                // One uniform draw picks the kind of value: 0.03 gives NA, 0.055 a normal value
                // times 10^4, and 0.5 a plain normal value.
                v = draw < 0.05 ? NA : draw < 0.06 ? normal(generator) * 1e4 : normal(generator);
            }
        return series;
    }();
    return data;
}

const GraphSampleMask& Mask() {
    static const GraphSampleMask mask = [] {
        GraphSampleMask m;
        m.included.assign(kObservations, 1);
        return m;
    }();
    return mask;
}

std::vector<GrSeries> Coded() {
    std::vector<GrSeries> coded(kSeries);
    for (int s = 0; s < kSeries; ++s) coded[static_cast<size_t>(s)].LoadData(Mask(), Data()[static_cast<size_t>(s)].data());
    return coded;
}

void BM_Code(benchmark::State& state) {
    // Draws the data before timing starts, or the first iteration would also pay for generating
    // 10^7 values.
    Data();
    for (auto _ : state) {
        std::vector<GrSeries> coded = Coded();
        benchmark::DoNotOptimize(coded.data());
    }
    // The product starts from the 64-bit iteration count, so it does not overflow an int: 300
    // iterations already give 3 x 10^9 items.
    state.SetItemsProcessed(state.iterations() * kSeries * kObservations);
}
BENCHMARK(BM_Code)->Unit(benchmark::kMillisecond);

void BM_DecodeForward(benchmark::State& state) {
    std::vector<GrSeries> coded = Coded();
    std::vector<double> out(kObservations);
    for (auto _ : state) {
        for (GrSeries& series : coded)
            for (int32_t i = 0; i < kObservations; ++i) out[static_cast<size_t>(i)] = series.GetValue(i);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kSeries * kObservations);
}
BENCHMARK(BM_DecodeForward)->Unit(benchmark::kMillisecond);

void BM_DecodeBackward(benchmark::State& state) {
    std::vector<GrSeries> coded = Coded();
    std::vector<double> out(kObservations);
    for (auto _ : state) {
        // The index must be signed, since the loop ends when it reaches -1.
        for (GrSeries& series : coded)
            for (int32_t i = kObservations - 1; i >= 0; --i) out[static_cast<size_t>(i)] = series.GetValue(i);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kSeries * kObservations);
}
BENCHMARK(BM_DecodeBackward)->Unit(benchmark::kMillisecond);

}  // namespace
