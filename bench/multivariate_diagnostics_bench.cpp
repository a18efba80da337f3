// Times the portmanteau Q statistics up to lag 12, the LM tests of lag
// orders 1 to 12 and the Cholesky normality test of a VAR(2) with k = 10
// series over T = 10^4 observations. bench/multivariate_diagnostics_peer.py
// fits the same VAR with statsmodels, times its test_whiteness(12) and
// test_normality(), and hands the residuals and regressors to this
// benchmark through OSTREL_BENCH_DATA (little-endian float64, series-major);
// without it the residuals are drawn here with the same shapes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/var/multivariate_diagnostics.h"

namespace {

constexpr int kSeries = 10, kObservations = 10000, kRegressors = 2 * kSeries + 1;

bool ReadFile(const char* folder, const char* name, size_t count, std::vector<double>& out) {
    if (!folder) return false;
    FILE* file = std::fopen((std::string(folder) + "/" + name).c_str(), "rb");
    if (!file) return false;
    out.resize(count);
    const size_t read = std::fread(out.data(), sizeof(double), count, file);
    std::fclose(file);
    return read == count;
}

struct Data {
    std::vector<double> residuals, regressors;
    Data() {
        const char* folder = std::getenv("OSTREL_BENCH_DATA");
        const size_t n = static_cast<size_t>(kObservations);
        if (ReadFile(folder, "u.f64", kSeries * n, residuals) && ReadFile(folder, "x.f64", kRegressors * n, regressors))
            return;
        uint64_t state = 88172645463325252ull;
        auto uniform = [&] {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            return (static_cast<double>(state >> 11) + 0.5) * (1.0 / 9007199254740992.0);
        };
        residuals.resize(kSeries * n);
        for (double& value : residuals) value = std::sqrt(-2 * std::log(uniform())) * std::cos(6.283185307179586 * uniform());
        regressors.assign(kRegressors * n, 1.0);
        for (int j = 0; j < kRegressors - 1; ++j)
            for (size_t t = 0; t < n; ++t) {
                const size_t lag = static_cast<size_t>(j % 2 + 1);
                regressors[static_cast<size_t>(j) * n + t] = t >= lag ? residuals[static_cast<size_t>(j / 2) * n + t - lag] : 0.0;
            }
    }
};

const Data& TheData() {
    static const Data* data = new Data;
    return *data;
}

void BM_Portmanteau12(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        multivariateDiagnostics diagnostics(kSeries, kObservations, data.residuals, {});
        VarMatrix result;
        result.Reset(2, 12);
        diagnostics.PortmanteauTest(&result);
        benchmark::DoNotOptimize(result.values.data());
    }
    ClearError();
}
BENCHMARK(BM_Portmanteau12)->Unit(benchmark::kMillisecond);

void BM_LagrangeMultiplier12(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        multivariateDiagnostics diagnostics(kSeries, kObservations, data.residuals, {});
        VarMatrix result;
        diagnostics.SerialCorrelationLMTest(data.regressors, kRegressors, 12, &result);
        benchmark::DoNotOptimize(result.values.data());
    }
    ClearError();
}
BENCHMARK(BM_LagrangeMultiplier12)->Unit(benchmark::kMillisecond);

void BM_Normality(benchmark::State& state) {
    const Data& data = TheData();
    for (auto _ : state) {
        multivariateDiagnostics diagnostics(kSeries, kObservations, data.residuals, {});
        VarMatrix result;
        result.Reset(4, kSeries + 1);
        diagnostics.FactorNormalityTest(&result, nullptr);
        benchmark::DoNotOptimize(result.values.data());
    }
    ClearError();
}
BENCHMARK(BM_Normality)->Unit(benchmark::kMillisecond);

}  // namespace
