// Times a stochastic SOLVE of 1,000 repetitions on the linear 1,000-equation
// model of model_solve_bench (a 50-equation block between two runs of 475
// recursive equations) over 100 periods, with the exact and with the
// approximate bounds trackers. Every equation is stochastic: the actual
// series carry small residuals, whose covariance gives the innovations.
// model_stochastic_peers.py times numpy's reduced-form simulation of the
// same model with batched draws; the counter y0_mean_last is the mean of
// the first block variable at the last period.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "expr/expr_startup.h"
#include "model/model.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kBlock = 50;
constexpr int kRecursive = 475;
constexpr int kPeriods = 100;

std::string Name(const char* stem, int k) { return stem + std::to_string(k); }

// X_i exogenous (1 + 0.1 sin(t + i)); R_k = 1.01 X_{k mod 50} + 0.5
// X_{(k+1) mod 50}; Y_i = X_i + 0.1 Y_i(-1) + 0.3 Y_{i+1} - 0.2 Y_{i+7} +
// 0.001 R_{9i mod 475} (indices of Y mod 50); S_k = 0.5 Y_{k mod 50} +
// 0.1 R_k.
struct BenchModel {
    BenchModel() {
        StartData();
        StartWorkfile();
        StartExpr();
        SetCurrentWorkfile(&page);
        page.InitPage(kFrequencyUndated, "1", std::to_string(kPeriods + 1).c_str(), 1, 0);
        for (int i = 0; i < kBlock; ++i) {
            series* x = new series(Name("X", i).c_str(), 1, 1, kSeriesStored);
            for (int t = 0; t <= kPeriods; ++t) x->Data()[t] = 1 + 0.1 * std::sin(t + i);
        }
        std::string text;
        for (int k = 0; k < kRecursive; ++k)
            text += Name("R", k) + " = 1.01*" + Name("X", k % kBlock) + " + 0.5*" + Name("X", (k + 1) % kBlock) + "\r\n";
        for (int i = 0; i < kBlock; ++i) {
            auto y = [&](int j) { return Name("Y", (i + j) % kBlock); };
            text += y(0) + " = " + Name("X", i) + " + 0.1*" + y(0) + "(-1) + 0.3*" + y(1) + " - 0.2*" + y(7) +
                    " + 0.001*" + Name("R", (9 * i) % kRecursive) + "\r\n";
        }
        for (int k = 0; k < kRecursive; ++k)
            text += Name("S", k) + " = 0.5*" + Name("Y", k % kBlock) + " + 0.1*" + Name("R", k) + "\r\n";
        // Actuals near the solution with residuals of about 0.01.
        for (const char* stem : {"R", "Y", "S"}) {
            const int count = stem[0] == 'Y' ? kBlock : kRecursive;
            for (int k = 0; k < count; ++k) {
                series* actual = new series(Name(stem, k).c_str(), 1, 1, kSeriesStored);
                for (int t = 0; t <= kPeriods; ++t) actual->Data()[t] = 1 + 0.01 * std::sin(7.0 * t + 3.0 * k);
            }
        }
        model.SetText(text.c_str());
        page.pageSample->SetRange(1, kPeriods);
        options.Add("D=D");
        options.Add("G=N");
        options.Add("Z=N");
        options.Add("S=A");
        OptionList stochastic;
        stochastic.Add(std::getenv("OSTREL_REPS") ? std::getenv("OSTREL_REPS") : "R=1000");
        int code = kModelProcStochastic;
        model.RunProc(&code, stochastic, vstring(""));
        code = kModelProcScenario;
        model.RunProc(&code, OptionList(), vstring("Scenario 1"));
    }
    workfile page;
    Model model;
    OptionList options;
};

BenchModel& Bench() {
    static BenchModel* bench = new BenchModel;
    return *bench;
}

void RunStochastic(benchmark::State& state, int exact) {
    BenchModel& bench = Bench();
    bench.model.options.fullSampleQuantiles = exact;
    for (auto _ : state) {
        bench.model.SolveWithOptions(bench.options);
        if (ErrorPending()) {
            std::fprintf(stderr, "%s\n", bench.model.log.Text());
            state.SkipWithError(GetErrorMessage().c_str());
            ClearError();
            return;
        }
    }
    state.counters["y0_mean_last"] = dynamic_cast<series*>(bench.page.FindObject("Y0_1M", 0, false))->Data()[kPeriods];
}

void BM_ModelStochasticExact(benchmark::State& state) { RunStochastic(state, 1); }
void BM_ModelStochasticApproximate(benchmark::State& state) { RunStochastic(state, 0); }
BENCHMARK(BM_ModelStochasticExact)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ModelStochasticApproximate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
