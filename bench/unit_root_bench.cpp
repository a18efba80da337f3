// Times the augmented Dickey-Fuller test with its lag chosen by AIC (a
// constant, the default maximum lag of 14) on 10^4 series of 200
// observations, and 10^5 MacKinnon p-values of tau statistics at T = 200
// with a constant. bench/unit_root_peers.py times statsmodels' adfuller
// and gretl's adf and urcpval on the same data in the same run: with
// OSTREL_BENCH_DATA naming its folder the data are read from there
// (little-endian float64 files), else drawn here with the same shapes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "stats/unit_root/unit_root_test.h"
#include "stats/unit_root/urc_table.h"
#include "support/build_paths.h"

namespace {

constexpr size_t kSeries = 10000;
constexpr size_t kLength = 200;
constexpr size_t kPValues = 100000;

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

// Random walks over uniform steps, when no data are given.
std::vector<double> Drawn(size_t count, uint64_t state, bool walk) {
    std::vector<double> x(count);
    double level = 0.0;
    for (size_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double u = static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
        if (walk) {
            if (i % kLength == 0) level = 0.0;
            level += u - 0.5;
            x[i] = level;
        } else {
            x[i] = -6.0 + 7.0 * u;
        }
    }
    return x;
}

// The checkout's table file, or the folder OSTREL_URC_FOLDER names.
void UseTable() {
    if (const char* folder = std::getenv("OSTREL_URC_FOLDER")) SetUrcTableFolder(folder);
    else SetUrcTableFolder(CheckoutPath("app"));
}

void BM_AdfAutomaticLag(benchmark::State& state) {
    UseTable();
    std::vector<double> all;
    if (!ReadFile("uroot_series.f64", all, kSeries * kLength)) all = Drawn(kSeries * kLength, 88172645463325252ull, true);
    double sum = 0;
    for (auto _ : state) {
        for (size_t s = 0; s < kSeries; ++s) {
            UnitRootTest test;
            test.ResetOptions();
            test.criterion = 1;
            test.spectralMethod = 2;
            test.values.assign(all.begin() + static_cast<long>(s * kLength), all.begin() + static_cast<long>((s + 1) * kLength));
            test.inSample.assign(kLength, 1);
            test.seriesName = "Y";
            test.firstDateText = "1";
            if (!test.Run()) {
                state.SkipWithError("ADF failed");
                ClearError();
                return;
            }
            sum += test.statistics[0] + test.statistics[2];
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_AdfAutomaticLag)->Unit(benchmark::kMillisecond);

void BM_UrcPValues(benchmark::State& state) {
    UseTable();
    std::vector<double> taus;
    if (!ReadFile("uroot_tau.f64", taus, kPValues)) taus = Drawn(kPValues, 2463534242ull, false);
    double sum = 0;
    for (auto _ : state) {
        for (double tau : taus) sum += UrcValue(1, 1, 2, 2, 200, tau);
        if (ErrorPending()) {
            state.SkipWithError("p-values failed");
            ClearError();
            return;
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_UrcPValues)->Unit(benchmark::kMillisecond);

}  // namespace
