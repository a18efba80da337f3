// Times a model's SOLVE on a linear 1,000-equation model with one
// simultaneous block of 50 equations (475 recursive equations before it,
// 475 after), solved dynamically over 100 periods through the model object
// (compiled once, variables bound, solution series written each solve).
// model_solve_peers.py builds the same system and times numpy's dense
// solve of all 1,000 equations per period; the counter y0_last is the
// first block variable at the last period for the comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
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
            series* actual = new series(y(0).c_str(), 1, 1, kSeriesStored);
            actual->Data()[0] = 1.0;
        }
        for (int k = 0; k < kRecursive; ++k)
            text += Name("S", k) + " = 0.5*" + Name("Y", k % kBlock) + " + 0.1*" + Name("R", k) + "\r\n";
        model.SetText(text.c_str());
        page.pageSample->SetRange(1, kPeriods);
        options.Add("D=D");
        options.Add("G=N");
        options.Add("Z=N");
    }
    workfile page;
    Model model;
    OptionList options;
};

BenchModel& Bench() {
    static BenchModel* bench = new BenchModel;
    return *bench;
}

void BM_ModelSolve(benchmark::State& state) {
    BenchModel& bench = Bench();
    for (auto _ : state) {
        bench.model.SolveWithOptions(bench.options);
        if (ErrorPending()) {
            state.SkipWithError(GetErrorMessage().c_str());
            ClearError();
            return;
        }
    }
    state.counters["y0_last"] = dynamic_cast<series*>(bench.page.FindObject("Y0_0", 0, false))->Data()[kPeriods];
}
BENCHMARK(BM_ModelSolve)->Unit(benchmark::kMillisecond);

}  // namespace
