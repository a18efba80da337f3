// Least squares of an equation over a page's series at 10^6 observations and
// 10 regressors (a constant and 9 series), with ordinary, White and
// Newey-West covariances and the output table as text, at 10^5 observations
// and 100 regressors with the output table, and the estimation core alone
// on the assembled matrix. bench/equation_ls_peers.sh runs it beside R's
// lm.fit and lm and gretl's ols.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "core/objects/text_object.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/views/output_table.h"
#include "estimation/equation/least_squares/linear_estimation.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"
#include "bench/regression_page.h"

namespace {

constexpr int kObservations = 1000000;
constexpr int kRegressors = 10;

// A page of the regression data.
struct LsPage {
    LsPage(int n, int k, unsigned seed) : observations(n) {
        static const bool started = [] {
            StartData();
            StartWorkfile();
            return true;
        }();
        (void)started;
        CreateUndatedPage(nullptr, n, nullptr, nullptr);
        page = ActivePageOf(GetCurrentWorkfile());
        specification = FillRegressionPage(page, n, k, seed);
    }
    int observations;
    workfile* page = nullptr;
    std::string specification;
};

LsPage& Page() {
    static LsPage* page = new LsPage(kObservations, kRegressors, 20240601);
    return *page;
}

LsPage& WidePage() {
    static LsPage* page = new LsPage(100000, 100, 20240602);
    return *page;
}

void EstimateOnPage(benchmark::State& state, LsPage& page, const char* option) {
    CurrentPageScope current(page.page);
    const std::string sample = "1 " + std::to_string(page.observations);
    EquationOptions options;
    if (option) options.items[0] = option;
    for (auto _ : state) {
        Equation eq;
        eq.SetSpecAndEstimate(1, page.specification, &options, nullptr, &sample);
        if (ErrorPending() || !eq.estimated) state.SkipWithError("estimation failed");
        // The output table as the command prints it.
        int row = 0;
        std::unique_ptr<Table> table(MakeOutputTable(eq, nullptr, row));
        std::unique_ptr<TextObject> text(table ? table->ToText(-1, -1, -1, -1, 0) : nullptr);
        if (!text) state.SkipWithError("no output table");
        benchmark::DoNotOptimize(eq.estimates->coefficients.data());
    }
    state.counters["ns_per_obs"] =
        benchmark::Counter(static_cast<double>(page.observations), benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}

void BM_EquationLs(benchmark::State& state) { EstimateOnPage(state, Page(), nullptr); }
void BM_EquationLsWhite(benchmark::State& state) { EstimateOnPage(state, Page(), "H"); }
void BM_EquationLsNeweyWest(benchmark::State& state) { EstimateOnPage(state, Page(), "N"); }
void BM_EquationLsWide(benchmark::State& state) { EstimateOnPage(state, WidePage(), nullptr); }

// The fit alone on the assembled design (no page reads).
void BM_LinearFitCore(benchmark::State& state) {
    Page();
    LinearFitData data;
    data.design.Allocate(kObservations, kRegressors + 1, CrtMatrixAllocator);
    std::mt19937_64 generator(20240601);
    std::normal_distribution<double> normal;
    for (int i = 0; i < kObservations; ++i) {
        double value = 1.0 + normal(generator);
        data.design(i, 1) = 1.0;
        for (int j = 1; j < kRegressors; ++j) {
            data.design(i, j + 1) = normal(generator);
            value += data.design(i, j + 1) / (j + 1);
        }
        data.design(i, 0) = value;
    }
    data.interceptIndex = 0;
    for (auto _ : state) {
        LinearFit fit;
        if (!EstimateLinearFit(data, fit)) state.SkipWithError("fit failed");
        benchmark::DoNotOptimize(fit.coefficients.data);
    }
}

}  // namespace

BENCHMARK(BM_EquationLs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EquationLsWhite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EquationLsNeweyWest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EquationLsWide)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LinearFitCore)->Unit(benchmark::kMillisecond)->UseRealTime();
