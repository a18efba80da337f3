// Times CLASSIFY by 10 quantile classes of 10^7 observations (the sort of
// the sample, the quantiles, the edge walk and the labels) and the
// statistics of STATBY over the same number of observations in 1,000
// categories (the classification by value, then the mean, median and both
// quartiles at every cell and margin). bench/binning_peers.py runs R's cut
// with tapply and pandas' qcut with groupby(...).quantile on the same data
// in the same run: with OSTREL_BENCH_DATA naming its folder the data are
// read from there (little-endian float64 files), else drawn here with the
// same shapes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_page.h"
#include "core/objects/option_list.h"
#include "data/samples/sample.h"
#include "stats/binning/classify.h"
#include "stats/binning/classify_options.h"
#include "stats/cell_statistics.h"
#include "stats/classifier.h"
#include "stats/view_tables.h"

namespace {

struct Data {
    std::vector<double> groups, values;
    Data() {
        const char* folder = std::getenv("OSTREL_BENCH_DATA");
        if (ReadBenchData(folder, "g.f64", kBenchObservations, groups) &&
            ReadBenchData(folder, "y.f64", kBenchObservations, values))
            return;
        uint64_t state = 88172645463325252ull;
        groups.resize(kBenchObservations);
        values.resize(kBenchObservations);
        for (int i = 0; i < kBenchObservations; ++i) {
            groups[i] = static_cast<double>(NextXorshift(state) % 1000);
            values[i] = static_cast<double>(NextXorshift(state) >> 11) * (1.0 / 9007199254740992.0);
        }
    }
};

const Data& TheData() {
    static const Data data;
    return data;
}

void BM_ClassifyQuantiles(benchmark::State& state) {
    const Data& data = TheData();
    BenchStore store;
    std::unique_ptr<sample> range(CopyOfCurrentSample());
    RealVector source, output;
    source.Allocate(kBenchObservations);
    output.Allocate(kBenchObservations);
    for (int i = 0; i < kBenchObservations; ++i) source[i] = data.values[i];
    ClassifyOptTrans record("Y");
    OptionList options;
    options.Add("method=quants");
    record.Parse(&options, "10");
    for (auto _ : state) {
        std::vector<std::string> labels;
        if (!range || !ClassifySeriesValues(record, source, *range, output, labels) || labels.size() != 10)
            state.SkipWithError("classification failed");
        benchmark::DoNotOptimize(output.data);
    }
}
BENCHMARK(BM_ClassifyQuantiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatByMeanMedianQuartiles(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        Classifier c(kBenchObservations);
        c.AddValueDimension(data.groups.data());
        c.DropCategoryZero();
        std::vector<double> means, medians, lower, upper;
        StatisticTableWithMargins(means, data.values.data(), c, kCellMean, true);
        StatisticTableWithMargins(medians, data.values.data(), c, kCellMedian, true);
        StatisticTableWithMargins(lower, data.values.data(), c, kCellQuantile, true, 0.25, 0);
        StatisticTableWithMargins(upper, data.values.data(), c, kCellQuantile, true, 0.75, 0);
        benchmark::DoNotOptimize(upper.data());
        if (c.CellCount() != 1000) state.SkipWithError("wrong classification");
    }
}
BENCHMARK(BM_StatByMeanMedianQuartiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
