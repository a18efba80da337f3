// Times SEAS's moving-average factors and adjusted values of 10^4 monthly
// series of 240 observations, and the X11 procedure's whole run through
// the x11ss child program (work files, the program, its tables read back)
// for 100 of them. bench/seasonal_peers.sh times R's decompose() on the
// series of the same shape in the same run: a trend, a fixed pattern and
// noise, x_t = (100 + 0.5 t) s_(t mod 12) (1 + 0.02 u_t) with u uniform on
// [-0.5, 0.5) (here from a xorshift, there from R's runif; the work does
// not depend on the draws).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "seasonal/adjustment_sample.h"
#include "seasonal/moving_average_adjustment.h"
#include "seasonal/work_folder.h"
#include "seasonal/x11_adjuster.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"
#include "support/build_paths.h"

namespace {

constexpr int kObservations = 240;
constexpr int kSeasSeries = 10000;
constexpr int kX11Series = 100;

std::vector<std::vector<double>> MakeSeries(int count) {
    static const double kPattern[12] = {0.92, 0.90, 1.03, 0.99, 0.98, 1.11, 1.23, 1.21, 1.07, 0.93, 0.81, 0.82};
    uint64_t state = 20261216;
    std::vector<std::vector<double>> all(static_cast<size_t>(count));
    for (auto& x : all) {
        x.resize(kObservations);
        for (int t = 0; t < kObservations; ++t) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            const double u = static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0) - 0.5;
            x[static_cast<size_t>(t)] = (100 + 0.5 * t) * kPattern[t % 12] * (1 + 0.02 * u);
        }
    }
    return all;
}

void SeasTenThousandSeries(benchmark::State& state) {
    const auto all = MakeSeries(kSeasSeries);
    std::vector<double> factors, adjusted(kObservations);
    for (auto _ : state) {
        for (const auto& x : all) {
            MovingAverageFactors(x, 12, 0, false, &factors);
            for (int t = 0; t < kObservations; ++t)
                adjusted[static_cast<size_t>(t)] = x[static_cast<size_t>(t)] / factors[static_cast<size_t>(t % 12)];
            benchmark::DoNotOptimize(adjusted.data());
        }
    }
    state.counters["series"] = kSeasSeries;
}

void X11HundredSeries(benchmark::State& state) {
    StartData();
    StartWorkfile();
    workfile page;
    SetCurrentWorkfile(&page);
    page.InitPage(kFrequencyMonthly, "1990M01", "2009M12", 1, 0);
    const auto all = MakeSeries(kX11Series);
    series_list list(3);
    auto* source = dynamic_cast<series*>(list.GetMember(list.AddSeriesName("X", false)));
    auto* adjusted = dynamic_cast<series*>(list.GetMember(list.AddSeriesName("XSA", false)));
    auto* factor = dynamic_cast<series*>(list.GetMember(list.AddSeriesName("XSF", false)));
    for (auto _ : state) {
        for (const auto& x : all) {
            for (int t = 0; t < kObservations; ++t) source->SetValue(t, x[static_cast<size_t>(t)]);
            AdjustmentSample range;
            MakeAdjustmentSample(*source, &range);
            X11Adjuster adjuster(source, adjusted, factor, range);
            adjuster.SetOptions(false, 0, 0, false);
            adjuster.WriteInputFiles();
            bool timedOut = false;
            RunSeasonalProgram({BuildTreePath("app/x11ss")}, adjuster.WorkFolder(),
                               adjuster.RunFilePath("OXX11TMP.CTC"), std::string(), 0, &timedOut);
            delete adjuster.ReadResults();
            if (ErrorPending()) {
                state.SkipWithError(GetErrorMessage().c_str());
                return;
            }
        }
    }
    state.counters["series"] = kX11Series;
    SetCurrentWorkfile(nullptr);
}

}  // namespace

BENCHMARK(SeasTenThousandSeries)->Unit(benchmark::kMillisecond);
BENCHMARK(X11HundredSeries)->Unit(benchmark::kMillisecond)->Iterations(1);
