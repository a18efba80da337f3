// The Kalman filter's log likelihood of a local level model at T = 10^6 and
// of a model with 10 states and 5 signals with partly missing signals at T =
// 10^4, on data that statespace_filter_peers.sh makes the same way for
// statsmodels, R and gretl.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "estimation/statespace/ss_kalman_filter.h"
#include "estimation/statespace/ss_model_structure.h"

namespace {

// y_t = 100 sin(0.001 t) + ((t * 7919) mod 1000) / 10.
std::vector<double> LocalLevelData(int T) {
    std::vector<double> y(static_cast<size_t>(T));
    for (int t = 0; t < T; ++t) y[static_cast<size_t>(t)] = 100.0 * std::sin(0.001 * t) + ((t * 7919LL) % 1000) / 10.0;
    return y;
}

void LocalLevel(benchmark::State& state) {
    const int T = static_cast<int>(state.range(0));
    SSModelStructure model(1, 1);
    model.T->SetCellValue(1.0, 0);
    model.Z->SetCellValue(1.0, 0);
    model.H->SetCellValue(15098.577, 0);
    model.Q->SetCellValue(1469.147, 0);
    model.FillUnsetCells();
    const std::vector<double> y = LocalLevelData(T);
    SSKalmanFilter filter(y.data(), T, model);
    filter.SetInitialConditions({0.0}, {NA});
    double logL = 0;
    for (auto _ : state) {
        filter.SetInitialConditions({0.0}, {NA});
        logL = filter.LogLikelihood(nullptr);
        benchmark::DoNotOptimize(logL);
    }
    state.counters["logL"] = logL;
}
BENCHMARK(LocalLevel)->Arg(1000000)->Unit(benchmark::kMillisecond);

// T = diag(0.5 + 0.045 j), Z(i, j) = 1 when j mod 5 = i else 0.1, H = Q = I;
// y(t, i) = sin(0.1 t + i) + cos(0.37 t i), NA when (t + 3 i) mod 11 = 0.
void TenStatesFiveSignals(benchmark::State& state) {
    const int T = static_cast<int>(state.range(0)), m = 10, n = 5;
    SSModelStructure model(m, n);
    for (int j = 0; j < m; ++j) {
        model.T->SetCellValue(0.5 + 0.045 * j, model.T->CellIndex(j, j));
        model.Q->SetCellValue(1.0, model.Q->CellIndex(j, j));
    }
    for (int i = 0; i < n; ++i) {
        model.H->SetCellValue(1.0, model.H->CellIndex(i, i));
        for (int j = 0; j < m; ++j) model.Z->SetCellValue(j % 5 == i ? 1.0 : 0.1, model.Z->CellIndex(j, i));
    }
    model.FillUnsetCells();
    std::vector<double> y(static_cast<size_t>(T) * n);
    for (int t = 0; t < T; ++t)
        for (int i = 0; i < n; ++i)
            y[static_cast<size_t>(t) * n + i] = (t + 3 * i) % 11 == 0 ? NA : std::sin(0.1 * t + i) + std::cos(0.37 * t * i);
    model.PrepareInitialState(true);
    SSKalmanFilter filter(y.data(), T, model);
    double logL = 0;
    for (auto _ : state) {
        filter.SetInitialConditions(model.a0, model.P0);
        logL = filter.LogLikelihood(nullptr);
        benchmark::DoNotOptimize(logL);
    }
    state.counters["logL"] = logL;
}
BENCHMARK(TenStatesFiveSignals)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
