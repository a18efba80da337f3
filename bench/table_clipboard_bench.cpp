// Times Copy of a 10^5 x 10 block of a group spreadsheet to the clipboard:
// the text item alone (the text filter into memory, as Copy writes it) and
// the whole Copy with its Rich Text and text items and the locale item.
// bench/table_clipboard_peers.py times pandas' to_csv(sep="\t") of the same
// block in the same run: with OSTREL_BENCH_DATA naming its folder the
// columns are read from there (c0.f64 ... c9.f64, little-endian float64),
// else drawn here with the same shape.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "output/filters/output_filter.h"
#include "output/filters/spool.h"
#include "output/views/group_spreadsheet.h"
#include "platform/clipboard.h"
#include "ui/kit/device_metrics.h"
#include "ui/shell/ostrel_startup.h"
#include "ui/table/table_clipboard.h"
#include "ui/table/table_pane.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kObservations = 100000;
constexpr int kSeries = 10;

struct Store {
    Store() {
        StartOstrel(OstrelStartOptions{});
        SetCurrentWorkfile(&page);
        page.InitPage(kFrequencyUndated, "1", std::to_string(kObservations).c_str(), 1, 0);
        const char* folder = std::getenv("OSTREL_BENCH_DATA");
        uint64_t state = 88172645463325252ull;
        std::string names;
        for (int j = 0; j < kSeries; ++j) {
            const std::string name = "C" + std::to_string(j);
            auto* made = new series(name.c_str(), 1, 1, kSeriesStored);
            std::vector<double> values;
            if (!ReadBenchData(folder, ("c" + std::to_string(j) + ".f64").c_str(), kObservations, values)) {
                values.resize(kObservations);
                for (double& v : values) v = static_cast<double>(NextXorshift(state) >> 11) * (1.0 / 9007199254740992.0);
            }
            for (int i = 0; i < kObservations; ++i) made->SetValue(i, values[static_cast<size_t>(i)]);
            names += name + " ";
        }
        group.AddItems(names.c_str(), false, false, kItemExpressions, false, nullptr);
        sheet = std::make_unique<GroupSpreadSheet>(&group, &page);
    }
    workfile page;
    series_list group;
    std::unique_ptr<GroupSpreadSheet> sheet;
};

Store& TheStore() {
    static Store store;
    return store;
}

// The block of the members' values: display columns 1 to 10, rows 1 to
// 10^5 (the names row and the observation labels left out).
TableWriteRequest Block() {
    TableWriteRequest request;
    request.firstRow = 1;
    request.rowCount = kObservations;
    request.firstColumn = 1;
    request.columnCount = kSeries;
    // At full precision, as Copy's Unformatted choice and the peer write.
    request.fullPrecision = 1;
    return request;
}

void BM_CopyTextItem(benchmark::State& state) {
    Store& store = TheStore();
    std::unique_ptr<OutputFilter> filter(CreateOutputFilter(kFilterText));
    size_t bytes = 0;
    for (auto _ : state) {
        RamSpool spool(2000);
        filter->WriteHeader(spool);
        filter->WriteTable(spool, *store.sheet, Block());
        filter->WriteTrailer(spool);
        platform::SetClipboardText(spool.Bytes());
        bytes = static_cast<size_t>(spool.Length());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CopyTextItem)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CopyRtfAndTextItems(benchmark::State& state) {
    Store& store = TheStore();
    FixedMetrics96 metrics;
    TTableSubWindow pane(nullptr, store.sheet.get(), metrics);
    pane.Create(800, 600);
    pane.CellSection()->SetCurrent(1, 1);
    pane.CellSection()->SetSelectionBlock(1, 1, kSeries, kObservations);
    CopyOptions options;
    options.unformatted = 1;
    options.formatted = 0;
    for (auto _ : state) {
        if (!pane.CopyBlockToClipboard(options)) state.SkipWithError("the clipboard was not written");
    }
    state.counters["rtf_bytes"] = static_cast<double>(platform::GetClipboardNamedFormat("Rich Text Format").size());
}
BENCHMARK(BM_CopyRtfAndTextItems)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
