// The Quandt-Andrews test of a least-squares equation of 5 coefficients (a
// constant and 4 series) with 15% trimming: the plain test at 10^5
// observations (70,001 candidates) and the White-covariance test (option
// H) at 10^4 (7,001 candidates), each from the estimated equation to the
// finished table. bench/quandt_andrews_peers.sh runs it beside gretl's
// qlrtest and an R loop of lm.fit over the same candidates.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "estimation/equation/diagnostics/breakpoint_tests.h"
#include "estimation/equation/core/equation.h"
#include "output/table/dense_table.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"
#include "bench/regression_page.h"

namespace {

constexpr int kObservations = 100000;
constexpr int kRobustObservations = 10000;
constexpr int kCoefficients = 5;

struct TestPage {
    TestPage() {
        StartData();
        StartWorkfile();
        CreateUndatedPage(nullptr, kObservations, nullptr, nullptr);
        page = ActivePageOf(GetCurrentWorkfile());
        const std::string specification = FillRegressionPage(page, kObservations, kCoefficients, 20240601);
        const std::string sample = "1 " + std::to_string(kObservations);
        plain.SetSpecAndEstimate(1, specification, nullptr, nullptr, &sample);
        const std::string robustSample = "1 " + std::to_string(kRobustObservations);
        robust.SetSpecAndEstimate(1, specification, nullptr, nullptr, &robustSample);
    }
    workfile* page = nullptr;
    Equation plain, robust;
};

TestPage& Page() {
    static TestPage* page = new TestPage();
    return *page;
}

void RunTest(benchmark::State& state, Equation& equation, const char* option) {
    TestPage& page = Page();
    CurrentPageScope current(page.page);
    if (!equation.estimated) state.SkipWithError("estimation failed");
    OptionList options;
    if (option) options.Add(option);
    for (auto _ : state) {
        std::unique_ptr<DenseTable> table(TestQuandtAndrews(equation, "15", options));
        if (!table || ErrorPending()) state.SkipWithError("test failed");
        benchmark::DoNotOptimize(table.get());
    }
}

void BM_QuandtAndrewsPlain(benchmark::State& state) { RunTest(state, Page().plain, nullptr); }
void BM_QuandtAndrewsWhite(benchmark::State& state) { RunTest(state, Page().robust, "H"); }

}  // namespace

BENCHMARK(BM_QuandtAndrewsPlain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuandtAndrewsWhite)->Unit(benchmark::kMillisecond)->UseRealTime();
