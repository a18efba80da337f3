// Times PAGESTRUCT(BAL=SEM) FIRM @DATE(YEAR) on a shuffled unbalanced
// annual panel of 10^4 firms over up to 100 years (each firm-year kept with
// probability 0.9, about 9 x 10^5 rows): validation, the sort by firm and
// year, the balance to every firm in every year, and the identifier index.
// bench/page_struct_peers.py runs pandas' sort_values and from_product
// reindex of the same data in the same run: with OSTREL_BENCH_DATA naming
// its folder the rows are read from there (float64 files firm.f64,
// year.f64 of day numbers, x.f64), else drawn here with the same shape.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/restructure/page_restructure.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kFirms = 10000;
constexpr int kYears = 100;

struct Panel {
    std::vector<double> firm, year, x;
};

bool ReadColumn(const char* folder, const char* name, std::vector<double>& out) {
    if (!folder) return false;
    FILE* file = std::fopen((std::string(folder) + "/" + name).c_str(), "rb");
    if (!file) return false;
    std::fseek(file, 0, SEEK_END);
    const long bytes = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    out.resize(static_cast<size_t>(bytes) / sizeof(double));
    const size_t read = std::fread(out.data(), sizeof(double), out.size(), file);
    std::fclose(file);
    return read == out.size();
}

uint64_t Next(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

const Panel& Data() {
    static const Panel panel = [] {
        Panel p;
        const char* folder = std::getenv("OSTREL_BENCH_DATA");
        if (ReadColumn(folder, "firm.f64", p.firm) && ReadColumn(folder, "year.f64", p.year) &&
            ReadColumn(folder, "x.f64", p.x) && p.firm.size() == p.year.size() && p.x.size() == p.firm.size())
            return p;
        p = Panel();
        DateCalendar annual;
        annual.Init(kUnitYear, 1, 0);
        uint64_t state = 31337;
        for (int f = 1; f <= kFirms; ++f)
            for (int y = 0; y < kYears; ++y)
                if (Next(state) % 10 != 0) {
                    p.firm.push_back(f);
                    p.year.push_back(annual.IndexToDate(1901 - 2001 + y, false).ToNumber());
                    p.x.push_back(static_cast<double>(p.x.size()));
                }
        for (size_t i = p.firm.size() - 1; i > 0; --i) {
            const size_t j = Next(state) % (i + 1);
            std::swap(p.firm[i], p.firm[j]);
            std::swap(p.year[i], p.year[j]);
            std::swap(p.x[i], p.x[j]);
        }
        return p;
    }();
    return panel;
}

void Fill(const char* name, const std::vector<double>& values) {
    auto* column = new series(name, 1, 1, kSeriesStored);
    for (size_t i = 0; i < values.size(); ++i) column->SetValue(static_cast<int>(i), values[i]);
}

void BM_PageStructBalanceSEM(benchmark::State& state) {
    StartData();
    StartWorkfile();
    const Panel& panel = Data();
    const int n = static_cast<int>(panel.firm.size());
    PageStructRequest request;
    request.arguments = "firm @date(year)";
    request.balance = "SEM";
    for (auto _ : state) {
        state.PauseTiming();
        ClearError();
        workfile* made = CreatePage(nullptr, kFrequencyUndated, "1", std::to_string(n).c_str(), 1, nullptr, nullptr);
        Fill("FIRM", panel.firm);
        Fill("YEAR", panel.year);
        Fill("X", panel.x);
        state.ResumeTiming();
        if (!RunPageStruct(request)) state.SkipWithError("PAGESTRUCT failed");
        state.PauseTiming();
        state.counters["rows"] = ActivePageOf(GetCurrentWorkfile())->obsCount;
        delete made;
        SetCurrentWorkfile(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageStructBalanceSEM)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
