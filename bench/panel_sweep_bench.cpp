// Times the swept cross products of the panel kernel: X'X and X'y of ten
// regressors after the one-way (cross-section) and the two-way within
// sweeps, over a balanced panel of 10^4 cross-sections by 20 periods and
// an unbalanced copy that leaves out every seventh observation. The means
// are part of each timing. panel_sweep_peers.py runs the same on pandas'
// groupby demeaning with X.T @ X and on plm's twoways model.matrix with
// crossprod.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_transform_spec.h"

namespace {

constexpr int kCross = 10000, kPeriods = 20, kRegressors = 10;

// Row r = c T + t: x_j = sin(0.37 r (j + 1)) + 0.01 c j + 0.1 t, y = the
// sum of the x_j plus sin(r); the peers build the same values.
struct PanelData {
    explicit PanelData(bool unbalanced) {
        const int n = kCross * kPeriods;
        values.assign(static_cast<size_t>(kRegressors + 1), std::vector<double>(static_cast<size_t>(n)));
        std::vector<int> cross(static_cast<size_t>(n)), period(static_cast<size_t>(n)), sample;
        for (int r = 0; r < n; ++r) {
            const int c = r / kPeriods, t = r % kPeriods;
            cross[static_cast<size_t>(r)] = c;
            period[static_cast<size_t>(r)] = t;
            double sum = std::sin(static_cast<double>(r));
            for (int j = 0; j < kRegressors; ++j) {
                const double x = std::sin(0.37 * r * (j + 1)) + 0.01 * c * j + 0.1 * t;
                values[static_cast<size_t>(j) + 1][static_cast<size_t>(r)] = x;
                sum += x;
            }
            values[0][static_cast<size_t>(r)] = sum;
            if (!unbalanced || r % 7 != 3) sample.push_back(r);
        }
        structure.reset(PanelSampleStructure::BuildFromKeys(n, sample, cross.data(), period.data()));
    }
    std::vector<std::vector<double>> values;
    std::unique_ptr<PanelSampleStructure> structure;
};

void SweptMoments(benchmark::State& state) {
    const bool unbalanced = state.range(0) != 0;
    const int effectsCase = state.range(1) != 0 ? 5 : 1;
    static PanelData balancedData(false), unbalancedData(true);
    PanelData& data = unbalanced ? unbalancedData : balancedData;
    std::vector<const double*> x;
    for (int j = 1; j <= kRegressors; ++j) x.push_back(data.values[static_cast<size_t>(j)].data());
    for (auto _ : state) {
        ClearError();
        PanelEstData est;
        est.CreateDataMatrices(data.values[0].data(), x, data.structure.get());
        est.SetDifferenceMode(0);
        TsCxEstimatorSettings settings;
        settings.InitFromPanelOptions(*data.structure, effectsCase, 0, 0, EquationOptions());
        est.ComputeEffectsMeans(settings);
        PanelTransformSpec xSpec, ySpec;
        xSpec.SetupFixedEffects(settings, est.regressors->means, false);
        ySpec.SetupFixedEffects(settings, est.dependent->means, false);
        PackedSymMatrix xx;
        RealMatrix xy;
        est.regressors->CrossProduct(xx, &xSpec);
        est.regressors->CrossProductWith(*est.dependent, xy, &xSpec, &ySpec);
        benchmark::DoNotOptimize(xx.data[0]);
        benchmark::DoNotOptimize(xy.data[0]);
        if (ErrorPending()) state.SkipWithError("panel moments failed");
    }
}
BENCHMARK(SweptMoments)
    ->ArgNames({"unbalanced", "twoway"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
