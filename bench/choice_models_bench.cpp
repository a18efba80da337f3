// Logit and Poisson on 10^6 observations and ordered probit on 10^5, each
// with 10 regressors on a page, estimated as the commands do (the output
// table included). bench/choice_models_peers.sh runs it beside R's glm and
// MASS::polr and statsmodels' Logit, Poisson and OrderedModel.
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

constexpr int kObservations = 1000000;
constexpr int kOrderedObservations = 100000;
constexpr int kRegressors = 9;

// X1..X9 standard normal, b_j = 0.1 j (alternating in sign) with a
// constant of 0.2: YB = 1 when the logistic index is positive, YC Poisson
// of exp(index / 2); YO three categories of the probit index on the first
// 10^5 rows, X10 a tenth regressor for it.
struct BenchPage {
    BenchPage() {
        StartData();
        StartWorkfile();
        CreateUndatedPage(nullptr, kObservations, nullptr, nullptr);
        page = ActivePageOf(GetCurrentWorkfile());
        std::vector<series*> x;
        for (int j = 1; j <= kRegressors + 1; ++j) {
            x.push_back(new series(("X" + std::to_string(j)).c_str(), 1, 1, kSeriesStored));
            page->AddObject(x.back());
        }
        auto* yb = new series("YB", 1, 1, kSeriesStored);
        auto* yc = new series("YC", 1, 1, kSeriesStored);
        auto* yo = new series("YO", 1, 1, kSeriesStored);
        page->AddObject(yb);
        page->AddObject(yc);
        page->AddObject(yo);
        std::mt19937_64 generator(20261216);
        std::normal_distribution<double> normal;
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        for (int i = 0; i < kObservations; ++i) {
            double index = 0.2, ordered = 0.0;
            for (int j = 0; j <= kRegressors; ++j) {
                const double v = normal(generator);
                x[static_cast<size_t>(j)]->SetValue(i, v);
                const double b = 0.1 * (j + 1) * (j % 2 ? -1 : 1);
                if (j < kRegressors) index += b * v;
                ordered += b * v;
            }
            const double u = uniform(generator);
            yb->SetValue(i, index + std::log(u / (1 - u)) > 0 ? 1 : 0);
            std::poisson_distribution<int> poisson(std::exp(index / 2));
            yc->SetValue(i, poisson(generator));
            const double latent = ordered + normal(generator);
            yo->SetValue(i, latent < -0.5 ? 1 : latent < 0.5 ? 2 : 3);
        }
    }
    workfile* page = nullptr;
};

BenchPage& Page() {
    static BenchPage* page = new BenchPage;
    return *page;
}

void Estimate(benchmark::State& state, int fine, const char* specification, int observations) {
    EstimateAndPrint(state, Page().page, fine, specification, EquationOptions{}, observations);
}

void BM_Logit(benchmark::State& state) { Estimate(state, 3, "YB C X1 X2 X3 X4 X5 X6 X7 X8 X9", kObservations); }
void BM_Poisson(benchmark::State& state) { Estimate(state, 33, "YC C X1 X2 X3 X4 X5 X6 X7 X8 X9", kObservations); }
void BM_OrderedProbit(benchmark::State& state) {
    Estimate(state, 30, "YO X1 X2 X3 X4 X5 X6 X7 X8 X9 X10", kOrderedObservations);
}

}  // namespace

BENCHMARK(BM_Logit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Poisson)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_OrderedProbit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
