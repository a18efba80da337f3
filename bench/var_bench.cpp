// VAR(4) estimation of six series at 10^4 observations and lag order
// selection up to 12 lags on the same data. bench/var_peers.sh runs it
// beside gretl's var and statsmodels' VAR.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/var/var.h"
#include "output/table/table.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kObservations = 10000;
constexpr int kSeries = 6;

// The series Y1 .. Y6 of var_peers.sh: y_i(t) = 0.3 y_i(t-1) + 0.1
// y_(i+1 mod 6)(t-1) + sin(0.37 t (i + 1)) + e_i(t), from 0, with the noise
// e_i(t) the fraction of 43758.5453 sin(12.9898 t + 78.233 i), less 0.5.
double Noise(int t, int i) {
    const double h = 43758.5453 * std::sin(12.9898 * t + 78.233 * i);
    return h - std::floor(h) - 0.5;
}

struct VarPage {
    VarPage() {
        StartData();
        StartWorkfile();
        CreateUndatedPage(nullptr, kObservations, nullptr, nullptr);
        page = ActivePageOf(GetCurrentWorkfile());
        series* made[kSeries];
        for (int i = 0; i < kSeries; ++i) {
            const std::string name = "Y" + std::to_string(i + 1);
            made[i] = new series(name.c_str(), 1, 1, kSeriesStored);
            page->AddObject(made[i]);
        }
        double previous[kSeries] = {0};
        for (int t = 0; t < kObservations; ++t) {
            double next[kSeries];
            for (int i = 0; i < kSeries; ++i)
                next[i] = 0.3 * previous[i] + 0.1 * previous[(i + 1) % kSeries] + std::sin(0.37 * (t + 1) * (i + 1)) + Noise(t + 1, i);
            for (int i = 0; i < kSeries; ++i) {
                made[i]->SetValue(t, next[i]);
                previous[i] = next[i];
            }
        }
    }
    workfile* page = nullptr;
};

VarPage& Page() {
    static VarPage* page = new VarPage;
    return *page;
}

void BM_VarFit4(benchmark::State& state) {
    Page();
    OptionList none;
    for (auto _ : state) {
        VAR var;
        var.EstimateByProc(0, "1 4 y1 y2 y3 y4 y5 y6 @ c", &none);
        if (ErrorPending() || !var.estimated) state.SkipWithError("estimation failed");
        benchmark::DoNotOptimize(var.coefficients.values.data());
    }
}
BENCHMARK(BM_VarFit4)->Unit(benchmark::kMillisecond);

void BM_VarLagLength12(benchmark::State& state) {
    Page();
    OptionList none;
    VAR var;
    var.EstimateByProc(0, "1 4 y1 y2 y3 y4 y5 y6 @ c", &none);
    OptionList options;
    options.Add("12");
    for (auto _ : state) {
        std::unique_ptr<Table> table(var.ShowLagOrderSelection(&options));
        if (!table) state.SkipWithError("lag order selection failed");
    }
}
BENCHMARK(BM_VarLagLength12)->Unit(benchmark::kMillisecond);

}  // namespace
