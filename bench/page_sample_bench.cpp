// Times the sample work of a real workfile page of 10^7 observations
// (inclusion through IsIncluded and the mask, building masks, setting the
// page sample from text) and the date labels of 10^6 daily observations,
// whose peer is Python's strftime over the same dates
// (bench-peers/peers_date_labels.py, "labels" below), and the SORT of a
// page of 10^7 observations by one random numeric key with one more series
// moved along (the peer: pandas' DataFrame.sort_values(kind="stable") of
// the same two columns).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "workfile/pages/page_sort.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kCount = 10000000;
constexpr int kLabelCount = 1000000;

// An undated page of kCount observations, made once.
workfile* BigPage() {
    static workfile* page = [] {
        StartData();
        StartWorkfile();
        workfile* made = CreateUndatedPage(nullptr, kCount, "BIG", nullptr);
        return ActivePageOf(made);
    }();
    SetCurrentWorkfile(page->parent);
    return page;
}

// A daily page of kLabelCount days from 1 January 1900 (to 27 November
// 4637), made once.
workfile* DailyPage() {
    static workfile* page = [] {
        BigPage();
        workfile* made = CreatePage(nullptr, kFrequencyDaily7, "1/1/1900", "11/27/4637", 1, "DAYS", nullptr);
        return ActivePageOf(made);
    }();
    SetCurrentWorkfile(page->parent);
    return page;
}

void BM_PageIsIncluded(benchmark::State& state) {
    workfile* page = BigPage();
    sample striped(page, -1, nullptr);
    for (int i = 0; i < kCount; i += 3) striped.Mask()[i] = 0;
    striped.UpdateBounds();
    const vsample& range = striped;
    for (auto _ : state) {
        long long n = 0;
        for (int i = range.first; i <= range.last; ++i) n += range.IsIncluded(i);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_PageMaskFromRange(benchmark::State& state) {
    workfile* page = BigPage();
    sample s(page, -1, nullptr);
    for (auto _ : state) {
        s.SetRange(5, kCount - 6);
        benchmark::DoNotOptimize(s.included);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_PageSampleFromText(benchmark::State& state) {
    workfile* page = BigPage();
    ClearError();
    for (auto _ : state) {
        page->pageSample->SetFromText("100 2000000 4000000 6000000 8000000 9999999", 0, true);
        benchmark::DoNotOptimize(page->pageSample->included);
    }
    if (ErrorPending()) state.SkipWithError(("the sample text did not parse: error " + std::to_string(ErrorCode())).c_str());
    state.SetItemsProcessed(state.iterations() * kCount);
}

// labels: one text per day, as a spreadsheet of the page writes them.
void BM_DailyLabels(benchmark::State& state) {
    workfile* page = DailyPage();
    for (auto _ : state) {
        size_t characters = 0;
        for (int obs = 0; obs < kLabelCount; ++obs) characters += page->structure->GetObsLabel(obs, false).size();
        benchmark::DoNotOptimize(characters);
    }
    state.SetItemsProcessed(state.iterations() * kLabelCount);
}

// page sort: the order by the key and the page put into it; each iteration
// starts from the same unsorted values.
void BM_PageSort(benchmark::State& state) {
    workfile* page = BigPage();
    static series* key = nullptr;
    static series* other = nullptr;
    static std::vector<double> keyValues, otherValues;
    if (!key) {
        CurrentPageScope current(page);
        key = new series("SORTKEY", 1, 1, kSeriesStored);
        other = new series("SORTOTHER", 1, 1, kSeriesStored);
        keyValues.resize(kCount);
        otherValues.resize(kCount);
        uint64_t draws = 88172645463325252ULL;
        for (int i = 0; i < kCount; ++i) {
            draws ^= draws << 13;
            draws ^= draws >> 7;
            draws ^= draws << 17;
            keyValues[i] = static_cast<double>(draws >> 11) * (1.0 / 9007199254740992.0);
            otherValues[i] = i;
        }
    }
    ClearError();
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(keyValues.begin(), keyValues.end(), key->Data());
        std::copy(otherValues.begin(), otherValues.end(), other->Data());
        state.ResumeTiming();
        CurrentPageScope current(page);
        const std::vector<int> order = PageSortOrder({key}, false);
        if (!page->SortPage(order, false)) state.SkipWithError("the sort failed");
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

}  // namespace

BENCHMARK(BM_PageIsIncluded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageMaskFromRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSampleFromText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DailyLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSort)->Unit(benchmark::kMillisecond);
