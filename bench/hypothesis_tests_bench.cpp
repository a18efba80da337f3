// Times the BDS test (m = 6 at n = 5,000, and at n = 500 with 1,000
// bootstrap repetitions) and the equality tests of means, variances and
// medians of 10^6 observations in 100 groups, each from the values to the
// statistics of its table. bench/hypothesis_tests_peers.py runs statsmodels'
// bds and scipy's f_oneway, bartlett, levene, kruskal and median_test on the
// same data in the same run: with OSTREL_BENCH_DATA naming its folder the
// data are read from there (little-endian float64 files), else drawn here
// with the same shapes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "stats/classifier.h"
#include "stats/hypothesis/bds_test.h"
#include "stats/hypothesis/group_statistics.h"

namespace {

constexpr int kGroupObservations = 1000000;

bool ReadFile(const char* folder, const char* name, size_t count, std::vector<double>& out) {
    if (!folder) return false;
    const std::string path = std::string(folder) + "/" + name;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    out.resize(count);
    const size_t read = std::fread(out.data(), sizeof(double), count, file);
    std::fclose(file);
    return read == count;
}

uint64_t Next(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

double Uniform(uint64_t& state) { return static_cast<double>(Next(state) >> 11) * (1.0 / 9007199254740992.0); }

// A normal draw by Box-Muller, enough for timing.
double Normal(uint64_t& state) {
    const double u = 1 - Uniform(state), v = Uniform(state);
    return std::sqrt(-2 * std::log(u)) * std::cos(6.283185307179586 * v);
}

struct Data {
    std::vector<double> bds5000, bds500, groups, values;
    Data() {
        const char* folder = std::getenv("OSTREL_BENCH_DATA");
        if (ReadFile(folder, "bds5000.f64", 5000, bds5000) && ReadFile(folder, "bds500.f64", 500, bds500) &&
            ReadFile(folder, "g.f64", kGroupObservations, groups) &&
            ReadFile(folder, "y.f64", kGroupObservations, values))
            return;
        uint64_t state = 88172645463325252ull;
        for (int i = 0; i < 5000; ++i) bds5000.push_back(Normal(state));
        for (int i = 0; i < 500; ++i) bds500.push_back(Normal(state));
        for (int i = 0; i < kGroupObservations; ++i) {
            const double g = static_cast<double>(Next(state) % 100);
            groups.push_back(g);
            values.push_back(g / 50 + (1 + g / 100) * Normal(state));
        }
    }
};

const Data& TheData() {
    static const Data data;
    return data;
}

Classifier Classify(const Data& data) {
    Classifier c(kGroupObservations);
    c.AddValueDimension(data.groups.data());
    c.DropCategoryZero();
    return c;
}

void BM_BDS5000(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        BDSResult r;
        if (!BDSCompute(data.bds5000, 6, kBDSFixedValue, 1.0, 0, r)) state.SkipWithError("BDS failed");
        benchmark::DoNotOptimize(r.z.data());
    }
}
BENCHMARK(BM_BDS5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BDS500Bootstrap(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        BDSResult r;
        if (!BDSCompute(data.bds500, 6, kBDSFixedValue, 1.0, 1000, r)) state.SkipWithError("BDS failed");
        benchmark::DoNotOptimize(r.bootstrapProbability.data());
    }
}
BENCHMARK(BM_BDS500Bootstrap)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::vector<std::string> kNoLabels(100);

void BM_EqualMeans(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        Classifier c = Classify(data);
        GroupStatistics levels;
        levels.FillByClassifier(data.values.data(), c, kNoLabels);
        double df, f, p;
        levels.WelchF(&df, &f, &p);
        benchmark::DoNotOptimize(levels.AnovaFProbability() + p);
    }
}
BENCHMARK(BM_EqualMeans)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EqualVariances(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        Classifier c = Classify(data);
        GroupStatistics levels, levene, brownForsythe;
        FillVarianceTests(data.values.data(), c, kNoLabels, levels, levene, brownForsythe);
        int df;
        double b, p;
        levels.Bartlett(&df, &b, &p);
        benchmark::DoNotOptimize(p + levene.AnovaFProbability() + brownForsythe.AnovaFProbability());
    }
}
BENCHMARK(BM_EqualVariances)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EqualMedians(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        Classifier c = Classify(data);
        MedianChiSquareResult median;
        MedianChiSquare(data.values.data(), c, median);
        GroupStatistics ranks;
        ranks.FillRanks(data.values.data(), c, kNoLabels, false);
        double h, p;
        int df;
        ranks.KruskalWallis(&h, &p, &df, true);
        benchmark::DoNotOptimize(p + median.chiSquare);
    }
}
BENCHMARK(BM_EqualMedians)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
