// Times Arellano-Bond estimations, one-step (the first-difference
// weighting) and two-step (White period weighting from the one-step
// residuals), of y on its first lag and x in first differences with every
// lag of y from two back as instruments, over 2,000 cross-sections by 10
// periods. dynamic_panel_peers.sh runs the same on gretl's dpanel and
// plm's pgmm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_driver.h"
#include "estimation/panel/panel_fit_results.h"
#include "estimation/panel/panel_gmm_terms.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_transform_spec.h"

namespace {

constexpr int kCross = 2000, kPeriods = 10;

// Row r = c T + t, with the noise h(v) = frac(43758.5453 sin(v)) - 0.5:
// x = sin(0.37 r) + 0.1 t + h(r + 0.5), y_0 = sin(c),
// y_t = 0.5 y_(t-1) + x + sin(c) + h(r); the peers build the same.
double Noise(double v) {
    const double scaled = 43758.5453 * std::sin(v);
    return scaled - std::floor(scaled) - 0.5;
}
struct DynamicPanel {
    DynamicPanel() {
        const int n = kCross * kPeriods;
        y.assign(static_cast<size_t>(n), 0.0);
        lagged.assign(static_cast<size_t>(n), NA);
        x.assign(static_cast<size_t>(n), 0.0);
        std::vector<int> cross(static_cast<size_t>(n)), period(static_cast<size_t>(n)), rows;
        for (int r = 0; r < n; ++r) {
            const int c = r / kPeriods, t = r % kPeriods;
            cross[static_cast<size_t>(r)] = c;
            period[static_cast<size_t>(r)] = t;
            x[static_cast<size_t>(r)] = std::sin(0.37 * r) + 0.1 * t + Noise(r + 0.5);
            y[static_cast<size_t>(r)] = t == 0 ? std::sin(static_cast<double>(c))
                                               : 0.5 * y[static_cast<size_t>(r) - 1] + x[static_cast<size_t>(r)] +
                                                     std::sin(static_cast<double>(c)) + Noise(r);
            if (t > 0) {
                lagged[static_cast<size_t>(r)] = y[static_cast<size_t>(r) - 1];
                // The first row with a lag is the one each cross-section
                // differences from.
                rows.push_back(r);
            }
        }
        structure.reset(PanelSampleStructure::BuildFromKeys(n, rows, cross.data(), period.data()));
    }
    std::vector<double> y, lagged, x;
    std::unique_ptr<PanelSampleStructure> structure;
};

// range(0): 0 one-step, 1 two-step.
void ArellanoBond(benchmark::State& state) {
    const bool twoStep = state.range(0) != 0;
    static DynamicPanel data;
    EquationOptions options;
    if (twoStep) options.items[0] = "ITER=ONEB";
    for (auto _ : state) {
        ClearError();
        PanelEstData est;
        est.CreateDataMatrices(data.y.data(), {data.lagged.data(), data.x.data()}, data.structure.get());
        est.CreateInstrumentMatrix({data.y.data(), data.x.data()}, data.structure.get());
        est.dependent->SetDifferenceKind(0, kDifferenceFirst);
        est.regressors->SetDifferenceKind(0, kDifferenceFirst);
        est.regressors->SetDifferenceKind(1, kDifferenceFirst);
        est.instruments->SetVariable(0, kColumnDynamic, kLagMinusInfinity, -2);
        est.instruments->SetDifferenceKind(1, kDifferenceFirst);
        est.SetDifferenceMode(1);
        TsCxEstimatorSettings settings;
        settings.InitFromPanelOptions(*data.structure, 9, kWeightNone, twoStep ? 2 : 8, options);
        RandomEffectsComponents weights;
        PackedSymMatrix w;
        PanelFitResults results;
        EstimateLinearPanel(est, settings, IterationSettings(), weights, w, results, nullptr, nullptr);
        benchmark::DoNotOptimize(results.coefficients.data);
        if (ErrorPending()) state.SkipWithError("Arellano-Bond estimation failed");
        else state.counters["ylag"] = results.coefficients[0];
    }
}
BENCHMARK(ArellanoBond)->ArgName("twostep")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
