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
#include "estimation/equation/equation.h"
#include "expr/expr_startup.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kObservations = 1000000;
constexpr int kRegressors = 10;

// y = 1 + sum_j x_j / (j + 1) + e with standard normal x_j and e, drawn by
// our own generator (the peers draw theirs), estimated once.
struct FitPage {
    FitPage() {
        StartData();
        StartWorkfile();
        StartExpr();
        CreateUndatedPage(nullptr, kObservations, nullptr, nullptr);
        page = ActivePageOf(GetCurrentWorkfile());
        std::mt19937_64 generator(20241216);
        std::normal_distribution<double> normal;
        std::vector<series*> xs;
        std::string specification = "Y C";
        for (int j = 1; j < kRegressors; ++j) {
            auto* s = new series(("X" + std::to_string(j)).c_str(), 1, 1, kSeriesStored);
            page->AddObject(s);
            xs.push_back(s);
            specification += " X" + std::to_string(j);
        }
        auto* y = new series("Y", 1, 1, kSeriesStored);
        page->AddObject(y);
        for (int i = 0; i < kObservations; ++i) {
            double value = 1.0 + normal(generator);
            for (int j = 1; j < kRegressors; ++j) {
                const double x = normal(generator);
                xs[static_cast<size_t>(j - 1)]->SetValue(i, x);
                value += x / (j + 1);
            }
            y->SetValue(i, value);
        }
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
