// Times the multiple view graph of a group of 1,000 series of 10^4
// observations (its first 900 series as members) written headless to a
// 96-dpi PNG of 20 by 20 inches. bench/view_graphs_peers.py runs R's 900
// plot(type="l") panels, par(mfrow = c(30, 30), mar = c(0, 0, 0, 0)), into
// png(type="cairo") on the same data in the same run: with
// OSTREL_BENCH_DATA naming its folder the series are read from x.f64 there
// (little-endian float64, series after series), else drawn here.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "statlayers/ob_view_graph.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kSeries = 1000;
constexpr int kObservations = 10000;

// Random walks, or the peer's data.
std::vector<double> Values() {
    std::vector<double> values;
    if (ReadBenchData(std::getenv("OSTREL_BENCH_DATA"), "x.f64", kSeries * kObservations, values)) return values;
    values.resize(static_cast<size_t>(kSeries) * kObservations);
    uint64_t state = 88172645463325252ull;
    for (int k = 0; k < kSeries; ++k) {
        double level = 0;
        for (int i = 0; i < kObservations; ++i) {
            level += static_cast<double>(NextXorshift(state) >> 11) * (1.0 / 9007199254740992.0) - 0.5;
            values[static_cast<size_t>(k) * kObservations + static_cast<size_t>(i)] = level;
        }
    }
    return values;
}

// The page, its series and the group live for the whole run.
struct Page {
    workfile page;
    std::vector<series*> members;
    series_list group{kSeries};
    Page() {
        StartData();
        StartWorkfile();
        SetCurrentWorkfile(&page);
        page.InitPage(kFrequencyUndated, "1", std::to_string(kObservations).c_str(), 1, 0);
        const std::vector<double> values = Values();
        for (int k = 0; k < kSeries; ++k) {
            auto* member = new series(("X" + std::to_string(k + 1)).c_str(), 1, 1, kSeriesStored);
            for (int i = 0; i < kObservations; ++i)
                member->SetValue(i, values[static_cast<size_t>(k) * kObservations + static_cast<size_t>(i)]);
            members.push_back(member);
            group.AddMember(member, 0, false, -1, true, nullptr);
        }
    }
    static Page& Instance() {
        static Page page;
        return page;
    }
};

void BM_MultipleViewGraphToPng(benchmark::State& state) {
    Page& page = Page::Instance();
    for (auto _ : state) {
        std::unique_ptr<Graph> graph(CreateObjectViewGraph(&page.group, 0x10, 0x10, OptionList()));
        if (!graph || ErrorPending() || !graph->WriteBitmapImage("view_graphs_bench.png", 6, 1, 20, 20, 96))
            state.SkipWithError("the graph was not made");
        ClearError();
    }
    std::remove("view_graphs_bench.png");
}
BENCHMARK(BM_MultipleViewGraphToPng)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
