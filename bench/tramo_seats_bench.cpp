// Times the whole TRAMOSEATS road through the stand-in libraries of
// tests/seasonal/tramo_double/ 1,000 times on a monthly series of 600
// observations: the option words, the input files, the two calls and the
// eight output series read back. bench/tramo_seats_peers.sh times R's
// write.table of the same input and read.table of the same eight files in
// the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "seasonal/tramo/tramo_options.h"
#include "seasonal/tramo/tramo_seats.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"
#include "support/build_paths.h"

namespace {

constexpr int kObservations = 600;
constexpr int kRuns = 1000;

void TramoSeatsThousandRuns(benchmark::State& state) {
    StartData();
    StartWorkfile();
    workfile page;
    SetCurrentWorkfile(&page);
    // Twelve months past the sample take the forecasts.
    page.InitPage(kFrequencyMonthly, "1950M01", "2000M12", 1, 0);
    series_list list(3);
    auto* source = dynamic_cast<series*>(list.GetMember(list.AddSeriesName("X", false)));
    for (int t = 0; t < kObservations; ++t) source->SetValue(t, (100 + 0.5 * t) * (1 + 0.1 * (t % 12 == 6)));
    sample range(&page, -1, nullptr);
    range.SetRange(0, kObservations - 1);
    TramoSample tramo;
    oxTramoSeatsOptions& options = ProcessTramoSeatsOptions();
    if (!CheckTramoSeatsSample(range, &tramo) || !options.PrepareWorkDirectory()) {
        state.SkipWithError(GetErrorMessage().c_str());
        return;
    }
    options.programDirectory = BuildTreePath("tests");
    options.programDirectory.push_back('/');
    OptionList words;
    words.Add("fcst=12");
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            options.baseName = "X";
            options.ParseCommandOptions(words, tramo);
            options.Validate();
            TramoSeats controller(options.workingDirectory, options.programDirectory);
            std::unique_ptr<TextObject> text(controller.RunAll(*source, tramo, options));
            if (!text) {
                state.SkipWithError(GetErrorMessage().c_str());
                return;
            }
        }
    }
    state.counters["runs"] = kRuns;
    SetCurrentWorkfile(nullptr);
}

}  // namespace

BENCHMARK(TramoSeatsThousandRuns)->Unit(benchmark::kMillisecond)->Iterations(1);
