// Times whole linear panel estimations: fixed effects, random effects by
// Swamy-Arora and cross-section weights iterated to convergence, of y on a
// constant and ten regressors over 10^4 cross-sections by 20 periods,
// balanced and with every seventh observation left out (the panel of
// panel_sweep_bench). panel_estimation_peers.py runs the same on plm and
// gretl's panel command.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_driver.h"
#include "estimation/panel/panel_fit_results.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_transform_spec.h"

namespace {

constexpr int kCross = 10000, kPeriods = 20, kRegressors = 10;

// Row r = c T + t: x_j = sin(0.37 r (j + 1)) + 0.01 c j + 0.1 t, y = the
// sum of the x_j plus sin(r) plus a firm term sin(c); the peers build the
// same values.
struct PanelData {
    explicit PanelData(bool unbalanced) {
        const int n = kCross * kPeriods;
        values.assign(static_cast<size_t>(kRegressors + 2), std::vector<double>(static_cast<size_t>(n), 1.0));
        std::vector<int> cross(static_cast<size_t>(n)), period(static_cast<size_t>(n)), sample;
        for (int r = 0; r < n; ++r) {
            const int c = r / kPeriods, t = r % kPeriods;
            cross[static_cast<size_t>(r)] = c;
            period[static_cast<size_t>(r)] = t;
            double sum = std::sin(static_cast<double>(r)) + std::sin(static_cast<double>(c));
            for (int j = 0; j < kRegressors; ++j) {
                const double x = std::sin(0.37 * r * (j + 1)) + 0.01 * c * j + 0.1 * t;
                values[static_cast<size_t>(j) + 2][static_cast<size_t>(r)] = x;
                sum += x;
            }
            values[0][static_cast<size_t>(r)] = sum;
            if (!unbalanced || r % 7 != 3) sample.push_back(r);
        }
        structure.reset(PanelSampleStructure::BuildFromKeys(n, sample, cross.data(), period.data()));
    }
    std::vector<std::vector<double>> values;  // y, the constant, x_1 .. x_10
    std::unique_ptr<PanelSampleStructure> structure;
};

// range(0): unbalanced; range(1): 0 fixed effects, 1 random effects, 2
// iterated cross-section weights.
void PanelEstimation(benchmark::State& state) {
    const bool unbalanced = state.range(0) != 0;
    const int kind = static_cast<int>(state.range(1));
    static PanelData balancedData(false), unbalancedData(true);
    PanelData& data = unbalanced ? unbalancedData : balancedData;
    std::vector<const double*> x;
    for (int j = 1; j <= kRegressors + 1; ++j) x.push_back(data.values[static_cast<size_t>(j)].data());
    const int effectsCase = kind == 0 ? 1 : kind == 1 ? 2 : 0;
    const int weightType = kind == 1 ? kWeightCrossRandom : kind == 2 ? kWeightCrossDiagonal : kWeightNone;
    EquationOptions options;
    if (kind == 2) options.items[0] = "ITER=SIM";
    for (auto _ : state) {
        ClearError();
        PanelEstData est;
        est.CreateDataMatrices(data.values[0].data(), x, data.structure.get());
        est.SetDifferenceMode(0);
        TsCxEstimatorSettings settings;
        settings.InitFromPanelOptions(*data.structure, effectsCase, weightType, 0, options);
        RandomEffectsComponents weights;
        PackedSymMatrix w;
        PanelFitResults results;
        EstimateLinearPanel(est, settings, IterationSettings(), weights, w, results, nullptr, nullptr);
        benchmark::DoNotOptimize(results.coefficients.data);
        if (ErrorPending()) state.SkipWithError("panel estimation failed");
    }
}
BENCHMARK(PanelEstimation)
    ->ArgNames({"unbalanced", "kind"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace
