// Times a match-merge link of 10^6 destination rows on 10^5 identifiers
// with a mean contraction, computed again after one source value changes
// (the change reaches the held link through its source, as an assignment
// tells it), and 10^6 value-map lookups of numbers to their labels.
// bench/links_peers.py runs pandas (merge with groupby(id).mean(), and
// Series.map with a dict) on the same data in the same run: with
// OSTREL_BENCH_DATA naming its folder the data are read from there
// (little-endian float64 files), else drawn here with the same shapes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_data.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "data/valmaps/valmap.h"
#include "workfile/links/series_link.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

// Two benchmarks share one set of input vectors, loaded or drawn on the first call of TheData().
// The link benchmark builds a workbook with a source and a destination page, computes the link
// once, and then times the cycle of changing a source value, announcing the change and evaluating
// again. The lookup benchmark needs no workfile: it fills and indexes a value map, then times one
// lookup for each row.
constexpr int kRows = 1000000;
constexpr int kIdentifiers = 100000;
constexpr int kMapEntries = 1000;

// The four vectors come from one origin: if a single file cannot be read, all of them are drawn,
// including those already loaded. Each then has kRows elements, which the loops over rows rely on.
struct Data {
    std::vector<double> sourceIds, sourceValues, destinationIds, codes;
    Data() {
        const char* folder = std::getenv("OSTREL_BENCH_DATA");
        if (ReadBenchData(folder, "src_id.f64", kRows, sourceIds) &&
            ReadBenchData(folder, "src_v.f64", kRows, sourceValues) &&
            ReadBenchData(folder, "dst_id.f64", kRows, destinationIds) &&
            ReadBenchData(folder, "codes.f64", kRows, codes))
            return;
        uint64_t state = 88172645463325252ull;
        sourceIds.resize(kRows);
        sourceValues.resize(kRows);
        destinationIds.resize(kRows);
        codes.resize(kRows);
        // All four columns draw from the same state in turn, so adding, removing or reordering a
        // draw changes every value after it.
        for (int i = 0; i < kRows; ++i) {
            sourceIds[i] = static_cast<double>(NextXorshift(state) % kIdentifiers);
            // Multiplying by 2^-53 scales the shifted integer to a fraction, so the source values
            // lie between 0 and 1.
            sourceValues[i] = static_cast<double>(NextXorshift(state) >> 11) * (1.0 / 9007199254740992.0);
            destinationIds[i] = static_cast<double>(NextXorshift(state) % kIdentifiers);
            codes[i] = static_cast<double>(NextXorshift(state) % kMapEntries);
        }
    }
};

const Data& TheData() {
    static const Data data;
    return data;
}

// Reads kRows elements, so the vector must be at least that long. The series is marked modified
// once, after its last value is set.
series* Filled(const char* name, const std::vector<double>& values) {
    auto* made = new series(name, 1, 1, kSeriesStored);
    for (int i = 0; i < kRows; ++i) made->SetValue(i, values[static_cast<size_t>(i)]);
    made->MarkModified();
    return made;
}

void BM_LinkMatchMergeMeanAfterOneChange(benchmark::State& state) {
    const Data& data = TheData();
    StartData();
    StartWorkfile();
    ClearError();
    const std::string rows = std::to_string(kRows);
    // The null first argument starts a new workbook; the second CreatePage call receives it, so
    // that SRC and DST belong to the same one. ID is made once after each call because the link
    // matches the two pages on it.
    auto* book = static_cast<workbook*>(CreatePage(nullptr, kFrequencyUndated, "1", rows.c_str(), 1, "SRC", "BENCH"));
    series* values = Filled("V", data.sourceValues);
    Filled("ID", data.sourceIds);
    CreatePage(book, kFrequencyUndated, "1", rows.c_str(), 1, "DST", nullptr);
    Filled("ID", data.destinationIds);
    auto* link = new seriesLink("M", 1, 1);
    if (link->SetSpecification(vstring("src::v id id"), OptionList()) != 1 || ErrorPending()) {
        state.SkipWithError("the link was not made");
        return;
    }
    // This reference keeps the link held through the loop and is given back by Release before the
    // workbook is deleted.
    link->TakeReference();
    // The first computation happens here, untimed, so that the loop measures only recomputation
    // after a change. If it fails, the skipped state makes the loop below run no iterations.
    if (!link->Evaluated()) state.SkipWithError("the link did not compute");
    int changed = 0;
    for (auto _ : state) {
        values->SetValue(changed, values->Value(changed) + 1.0);
        values->UpdateDependents(changed, 1);
        // The step shares no factor with 10^6, so all rows are visited before one repeats: 0,
        // 7919, 15838 and so on up to 997794, then 1005713 wraps to 5713.
        changed = (changed + 7919) % kRows;
        series* merged = link->Evaluated();
        if (!merged) state.SkipWithError("the link lost its values");
        benchmark::DoNotOptimize(merged);
    }
    link->Release();
    delete book;
    // Leaves no current workfile behind for a benchmark that runs later in the process.
    SetCurrentWorkfile(nullptr);
}
BENCHMARK(BM_LinkMatchMergeMeanAfterOneChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ValueMapLookups(benchmark::State& state) {
    const Data& data = TheData();
    ValMap map;
    for (int code = 0; code < kMapEntries; ++code) {
        ValLabel entry;
        // Equal bounds make the entry match one number; the codes run from 0 to 999, one entry
        // each.
        entry.low = entry.high = code;
        entry.kind = kValSingle;
        entry.valueText = std::to_string(code).c_str();
        entry.label = ("label " + std::to_string(code)).c_str();
        map.AddEntry(entry);
    }
    // The index is rebuilt once after all entries are added and before the first lookup, outside
    // the timing.
    map.Reindex();
    std::vector<const char*> labels(kRows);
    for (auto _ : state) {
        for (int i = 0; i < kRows; ++i) {
            // A negative result means that no entry matched, and the row gets an empty label.
            // Drawn codes stay below kMapEntries and so have an entry each; codes read from a file
            // need not.
            const int entry = map.Lookup(data.codes[static_cast<size_t>(i)]);
            labels[static_cast<size_t>(i)] = entry >= 0 ? map.Entry(entry).label.c_str() : "";
        }
        benchmark::DoNotOptimize(labels.data());
    }
}
BENCHMARK(BM_ValueMapLookups)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
