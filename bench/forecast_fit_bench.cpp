// FIT(F=NA) YF YSE of a least-squares equation over 10^6 observations and
// 10 regressors (a constant and 9 series): the static forecast with its
// standard errors, coefficient uncertainty included. bench/forecast_fit_peers.sh
// runs it beside R's predict(se.fit = TRUE), statsmodels' get_prediction and
// gretl's fcast.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "expr/expr_startup.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"
#include "bench/regression_page.h"

namespace {

constexpr int kObservations = 1000000;
constexpr int kRegressors = 10;

// The regression data (the peers draw theirs), estimated once.
struct FitPage {
    FitPage() {
        StartData();
        StartWorkfile();
        StartExpr();
        CreateUndatedPage(nullptr, kObservations, nullptr, nullptr);
        page = ActivePageOf(GetCurrentWorkfile());
        const std::string specification = FillRegressionPage(page, kObservations, kRegressors, 20241216);
        const std::string sampleText = "1 " + std::to_string(kObservations);
        EquationOptions none;
        equation.SetSpecAndEstimate(kMethodLS, specification, &none, nullptr, &sampleText);
    }
    workfile* page = nullptr;
    Equation equation;
};

void BM_FitWithStandardErrors(benchmark::State& state) {
    static FitPage* fixture = new FitPage;
    CurrentPageScope current(fixture->page);
    OptionList options;
    options.Add("F=NA");
    for (auto _ : state) {
        int code = kEquationProcFit;
        delete fixture->equation.RunProc(&code, options, vstring("YF YSE"));
        if (ErrorPending()) {
            state.SkipWithError("FIT failed");
            ClearError();
            break;
        }
    }
}
BENCHMARK(BM_FitWithStandardErrors)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
