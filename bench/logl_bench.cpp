// Maximum likelihood of a likelihood object: the normal regression
// ll = log(@dnorm((y - c(1) - c(2)*x)/c(3))) - log(c(3)) at n = 10^5, by
// observation and by equation, with numeric and with user-supplied
// derivatives, from c = (0.5, 1.5, 1) every iteration. The numeric
// gradients' passes take the cores the process may run on
// (LOGL_BENCH_THREADS=1: one after another). bench/logl_peers.sh
// runs it beside gretl's mle on the same data (x_t = sin(t) + t/10^4, y_t
// = 1 + 2 x_t + 0.5 cos(3t) + 0.3 sin(7t), t = 1..n). Built alone in a
// configured build folder:
//   cmake -DOSTREL_BUILD_BENCH=ON build && ninja -C build logl_bench
//   bench/logl_peers.sh build
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/statespace/logl_object.h"
#include "estimation/statespace/logl_parallel.h"
#include "expr/expr_startup.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kObservations = 100000;

struct LoglPage {
    LoglPage() {
        StartData();
        StartWorkfile();
        StartExpr();
        CreateUndatedPage(nullptr, kObservations, nullptr, nullptr);
        page = ActivePageOf(GetCurrentWorkfile());
        auto add = [&](const char* name) {
            auto* s = new series(name, 1, 1, kSeriesStored);
            page->AddObject(s);
            return s;
        };
        series* x = add("X");
        series* y = add("Y");
        for (const char* name : {"LL", "Z", "D1", "D2", "D3"}) add(name);
        for (int t = 1; t <= kObservations; ++t) {
            const double xt = std::sin(t) + t / 10000.0;
            x->SetValue(t - 1, xt);
            y->SetValue(t - 1, 1 + 2 * xt + 0.5 * std::cos(3.0 * t) + 0.3 * std::sin(7.0 * t));
        }
    }
    workfile* page = nullptr;
};

LoglPage& Page() {
    static LoglPage* page = new LoglPage;
    return *page;
}

const char* kNumeric = "@logl LL\r\nLL = log(@dnorm((Y - C(1) - C(2)*X)/C(3))) - log(C(3))\r\n";
const char* kAnalytic =
    "@logl LL\r\nZ = (Y - C(1) - C(2)*X)/C(3)\r\nLL = log(@dnorm(Z)) - log(C(3))\r\n"
    "D1 = Z/C(3)\r\nD2 = Z*X/C(3)\r\nD3 = (Z^2 - 1)/C(3)\r\n@deriv C(1) D1 C(2) D2 C(3) D3\r\n";

void Estimate(benchmark::State& state, const char* text, bool byEquation) {
    if (const char* threads = std::getenv("LOGL_BENCH_THREADS")) SetLoglGradientThreads(std::atoi(threads));
    workfile* page = Page().page;
    CurrentPageScope current(page);
    auto* c = dynamic_cast<nvMatrix*>(page->FindObject("C", 0, false));
    MLEobject o;
    o.SetText((std::string(text) + (byEquation ? "@byeqn\r\n" : "")).c_str());
    for (auto _ : state) {
        *c->ElementAt(0, 0) = 0.5;
        *c->ElementAt(0, 1) = 1.5;
        *c->ElementAt(0, 2) = 1.0;
        o.EstimateWithOptions(nullptr);
        if (ErrorPending() || !o.IsEstimated()) {
            state.SkipWithError("estimation failed");
            ClearError();
            break;
        }
    }
    // LOGL_BENCH_DUMP=1 prints the results to the last bit, for comparing
    // them before and after a change.
    if (std::getenv("LOGL_BENCH_DUMP") && o.IsEstimated()) {
        std::fprintf(stderr, "%s%s logL %.17g\n", text == kNumeric ? "numeric" : "analytic", byEquation ? " by equation" : "", o.logLikelihood);
        for (size_t i = 0; i < o.estimates.size(); ++i) std::fprintf(stderr, "  b%zu %.17g\n", i + 1, o.estimates[i]);
        for (size_t i = 0; i < o.covariance.size(); ++i) std::fprintf(stderr, "  v%zu %.17g\n", i, o.covariance[i]);
    }
    state.counters["logL"] = o.logLikelihood;
    state.counters["b1"] = o.IsEstimated() ? o.estimates[1] : NA;
}

void NumericByObservation(benchmark::State& state) { Estimate(state, kNumeric, false); }
void NumericByEquation(benchmark::State& state) { Estimate(state, kNumeric, true); }
void AnalyticByObservation(benchmark::State& state) { Estimate(state, kAnalytic, false); }
void AnalyticByEquation(benchmark::State& state) { Estimate(state, kAnalytic, true); }

// The best of three runs, as the peer script takes gretl's, after one
// estimation untimed: the road that runs first in the process would
// otherwise pay alone for what a first estimation sets up (the generated
// code, the heap's first large blocks, the first lane threads).
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

BENCHMARK(NumericByObservation)->Unit(benchmark::kMillisecond)->Repetitions(3)->MinWarmUpTime(0.01)->ComputeStatistics("min", Fastest);
BENCHMARK(NumericByEquation)->Unit(benchmark::kMillisecond)->Repetitions(3)->MinWarmUpTime(0.01)->ComputeStatistics("min", Fastest);
BENCHMARK(AnalyticByObservation)->Unit(benchmark::kMillisecond)->Repetitions(3)->MinWarmUpTime(0.01)->ComputeStatistics("min", Fastest);
BENCHMARK(AnalyticByEquation)->Unit(benchmark::kMillisecond)->Repetitions(3)->MinWarmUpTime(0.01)->ComputeStatistics("min", Fastest);

}  // namespace
