// Times the correlogram of 10^6 observations at 36 lags (autocorrelations,
// partial autocorrelations, Q-statistics and probabilities), the moments
// and quartiles of 10^7 values, and the pairwise Granger tests of 10 series
// of 10^5 observations with 4 lags. bench/descriptive_stats_peers.py times
// statsmodels and numpy on the same data in the same run: with
// OSTREL_BENCH_DATA naming its folder the data are read from there
// (little-endian float64 files), else drawn here with the same shapes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "matrix/functions/sample_moments.h"
#include "stats/correlogram.h"
#include "stats/granger_causality.h"
#include "stats/observation_span.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr size_t kCorrelogramCount = 1000000;
constexpr size_t kMomentCount = 10000000;
constexpr int kGrangerSeries = 10;
constexpr int kGrangerCount = 100000;

bool ReadFile(const char* name, std::vector<double>& out, size_t count) {
    const char* folder = std::getenv("OSTREL_BENCH_DATA");
    if (!folder) return false;
    const std::string path = std::string(folder) + "/" + name;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    out.resize(count);
    const size_t read = std::fread(out.data(), sizeof(double), count, file);
    std::fclose(file);
    return read == count;
}

// An AR(1) with coefficient 0.5 over uniform draws, when no data are given.
std::vector<double> Drawn(size_t count, uint64_t state) {
    std::vector<double> x(count);
    double previous = 0.0;
    for (size_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        previous = 0.5 * previous + static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0) - 0.5;
        x[i] = previous;
    }
    return x;
}

// The data of one benchmark, read or drawn once and kept for the run.
const std::vector<double>& Data(const char* name, size_t count, uint64_t seed) {
    static std::vector<std::pair<std::string, std::vector<double>>*> kept;
    for (const auto* entry : kept)
        if (entry->first == name) return entry->second;
    auto* entry = new std::pair<std::string, std::vector<double>>(name, {});
    if (!ReadFile(name, entry->second, count)) entry->second = Drawn(count, seed);
    kept.push_back(entry);
    return entry->second;
}

void BM_Correlogram36(benchmark::State& state) {
    const std::vector<double>& x = Data("acf.f64", kCorrelogramCount, 88172645463325252ull);
    for (auto _ : state) {
        ObservationSpan span;
        span.values = x;
        span.included.assign(x.size(), 1);
        span.sectionStart.assign(x.size(), 0);
        span.UpdateBounds();
        CorrelogramResult result;
        ComputeCorrelogram(span, 36, 0, result);
        benchmark::DoNotOptimize(result.pac.data());
    }
}
BENCHMARK(BM_Correlogram36)->Unit(benchmark::kMillisecond);

// Count, mean, variance, skewness, kurtosis and extremes, then the three
// quartiles (the linear interpolation of numpy's percentile, definition 5).
void BM_MomentsAndQuartiles(benchmark::State& state) {
    const std::vector<double>& x = Data("moments.f64", kMomentCount, 0x9e3779b97f4a7c15ull);
    std::vector<double> valid(x.size());
    const double p[] = {0.25, 0.5, 0.75};
    double quartiles[3] = {};
    for (auto _ : state) {
        SampleMoments moments;
        ColumnMoments(moments, x.data(), static_cast<int>(x.size()));
        size_t kept = 0;
        for (double v : x) {
            valid[kept] = v;
            kept += IsMissing(v) ? 0 : 1;
        }
        QuantilesOfDoubles(3, quartiles, 1, static_cast<int>(kept), valid.data(), p, kQuantileGumbel, false);
        benchmark::DoNotOptimize(moments.kurtosis);
        benchmark::DoNotOptimize(quartiles[1]);
    }
}
BENCHMARK(BM_MomentsAndQuartiles)->Unit(benchmark::kMillisecond);

struct GrangerPage {
    GrangerPage() {
        StartData();
        StartWorkfile();
        SetCurrentWorkfile(&page);
        page.InitPage(kFrequencyUndated, "1", std::to_string(kGrangerCount).c_str(), 1, 0);
        const std::vector<double>& all = Data("granger.f64", static_cast<size_t>(kGrangerSeries) * kGrangerCount, 2463534242ull);
        for (int m = 0; m < kGrangerSeries; ++m) {
            const std::string name = "S" + std::to_string(m);
            auto* member = new series(name.c_str(), 1, 1, kSeriesStored);
            for (int t = 0; t < kGrangerCount; ++t)
                member->SetValue(t, all[static_cast<size_t>(m) * kGrangerCount + static_cast<size_t>(t)]);
            group.AddSeries(member, 0, false, -1, true, nullptr);
        }
    }
    workfile page;
    series_list group{kGrangerSeries};
};

void BM_GrangerPairs(benchmark::State& state) {
    static GrangerPage* data = new GrangerPage;
    for (auto _ : state) {
        std::vector<GrangerRow> rows;
        ComputeGrangerTests(data->group, 4, *data->page.pageSample, rows);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_GrangerPairs)->Unit(benchmark::kMillisecond);

}  // namespace
