// Times a 100 x 50 cross tabulation of 10^7 observations (the classifier
// by distinct values, the counts with margins, the expected counts and the
// tests of independence) and the statistics by cell of a series over the
// same classification (the classification, then the mean and the variance
// at every cell and margin). bench/tabulation_peers.py runs pandas on the
// same data in the same run: with OSTREL_BENCH_DATA naming its folder the
// data are read from there (little-endian float64 files), else drawn here
// with the same shapes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "stats/cell_statistics.h"
#include "stats/classifier.h"
#include "stats/tabulation_counts.h"

#include "bench_data.h"

namespace {

constexpr int kObservations = 10000000;

struct Data {
    std::vector<double> rows, columns, values;
    Data() {
        const char* folder = std::getenv("OSTREL_BENCH_DATA");
        if (ReadBenchData(folder, "a.f64", kObservations, rows) && ReadBenchData(folder, "b.f64", kObservations, columns) &&
            ReadBenchData(folder, "x.f64", kObservations, values))
            return;
        uint64_t state = 88172645463325252ull;
        rows.resize(kObservations);
        columns.resize(kObservations);
        values.resize(kObservations);
        for (int i = 0; i < kObservations; ++i) {
            rows[i] = static_cast<double>(NextXorshift(state) % 100);
            columns[i] = static_cast<double>(NextXorshift(state) % 50);
            values[i] = static_cast<double>(NextXorshift(state) >> 11) * (1.0 / 9007199254740992.0);
        }
    }
};

const Data& TheData() {
    static const Data data;
    return data;
}

Classifier Classify(const Data& data) {
    Classifier c(kObservations);
    c.AddValueDimension(data.rows.data());
    c.AddValueDimension(data.columns.data());
    c.DropCategoryZero();
    return c;
}

void BM_CrossTabulation(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        Classifier c = Classify(data);
        TabulationCounts counts(c);
        const std::vector<double>& expected = counts.OverallExpected();
        const std::vector<LayerTest> tests = counts.IndependenceTests(counts.KeepNothing());
        benchmark::DoNotOptimize(expected.data());
        benchmark::DoNotOptimize(tests.data());
        if (c.CellCount() != 5000 || counts.Total() != kObservations) state.SkipWithError("wrong table");
    }
}
BENCHMARK(BM_CrossTabulation)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatisticsByCell(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        Classifier c = Classify(data);
        std::vector<double> means, variances;
        StatisticTableWithMargins(means, data.values.data(), c, kCellMean, true);
        StatisticTableWithMargins(variances, data.values.data(), c, kCellVariance, true);
        benchmark::DoNotOptimize(means.data());
        benchmark::DoNotOptimize(variances.data());
    }
}
BENCHMARK(BM_StatisticsByCell)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
