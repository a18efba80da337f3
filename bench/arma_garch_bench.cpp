// ARMA(1,1) with a regressor and GARCH(1,1) with normal and t errors, each
// on 10^5 observations of a page, estimated as the commands do (the output
// table included). bench/arma_garch_peers.sh runs it beside R's arima
// (CSS), tseries::garch and fGarch::garchFit and gretl's arma
// --conditional and garch.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "bench/estimation_run.h"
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

// Y = 1 + 0.5 X + u, u ARMA(1,1) with phi 0.6 and theta 0.3; G = 0.5 + e,
// e GARCH(1,1) with omega 0.1, alpha 0.1, beta 0.8 and normal innovations
// (the peers' processes, drawn by our own generator).
struct BenchPage {
    BenchPage() {
        StartData();
        StartWorkfile();
        CreateUndatedPage(nullptr, kObservations, nullptr, nullptr);
        page = ActivePageOf(GetCurrentWorkfile());
        auto* y = new series("Y", 1, 1, kSeriesStored);
        auto* x = new series("X", 1, 1, kSeriesStored);
        auto* g = new series("G", 1, 1, kSeriesStored);
        page->AddObject(y);
        page->AddObject(x);
        page->AddObject(g);
        std::mt19937_64 generator(20261216);
        std::normal_distribution<double> normal;
        double u = 0, a = 0, e = 0, h = 0.1 / 0.1;
        for (int i = 0; i < kObservations; ++i) {
            const double innovation = normal(generator), xv = normal(generator);
            u = 0.6 * u + innovation + 0.3 * a;
            a = innovation;
            y->SetValue(i, 1 + 0.5 * xv + u);
            x->SetValue(i, xv);
            h = 0.1 + 0.1 * e * e + 0.8 * h;
            e = std::sqrt(h) * normal(generator);
            g->SetValue(i, 0.5 + e);
        }
    }
    workfile* page = nullptr;
};

BenchPage& Page() {
    static BenchPage* page = new BenchPage;
    return *page;
}

void Estimate(benchmark::State& state, int fine, const char* specification, std::initializer_list<const char*> items) {
    EquationOptions options;
    int i = 0;
    for (const char* item : items) options.items[i++] = item;
    EstimateAndPrint(state, Page().page, fine, specification, options, kObservations);
}

void BM_Arma11Css(benchmark::State& state) { Estimate(state, 1, "Y C X AR(1) MA(1)", {"Z"}); }
void BM_Arma11Backcast(benchmark::State& state) { Estimate(state, 1, "Y C X AR(1) MA(1)", {}); }
void BM_Garch11Normal(benchmark::State& state) { Estimate(state, 38, "G C", {"1", "1", "BACKCAST=1"}); }
void BM_Garch11T(benchmark::State& state) { Estimate(state, 39, "G C", {"1", "1", "BACKCAST=1", "TDIST"}); }

}  // namespace

BENCHMARK(BM_Arma11Css)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Arma11Backcast)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Garch11Normal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Garch11T)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
