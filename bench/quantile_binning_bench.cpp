// Times quantile groups of a factor of 10^7 values (5 groups, continuous
// and with 50 tied values) as the categorical graphs form them, by
// selections around the cuts, against the full stable sort of the values
// that grouping needs without them (the sort alone, the counting after it
// left out).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "data/categories/category_dims.h"
#include "data/categories/category_source.h"

namespace {

constexpr int kObservations = 10000000;

std::vector<double> Values(bool tied) {
    std::vector<double> values(static_cast<size_t>(kObservations));
    uint64_t state = 88172645463325252ull;
    for (double& v : values) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        v = tied ? static_cast<double>(state % 50) : static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
    }
    return values;
}

void BM_QuantileGroupsBySelection(benchmark::State& state) {
    const ArrayCategorySource source("X", Values(state.range(0) != 0));
    std::vector<int> map(static_cast<size_t>(kObservations));
    std::iota(map.begin(), map.end(), 0);
    for (auto _ : state) {
        CategoryCoding coding(kObservations);
        std::vector<int> positions = map;
        uint32_t flags = kDimMissingNotApart;
        benchmark::DoNotOptimize(coding.AddSeriesDimension(source, positions, map.data(), kBinQuantiles, 5, nullptr, &flags));
    }
}
BENCHMARK(BM_QuantileGroupsBySelection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FullSortOfTheValues(benchmark::State& state) {
    const std::vector<double> values = Values(state.range(0) != 0);
    for (auto _ : state) {
        std::vector<size_t> order(values.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&values](size_t a, size_t b) { return values[a] < values[b]; });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_FullSortOfTheValues)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
