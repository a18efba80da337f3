// QREG on 10^5 observations of y on a constant and nine normal regressors
// (median, ordinary covariance: the fit dominates), and the XY-pair
// bootstrap of 1000 replications on 10^4 of them. bench/qreg_peers.sh runs
// it beside quantreg's rq(method="br"), rq(method="fn") and
// summary(se="boot", bsmethod="xy", R=1000).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kObservations = 100000;
constexpr int kRegressors = 9;

// Y = 1 + sum_j 0.1 j X_j + e with standard normal X_j and e (drawn by
// our own generator; the peers draw the same model with theirs).
struct BenchPage {
    BenchPage() {
        StartData();
        StartWorkfile();
        CreateUndatedPage(nullptr, kObservations, nullptr, nullptr);
        page = ActivePageOf(GetCurrentWorkfile());
        auto* y = new series("Y", 1, 1, kSeriesStored);
        page->AddObject(y);
        series* x[kRegressors];
        for (int j = 0; j < kRegressors; ++j) {
            x[j] = new series(("X" + std::to_string(j + 1)).c_str(), 1, 1, kSeriesStored);
            page->AddObject(x[j]);
        }
        std::mt19937_64 generator(20261216);
        std::normal_distribution<double> normal;
        for (int i = 0; i < kObservations; ++i) {
            double value = 1.0;
            for (int j = 0; j < kRegressors; ++j) {
                const double v = normal(generator);
                x[j]->SetValue(i, v);
                value += 0.1 * (j + 1) * v;
            }
            y->SetValue(i, value + normal(generator));
        }
    }
    workfile* page = nullptr;
};

BenchPage& Page() {
    static BenchPage* page = new BenchPage;
    return *page;
}

void Estimate(benchmark::State& state, int observations, std::initializer_list<const char*> items) {
    CurrentPageScope current(Page().page);
    const std::string sample = "1 " + std::to_string(observations);
    EquationOptions options;
    int i = 0;
    for (const char* item : items) options.items[i++] = item;
    for (auto _ : state) {
        Equation eq;
        eq.SetSpecAndEstimate(16, "Y C X1 X2 X3 X4 X5 X6 X7 X8 X9", &options, nullptr, &sample);
        if (ErrorPending() || !eq.estimated) {
            state.SkipWithError("estimation failed");
            ClearError();
            break;
        }
        benchmark::DoNotOptimize(eq.estimates->coefficients.data());
    }
}

void BM_QregFit(benchmark::State& state) { Estimate(state, kObservations, {"COV=IID"}); }
void BM_QregPairBootstrap(benchmark::State& state) {
    Estimate(state, 10000, {"COV=BOOT", "BTREPS=1000", "BTSEED=1"});
}

}  // namespace

BENCHMARK(BM_QregFit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_QregPairBootstrap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
