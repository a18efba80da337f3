// The Wald test of 100 linear restrictions on a SUR system of 20 equations
// of six coefficients each at 10^4 observations, the fit left out of the
// timing. bench/system_wald_peers.sh runs car::linearHypothesis on
// systemfit's fit of the same model beside it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/system/system.h"
#include "expr/expr_startup.h"
#include "output/table/table.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kEquations = 20, kRegressors = 5, kRestrictions = 100;

// The noise of the peers' script: the fraction of 43758.5453 sin(12.9898 t
// + 78.233 i), less 0.5.
double Noise(int t, int i) {
    const double h = 43758.5453 * std::sin(12.9898 * t + 78.233 * i);
    return h - std::floor(h) - 0.5;
}

// X1 .. X5 and Y1 .. Y20 = 1 + 0.5 X1 + 0.3 X2 - 0.2 X3 + 0.1 X4 + 0.05 X5
// + U_i + U_0.
void MakePage(int observations) {
    StartData();
    StartWorkfile();
    StartExpr();
    while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
    CreateUndatedPage(nullptr, observations, nullptr, nullptr);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    series* x[kRegressors];
    series* y[kEquations];
    for (int j = 0; j < kRegressors; ++j) page->AddObject(x[j] = new series(("X" + std::to_string(j + 1)).c_str(), 1, 1, kSeriesStored));
    for (int i = 0; i < kEquations; ++i) page->AddObject(y[i] = new series(("Y" + std::to_string(i + 1)).c_str(), 1, 1, kSeriesStored));
    const double beta[kRegressors] = {0.5, 0.3, -0.2, 0.1, 0.05};
    for (int t = 0; t < observations; ++t) {
        double mean = 1.0;
        for (int j = 0; j < kRegressors; ++j) {
            const double v = Noise(t + 1, j + 1);
            x[j]->SetValue(t, v);
            mean += beta[j] * v;
        }
        const double common = Noise(t + 1, 99);
        for (int i = 0; i < kEquations; ++i) y[i]->SetValue(t, mean + Noise(t + 1, 100 + i) + common);
    }
}

void BM_SystemWald100(benchmark::State& state) {
    MakePage(static_cast<int>(state.range(0)));
    System system(1, nullptr);
    for (int i = 0; i < kEquations; ++i) {
        std::string line = "y" + std::to_string(i + 1) + " = c(" + std::to_string(6 * i + 1) + ")";
        for (int j = 0; j < kRegressors; ++j)
            line += " + c(" + std::to_string(6 * i + j + 2) + ")*x" + std::to_string(j + 1);
        system.AppendLineChars(line.c_str());
    }
    OptionList options;
    system.EstimateByProc(kSystemSUR, &options);
    if (ErrorPending() || !system.IsEstimated()) {
        state.SkipWithError("estimation failed");
        return;
    }
    // c(j) = c(j + 20) for j = 1 .. 100.
    std::string restrictions;
    for (int j = 1; j <= kRestrictions; ++j)
        restrictions += (j > 1 ? ", c(" : "c(") + std::to_string(j) + ")=c(" + std::to_string(j + 20) + ")";
    for (auto _ : state) {
        std::unique_ptr<Table> table(system.MakeWaldTest(restrictions));
        if (!table) state.SkipWithError("Wald test failed");
        benchmark::DoNotOptimize(table.get());
    }
}
BENCHMARK(BM_SystemWald100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
