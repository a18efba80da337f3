// Repainting a 1000 x 700-pixel table pane of a series spreadsheet on the
// recording canvas, for a series of 10^3 observations (the baseline) and of
// 10^7, and paging down the larger: only the visible rows may cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "output/views/series_spreadsheet.h"
#include "ui/kit/canvas.h"
#include "ui/kit/device_metrics.h"
#include "ui/table/table_pane.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

// One undated page of n observations with a stored series, its
// spreadsheet and a pane over it.
struct SheetPane {
    explicit SheetPane(long long observations) {
        SetCurrentWorkfile(&page);
        page.InitPage(kFrequencyUndated, "1", std::to_string(observations).c_str(), 1, 0);
        shown = new series("X", 1, 1, kSeriesStored);
        for (long long i = 0; i < observations; i += 997) shown->SetValue(i, static_cast<double>(i) / 7);
        sheet.reset(MakeSeriesSpreadsheet(shown));
        pane = std::make_unique<TTableSubWindow>(nullptr, sheet.get(), metrics);
        pane->Create(1000, 700);
    }
    ~SheetPane() {
        pane.reset();
        sheet.reset();
    }
    workfile page;
    series* shown = nullptr;  // owned by the page
    FixedMetrics96 metrics;
    std::unique_ptr<SeriesSpreadSheet> sheet;
    std::unique_ptr<TTableSubWindow> pane;
};

SheetPane& Pane(long long observations) {
    static bool started = [] {
        StartData();
        StartWorkfile();
        return true;
    }();
    (void)started;
    static SheetPane small(1000);
    static SheetPane large(10000000);
    return observations == 1000 ? small : large;
}

void BM_RepaintSeriesSheet(benchmark::State& state) {
    SheetPane& sheet = Pane(state.range(0));
    RecordingCanvas canvas;
    for (auto _ : state) {
        canvas.Clear();
        sheet.pane->PaintAll(canvas);
        benchmark::DoNotOptimize(canvas.Ops().data());
    }
    state.counters["ops"] = static_cast<double>(canvas.Ops().size());
}
BENCHMARK(BM_RepaintSeriesSheet)->Arg(1000)->Arg(10000000)->Unit(benchmark::kMicrosecond);

void BM_PageDownLargeSheet(benchmark::State& state) {
    SheetPane& sheet = Pane(10000000);
    RecordingCanvas canvas;
    sheet.pane->GiveFocus(TTableSubWindow::Focus::kCells);
    for (auto _ : state) {
        sheet.pane->KeyDown(kKeyPageDown, 0, 1);
        canvas.Clear();
        sheet.pane->PaintAll(canvas);
        benchmark::DoNotOptimize(canvas.Ops().data());
    }
}
BENCHMARK(BM_PageDownLargeSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
