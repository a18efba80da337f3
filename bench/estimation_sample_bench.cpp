// Times the estimation sample of ten lagged regressors X(-1) ... X(-10) on a
// real undated page of 10^6 observations where 1% of X is missing: the copy
// of the page sample narrowed by sample::ExcludeMissing. Its peer is R's
// complete.cases over the same ten lag columns ("cc_mask" of the "missing"
// group in bench-peers/peers_features.R); bench/estimation_sample_peers.sh
// runs both.
#include <benchmark/benchmark.h>

#include <random>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/lists/var_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kCount = 1000000;

// The page and its series X, made once: standard normal values, each
// missing with probability 0.01.
workfile* Page() {
    static workfile* page = [] {
        StartData();
        StartWorkfile();
        workfile* made = ActivePageOf(CreateUndatedPage(nullptr, kCount, "MISSING", nullptr));
        SetCurrentWorkfile(made->parent);
        auto* x = new series("X", 1, 1, kSeriesStored);
        std::mt19937_64 generator(2718);
        std::normal_distribution<double> normal;
        std::uniform_real_distribution<double> uniform;
        for (int t = 0; t < kCount; ++t) x->SetValue(t, uniform(generator) < 0.01 ? NA : normal(generator));
        return made;
    }();
    SetCurrentWorkfile(page->parent);
    return page;
}

void BM_ExcludeMissingTenLags(benchmark::State& state) {
    workfile* page = Page();
    var_list list(kListKindSeries, 10);
    list.AddItems("X(-1 TO -10)", false, false, kItemExpressions, false, nullptr);
    if (ErrorPending() || list.Count() != 10) {
        state.SkipWithError("the list of lags was not built");
        return;
    }
    int included = 0;
    for (auto _ : state) {
        sample used(page, -1, nullptr);
        used.ExcludeMissing(list, nullptr, 0);
        included = used.included;
        benchmark::DoNotOptimize(included);
    }
    state.counters["complete_rows"] = included;
    state.counters["ns_per_obs"] =
        benchmark::Counter(static_cast<double>(kCount), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ExcludeMissingTenLags)->Unit(benchmark::kMillisecond);

}  // namespace
