// Times TSDSAVE of a monthly page of 10^4 series of 240 observations and
// TSDLOAD of the file written, through the command processor as a program
// line runs them. bench/tsd_roundtrip_peers.py times a Python writer
// (format(v, " .8E")) and reader (fixed 15-character slices) of the same
// file in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

#include "command/command_processor.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "ui/shell/ostrel_startup.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"

namespace {

constexpr int kSeries = 10000;

void BM_TsdSaveAndLoad(benchmark::State& state) {
    StartOstrel(OstrelStartOptions{});
    char pattern[] = "/tmp/ostrel-tsd-bench-XXXXXX";
    const std::string path = std::string(::mkdtemp(pattern)) + "/roundtrip.tsd";
    workfile* made = CreatePage(nullptr, kFrequencyMonthly, "1990M01", "2009M12", 1, nullptr, "TSDBENCH");
    workfile* page = ActivePageOf(made);
    std::mt19937_64 draws(5);
    std::normal_distribution<double> normal;
    for (int k = 0; k < kSeries; ++k) {
        auto* s = new series(("S" + std::to_string(k)).c_str(), 1, 1, kSeriesStored);
        for (int obs = 0; obs < page->ObservationCount(); ++obs) s->SetValue(obs, 100 * normal(draws));
    }
    workfile* saved = GetCurrentWorkfile();
    for (auto _ : state) {
        SetCurrentWorkfile(saved);
        ExecuteCommandText(("TSDSAVE " + path).c_str(), false);
        ExecuteCommandText(("TSDLOAD " + path).c_str(), false);
        if (ErrorPending()) {
            state.SkipWithError("the round trip failed");
            return;
        }
        state.PauseTiming();
        delete GetCurrentWorkbook();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_TsdSaveAndLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
