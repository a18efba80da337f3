// Times one Page Down step of the spool window's continuous view through
// spools of 400 and of 40,000 small tables (the scroll, the member panes
// made for what comes into sight and destroyed for what leaves it), against
// one layout pass of the 40,000-member spool as the baseline. Goals: a step
// at most 0.05 times the layout pass, and the 40,000-member step within 1.2
// times the 400-member one.
// Run: build/bench/spool_window_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "output/spool/spool_object.h"
#include "output/table/dense_table.h"
#include "spool_tables.h"
#include "ui/kit/window_kit.h"
#include "ui/spool/spool_view.h"

namespace {

std::unique_ptr<SpoolViewObject> MakeSpool(int n) {
    auto spool = std::make_unique<SpoolViewObject>();
    spool->SetFlags(spool->GetFlags() & ~kSpoolTree);
    for (int k = 0; k < n; ++k) spool->InsertMember(SmallTable(k), -1, -1, false, true, nullptr);
    return spool;
}

void BM_SpoolPageDown(benchmark::State& state) {
    StartWindowKit(DialogMode::kScripted);
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<SpoolViewObject> spool = MakeSpool(n);
    {
        SpoolSubWin view(nullptr, spool.get(), 0, 0);
        view.MoveTo(0, 0, 800, 600);
        view.Rebuild(0, 0);
        // Start far from the top, so that the search for the next stop is
        // not helped by a short spool.
        const int middle = static_cast<int>(spool->GetRecord(n / 2)->y);
        view.Scroller().ScrollTo(0, middle);
        const int range = view.Scroller().VerticalRange();
        for (auto _ : state) {
            if (view.ScrollY() >= range) {
                state.PauseTiming();
                view.Scroller().ScrollTo(0, middle);
                state.ResumeTiming();
            }
            view.Scroller().OnVScroll(kScrollPageDown, 0);
            benchmark::DoNotOptimize(view.ScrollY());
        }
        state.counters["panes"] = view.LivePaneCount();
    }
}
BENCHMARK(BM_SpoolPageDown)->Arg(400)->Arg(40000)->Unit(benchmark::kMicrosecond);

// The baseline: one layout pass of the 40,000-member spool.
void BM_SpoolLayoutBaseline(benchmark::State& state) {
    std::unique_ptr<SpoolViewObject> spool = MakeSpool(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        spool->ResetLayout();
        state.ResumeTiming();
        benchmark::DoNotOptimize(spool->LayOut());
    }
}
BENCHMARK(BM_SpoolLayoutBaseline)->Arg(40000)->Unit(benchmark::kMicrosecond);

}  // namespace
