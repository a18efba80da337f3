// Times a group spreadsheet of 20 series with 10^6 observations sorted by
// two keys (the first descending, the second ascending, a stable sort with
// missing values last) and written as CSV through the view. A third of the
// first key's values repeat, so the second key decides among them.
// bench/group_sheet_peers.py runs pandas' sort_values(kind="stable") and
// to_csv on the same data in the same run: with OSTREL_BENCH_DATA naming
// its folder the columns are read from there (c0.f64 ... c19.f64,
// little-endian float64), else drawn here with the same shapes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_data.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "output/views/group_spreadsheet.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kObservations = 1000000;
constexpr int kSeries = 20;

struct Store {
    Store() {
        StartData();
        StartWorkfile();
        SetCurrentWorkfile(&page);
        page.InitPage(kFrequencyUndated, "1", std::to_string(kObservations).c_str(), 1, 0);
        const char* folder = std::getenv("OSTREL_BENCH_DATA");
        uint64_t state = 88172645463325252ull;
        std::string names;
        for (int j = 0; j < kSeries; ++j) {
            const std::string name = "C" + std::to_string(j) + "S";
            auto* made = new series(name.c_str(), 1, 1, kSeriesStored);
            std::vector<double> values;
            if (!ReadBenchData(folder, ("c" + std::to_string(j) + ".f64").c_str(), kObservations, values)) {
                values.resize(kObservations);
                for (double& v : values) {
                    const double u = static_cast<double>(NextXorshift(state) >> 11) * (1.0 / 9007199254740992.0);
                    v = j == 0 ? static_cast<double>(static_cast<int>(u * 1000)) : u;
                }
            }
            for (int i = 0; i < kObservations; ++i) made->SetValue(i, values[static_cast<size_t>(i)]);
            names += name + " ";
        }
        group.AddItems(names.c_str(), false, false, kItemExpressions, false, nullptr);
    }
    workfile page;
    series_list group;
};

Store& TheStore() {
    static Store store;
    return store;
}

void BM_GroupSheetSortAndCsv(benchmark::State& state) {
    Store& store = TheStore();
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/ostrel_group_sheet";
    for (auto _ : state) {
        store.group.SetSortKeys(0, 0, 0, 0);
        GroupSpreadSheet sheet(&store.group, &store.page);
        sheet.SetSortOrder(-1, 2, 0, 0);
        vstring options[2] = {vstring("T=CSV"), vstring()};
        if (!sheet.SaveToFile(options, 2, vstring(path.c_str()))) state.SkipWithError("the CSV was not written");
        ClearError();
    }
    std::remove((path + ".csv").c_str());
}
BENCHMARK(BM_GroupSheetSortAndCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
