// The residual and RESET tests of a least-squares equation at 10^6
// observations and 10 coefficients (a constant and 9 series): AUTO(4),
// WHITE(C) (54 test terms), ARCHTEST(4) and RESET(2), each from the
// estimated equation to the finished report table. The equation is
// estimated once. bench/specification_tests_peers.sh runs it beside R's
// lmtest, statsmodels and gretl's modtest and reset.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/diagnostics/specification_tests.h"
#include "output/table/table.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"
#include "bench/regression_page.h"

namespace {

constexpr int kObservations = 1000000;
constexpr int kRegressors = 10;

struct TestPage {
    TestPage() {
        StartData();
        StartWorkfile();
        CreateUndatedPage(nullptr, kObservations, nullptr, nullptr);
        page = ActivePageOf(GetCurrentWorkfile());
        const std::string specification = FillRegressionPage(page, kObservations, kRegressors, 20240601);
        const std::string sample = "1 " + std::to_string(kObservations);
        equation.SetSpecAndEstimate(1, specification, nullptr, nullptr, &sample);
    }
    workfile* page = nullptr;
    Equation equation;
};

TestPage& Page() {
    static TestPage* page = new TestPage();
    return *page;
}

void RunTest(benchmark::State& state, int code, const char* option) {
    TestPage& page = Page();
    CurrentPageScope current(page.page);
    if (!page.equation.estimated) state.SkipWithError("estimation failed");
    OptionList options;
    if (option) options.Add(option);
    for (auto _ : state) {
        std::unique_ptr<viewObject> table(RunSpecificationTest(page.equation, code, options, ""));
        if (!table || ErrorPending()) state.SkipWithError("test failed");
        benchmark::DoNotOptimize(table.get());
    }
}

void BM_Auto4(benchmark::State& state) { RunTest(state, kEquationViewSerialCorrelationTest, "4"); }
void BM_WhiteCross(benchmark::State& state) { RunTest(state, kEquationViewWhiteTest, "C"); }
void BM_ArchTest4(benchmark::State& state) { RunTest(state, kEquationViewArchTest, "4"); }
void BM_Reset2(benchmark::State& state) { RunTest(state, kEquationViewResetTest, "2"); }

}  // namespace

BENCHMARK(BM_Auto4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WhiteCross)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ArchTest4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Reset2)->Unit(benchmark::kMillisecond)->UseRealTime();
