// The Johansen test of twelve series at 500 observations with lagged
// differences 1 to 4, in trend case C and as the summary over the five
// trend cases. bench/johansen_peers.sh runs it beside gretl's coint2 and
// urca's ca.jo on the same data.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/var/johansen/johansen_summary.h"
#include "estimation/var/johansen/johansen_test.h"
#include "estimation/var/var.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kObservations = 500;
constexpr int kSeries = 12;

// The series Y1 .. Y12 of johansen_peers.sh: y_i(t) = y_i(t-1) + e_i(t) +
// 0.5 e_(i+1 mod 12)(t), from 0, with e_i(t) the fraction of 43758.5453
// sin(12.9898 t + 78.233 i), less 0.5.
double Noise(int t, int i) {
    const double h = 43758.5453 * std::sin(12.9898 * t + 78.233 * i);
    return h - std::floor(h) - 0.5;
}

struct JohansenPage {
    JohansenPage() {
        StartData();
        StartWorkfile();
        CreateUndatedPage(nullptr, kObservations, nullptr, nullptr);
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        for (int i = 0; i < kSeries; ++i) {
            auto* s = new series(("Y" + std::to_string(i + 1)).c_str(), 1, 1, kSeriesStored);
            double level = 0;
            for (int t = 0; t < kObservations; ++t) {
                level += Noise(t + 1, i) + 0.5 * Noise(t + 1, (i + 1) % kSeries);
                s->SetValue(t, level);
            }
            page->AddObject(s);
        }
        var.endogenousText = "Y1 Y2 Y3 Y4 Y5 Y6 Y7 Y8 Y9 Y10 Y11 Y12";
        var.lagText = "1 4";
    }
    VAR var;
};

JohansenPage& Page() {
    static JohansenPage* page = new JohansenPage;
    return *page;
}

void BM_JohansenCaseC(benchmark::State& state) {
    VAR& var = Page().var;
    for (auto _ : state) {
        JohansenTest test(&var, true);
        test.trendCase = kJohansenCaseC;
        if (!test.BuildRegressorLists() || !test.ComputeEigenSystem() || !test.ComputeStatistics(nullptr))
            state.SkipWithError("test failed");
        benchmark::DoNotOptimize(test.statistics.values.data());
    }
}
BENCHMARK(BM_JohansenCaseC)->Unit(benchmark::kMillisecond);

void BM_JohansenFiveCaseSummary(benchmark::State& state) {
    VAR& var = Page().var;
    for (auto _ : state) {
        JohansenTest base(&var, false);
        base.criticalValueKind = 0;
        JohansenSummary summary;
        if (!ComputeJohansenSummary(base, &summary)) state.SkipWithError("summary failed");
        benchmark::DoNotOptimize(summary.logLikelihood.values.data());
    }
}
BENCHMARK(BM_JohansenFiveCaseSummary)->Unit(benchmark::kMillisecond);

}  // namespace
