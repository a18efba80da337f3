// Times PAGEUNSTACK of a panel of 1,000 countries by 1,000 dates with five
// series (10^6 rows) into the page of 1,000 dates with 5,000 series, and
// PAGESTACK of that page back into 10^6 rows, in one run.
// bench/page_unstack_peers.py times pandas' pivot and melt of the same
// frame. The pool step needs the pool layer, which this benchmark does not
// link: its "not available yet" is cleared, the series and groups are made.
#include <benchmark/benchmark.h>

#include <string>

#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/restructure/page_stack.h"
#include "workfile/restructure/page_unstack.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kCountries = 1000;
constexpr int kDates = 1000;

// COUNTRY 1..1000 each over T 1..1000, V1 ... V5 = k * row number.
workbook* MakeLongPage() {
    const int n = kCountries * kDates;
    workfile* made = CreatePage(nullptr, kFrequencyUndated, "1", std::to_string(n).c_str(), 1, nullptr, nullptr);
    auto* country = new series("COUNTRY", 1, 1, kSeriesStored);
    auto* t = new series("T", 1, 1, kSeriesStored);
    for (int i = 0; i < n; ++i) {
        country->SetValue(i, i / kDates + 1);
        t->SetValue(i, i % kDates + 1);
    }
    for (int k = 1; k <= 5; ++k) {
        auto* v = new series(("V" + std::to_string(k)).c_str(), 1, 1, kSeriesStored);
        for (int i = 0; i < n; ++i) v->SetValue(i, static_cast<double>(k) * (i + 1));
    }
    return static_cast<workbook*>(made);
}

void BM_PageUnstackAndStack(benchmark::State& state) {
    StartData();
    StartWorkfile();
    for (auto _ : state) {
        state.PauseTiming();
        ClearError();
        workbook* book = MakeLongPage();
        state.ResumeTiming();
        UnstackSpec unstack;
        unstack.unstackId = "COUNTRY";
        unstack.observationIds = "T";
        unstack.seriesList = "V1 V2 V3 V4 V5";
        unstack.destination.pageName = "WIDE";
        UnstackPage(unstack);
        if (ErrorCode() == kErrorNotAvailableYet) ClearError();
        StackSpec stack;
        stack.identifiers = "V1?";
        stack.seriesList = "V1? V2? V3? V4? V5?";
        stack.destination.pageName = "BACK";
        if (!ErrorPending()) StackPage(stack);
        if (ErrorPending()) state.SkipWithError("PAGEUNSTACK or PAGESTACK failed");
        state.PauseTiming();
        state.counters["rows"] = ActivePageOf(GetCurrentWorkfile())->obsCount;
        delete book;
        SetCurrentWorkfile(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageUnstackAndStack)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
