// Censored normal regression at zero on 10^6 observations and its
// truncated form on the first 10^5, each with a constant and 9 regressors
// on a page, estimated as the commands do (the output table included).
// bench/censored_peers.sh runs it beside AER::tobit (survreg) and gretl's
// tobit, and the truncated likelihood by maxLik.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/estimation_run.h"
#include "core/objects/current_page.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kObservations = 1000000;
constexpr int kTruncatedObservations = 100000;
constexpr int kRegressors = 9;

// X1..X9 standard normal, b_j = 0.1 j alternating in sign, a constant of
// 0.2 and unit errors; Y the latent value censored at zero (about 45% of
// the rows).
struct BenchPage {
    BenchPage() {
        StartData();
        StartWorkfile();
        CreateUndatedPage(nullptr, kObservations, nullptr, nullptr);
        page = ActivePageOf(GetCurrentWorkfile());
        std::vector<series*> x;
        for (int j = 1; j <= kRegressors; ++j) {
            x.push_back(new series(("X" + std::to_string(j)).c_str(), 1, 1, kSeriesStored));
            page->AddObject(x.back());
        }
        auto* y = new series("Y", 1, 1, kSeriesStored);
        page->AddObject(y);
        std::mt19937_64 generator(20261216);
        std::normal_distribution<double> normal;
        for (int i = 0; i < kObservations; ++i) {
            double latent = 0.2;
            for (int j = 0; j < kRegressors; ++j) {
                const double v = normal(generator);
                x[static_cast<size_t>(j)]->SetValue(i, v);
                latent += 0.1 * (j + 1) * (j % 2 ? -1 : 1) * v;
            }
            y->SetValue(i, std::max(0.0, latent + normal(generator)));
        }
    }
    workfile* page = nullptr;
};

BenchPage& Page() {
    static BenchPage* page = new BenchPage;
    return *page;
}

const char* const kSpecification = "Y C X1 X2 X3 X4 X5 X6 X7 X8 X9";

void BM_CensoredNormal(benchmark::State& state) {
    EstimateAndPrint(state, Page().page, 27, kSpecification, EquationOptions{}, kObservations);
}

void BM_TruncatedNormal(benchmark::State& state) {
    EquationOptions options;
    options.items[0] = "T";
    EstimateAndPrint(state, Page().page, 27, kSpecification, options, kTruncatedObservations);
}

}  // namespace

BENCHMARK(BM_CensoredNormal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_TruncatedNormal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
