// Multivariate ARCH systems: one likelihood evaluation, one iteration and
// one score matrix (analytic and numeric) of diagonal VECH and
// constant-correlation GARCH(1,1) models of n = 2, 3, 5 equations at
// T = 2,000 and 10^4, and the whole
// estimation of one equation's GARCH(1,1), which bench/mgarch_peers.sh runs
// in gretl beside it (same data: the noise formula below).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/system/system.h"
#include "estimation/system/system_handler.h"
#include "expr/expr_startup.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

// Uniform (0, 1) noise: the fraction of 43758.5453 sin(12.9898 t + 78.233 i).
double Uniform(int t, int i) {
    const double h = 43758.5453 * std::sin(12.9898 * t + 78.233 * i);
    const double u = h - std::floor(h);
    return u < 1e-12 ? 1e-12 : u;
}

// Y1 .. Yn: GARCH(1,1) errors h = 0.05 + 0.1 e^2 + 0.85 h (h0 = 1) with
// Box-Muller normals, a common factor giving correlation about 0.3.
void MakePage(int observations, int equations) {
    StartData();
    StartWorkfile();
    StartExpr();
    while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
    CreateUndatedPage(nullptr, observations, nullptr, nullptr);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    std::vector<series*> y(static_cast<size_t>(equations));
    for (int i = 0; i < equations; ++i)
        page->AddObject(y[static_cast<size_t>(i)] = new series(("Y" + std::to_string(i + 1)).c_str(), 1, 1, kSeriesStored));
    std::vector<double> h(static_cast<size_t>(equations), 1.0), e(static_cast<size_t>(equations), 0.0);
    for (int t = 0; t < observations; ++t) {
        const double common = std::sqrt(-2 * std::log(Uniform(t + 1, 1))) * std::cos(6.283185307179586 * Uniform(t + 1, 2));
        for (int i = 0; i < equations; ++i) {
            const size_t k = static_cast<size_t>(i);
            h[k] = 0.05 + 0.1 * e[k] * e[k] + 0.85 * h[k];
            const double z = std::sqrt(-2 * std::log(Uniform(t + 1, 3 + 2 * i))) * std::cos(6.283185307179586 * Uniform(t + 1, 4 + 2 * i));
            e[k] = std::sqrt(h[k]) * (0.55 * common + 0.835 * z);
            y[k]->SetValue(t, 0.1 + e[k]);
        }
    }
}

const char* Model(int kind) {
    return kind == 0 ? "@DIAGVECH C(INDEF) ARCH(1,INDEF) GARCH(1,INDEF)" : "@CCC C ARCH(1) GARCH(1)";
}

// An estimated system of n constant-mean equations (few iterations: the
// timings are of evaluations at the estimates).
bool MakeSystem(System& system, int equations, int kind) {
    for (int i = 0; i < equations; ++i)
        system.AppendLineChars(("y" + std::to_string(i + 1) + " = c(" + std::to_string(i + 1) + ")").c_str());
    OptionList options;
    options.items[0] = "M=3";
    const std::string text = Model(kind);
    system.EstimateByProc(kSystemARCH, &options, &text);
    return !ErrorPending() && system.IsEstimated();
}

// Arguments: observations, equations, model (0 VECH, 1 CCC).
void BM_ArchLikelihood(benchmark::State& state) {
    MakePage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    System system(1, nullptr);
    if (!MakeSystem(system, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)))) {
        state.SkipWithError("estimation failed");
        ClearError();
        return;
    }
    SysHandler handler(system, true, false);
    handler.PrepareForViews(false);
    std::vector<double> contributions;
    for (auto _ : state) {
        if (!handler.ArchContributions(contributions)) state.SkipWithError("evaluation failed");
        benchmark::DoNotOptimize(contributions.data());
    }
}

// Arguments: observations, equations, model, numeric (1) or analytic (0).
void BM_ArchScores(benchmark::State& state) {
    MakePage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    System system(1, nullptr);
    if (!MakeSystem(system, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)))) {
        state.SkipWithError("estimation failed");
        ClearError();
        return;
    }
    SysHandler handler(system, true, false);
    handler.PrepareForViews(false);
    std::vector<double> scores;
    for (auto _ : state) {
        if (!handler.ArchScores(state.range(3) != 0, scores)) state.SkipWithError("scores failed");
        benchmark::DoNotOptimize(scores.data());
    }
}

// Arguments: observations, equations, model. One iteration of the
// optimiser from the estimates (S keeps them as the start, M=1 stops after
// one step), with the estimation's set-up and its output.
void BM_ArchIteration(benchmark::State& state) {
    MakePage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    System system(1, nullptr);
    if (!MakeSystem(system, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)))) {
        state.SkipWithError("estimation failed");
        ClearError();
        return;
    }
    OptionList options;
    options.items[0] = "S";
    options.items[1] = "M=1";
    const std::string text = Model(static_cast<int>(state.range(2)));
    for (auto _ : state) {
        system.EstimateByProc(kSystemARCH, &options, &text);
        if (ErrorPending() || !system.IsEstimated()) {
            state.SkipWithError("iteration failed");
            ClearError();
            break;
        }
    }
}

// One equation's GARCH(1,1) with BACKCAST=1 (gretl's presample), the whole
// estimation from the least-squares start.
void BM_ArchEstimateOneEquation(benchmark::State& state) {
    const int observations = static_cast<int>(state.range(0));
    MakePage(observations, 1);
    for (auto _ : state) {
        System system(1, nullptr);
        system.AppendLineChars("y1 = c(1)");
        OptionList options;
        options.items[0] = "BACKCAST=1";
        const std::string text = Model(0);
        system.EstimateByProc(kSystemARCH, &options, &text);
        if (ErrorPending() || !system.IsEstimated()) {
            state.SkipWithError("estimation failed");
            ClearError();
            break;
        }
        // Through a const reference: the library's non-const form may
        // hand a double through an integer register and store back garbage.
        const double& logLikelihood = system.results.logLikelihood;
        benchmark::DoNotOptimize(logLikelihood);
    }
}

void LikelihoodArguments(benchmark::internal::Benchmark* b) {
    for (int kind : {0, 1})
        for (int n : {2, 3, 5})
            for (int t : {2000, 10000}) b->Args({t, n, kind});
}

void ScoreArguments(benchmark::internal::Benchmark* b) {
    for (int kind : {0, 1})
        for (int numeric : {0, 1}) b->Args({2000, 3, kind, numeric});
}

BENCHMARK(BM_ArchLikelihood)->Apply(LikelihoodArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchScores)->Apply(ScoreArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchIteration)->Apply(LikelihoodArguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchEstimateOneEquation)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
