// Systems of three equations of four coefficients each: SUR one-step and
// iterated at 10^4 and 10^5 observations, 3SLS and GMM-HAC (quadratic
// spectral, Andrews) at 10^4. bench/system_peers.sh runs it beside gretl's
// system and R's systemfit on the same data.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/series/series.h"
#include "estimation/system/system.h"
#include "expr/expr_startup.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

// The noise of system_peers.sh: the fraction of 43758.5453 sin(12.9898 t +
// 78.233 i), less 0.5.
double Noise(int t, int i) {
    const double h = 43758.5453 * std::sin(12.9898 * t + 78.233 * i);
    // Taking floor, not truncation, keeps the fraction in [0, 1) when h is negative: h = -2.3
    // gives -2.3 + 3 - 0.5 = 0.2. The result lies in [-0.5, 0.5) and depends on t and i alone, so
    // a caller can draw the same value again instead of storing it.
    return h - std::floor(h) - 0.5;
}

// X1 .. X3 and Z1 .. Z2 noise columns; Y_i = 1 + 0.5 X1 + 0.3 X2 - 0.2 X3
// + E_i with E_i = U_i + U_0 (correlated across equations), for i = 1, 2, 3.
void MakePage(int observations) {
    // Google Benchmark may enter a benchmark function several times while it settles the iteration
    // count, so this all runs repeatedly in one process; the loop below closes the workbooks that
    // an earlier call left open.
    StartData();
    StartWorkfile();
    StartExpr();
    while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
    CreateUndatedPage(nullptr, observations, nullptr, nullptr);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    // The order matters: the loop below writes by position, with X at 0 to 2, Z at 3 and 4, and Y
    // at 5 to 7.
    const char* names[] = {"X1", "X2", "X3", "Z1", "Z2", "Y1", "Y2", "Y3"};
    series* made[8];
    for (int j = 0; j < 8; ++j) {
        made[j] = new series(names[j], 1, 1, kSeriesStored);
        page->AddObject(made[j]);
    }
    for (int t = 0; t < observations; ++t) {
        // Observations count from 0 but the noise from 1, hence t + 1. The second argument picks
        // the column and must differ between columns that are to be distinct.
        const double z1 = Noise(t + 1, 11), z2 = Noise(t + 1, 12);
        // X1 and X2 each carry half of a Z column, which makes Z1 and Z2 relevant instruments for
        // them; X3 has no such part and stands as its own instrument in the lists below.
        const double x1 = Noise(t + 1, 1) + 0.5 * z1, x2 = Noise(t + 1, 2) + 0.5 * z2, x3 = Noise(t + 1, 3);
        // One draw per observation enters all three equations. With two parts of equal variance in
        // each error, the correlation between equations is about 0.5.
        const double common = Noise(t + 1, 20);
        made[0]->SetValue(t, x1);
        made[1]->SetValue(t, x2);
        made[2]->SetValue(t, x3);
        made[3]->SetValue(t, z1);
        made[4]->SetValue(t, z2);
        for (int i = 0; i < 3; ++i)
            made[5 + i]->SetValue(t, 1 + 0.5 * x1 + 0.3 * x2 - 0.2 * x3 + Noise(t + 1, 30 + i) + common);
    }
}

// The page is built before the loop and stays out of the timing; constructing the System and
// appending its lines are timed with the estimation. A null option leaves the option list empty.
void Run(benchmark::State& state, int method, const char* option, bool instruments) {
    MakePage(static_cast<int>(state.range(0)));
    const char* tail = instruments ? " @ x3 z1 z2" : "";
    for (auto _ : state) {
        System system(1, nullptr);
        system.AppendLineChars((std::string("y1 = c(1) + c(2)*x1 + c(3)*x2 + c(4)*x3") + tail).c_str());
        system.AppendLineChars((std::string("y2 = c(5) + c(6)*x1 + c(7)*x2 + c(8)*x3") + tail).c_str());
        system.AppendLineChars((std::string("y3 = c(9) + c(10)*x1 + c(11)*x2 + c(12)*x3") + tail).c_str());
        OptionList options;
        if (option) options.Add(option);
        system.EstimateByProc(method, &options);
        if (ErrorPending() || !system.IsEstimated()) state.SkipWithError("estimation failed");
        benchmark::DoNotOptimize(system.results.coefValues.data());
    }
}

void BM_SystemSUR(benchmark::State& state) { Run(state, kSystemSUR, nullptr, false); }
BENCHMARK(BM_SystemSUR)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SystemSURIterated(benchmark::State& state) { Run(state, kSystemSUR, "I", false); }
BENCHMARK(BM_SystemSURIterated)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_System3SLS(benchmark::State& state) { Run(state, kSystem3SLS, nullptr, true); }
BENCHMARK(BM_System3SLS)->Arg(10000)->Unit(benchmark::kMillisecond);

// Run passes at most one option word and this estimation takes two, so the loop is written out
// here.
void BM_SystemGMMQuadraticAndrews(benchmark::State& state) {
    MakePage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        System system(1, nullptr);
        system.AppendLineChars("y1 = c(1) + c(2)*x1 + c(3)*x2 + c(4)*x3 @ x3 z1 z2");
        system.AppendLineChars("y2 = c(5) + c(6)*x1 + c(7)*x2 + c(8)*x3 @ x3 z1 z2");
        system.AppendLineChars("y3 = c(9) + c(10)*x1 + c(11)*x2 + c(12)*x3 @ x3 z1 z2");
        OptionList options;
        options.Add("Q");
        options.Add("B=A");
        system.EstimateByProc(kSystemGMM, &options);
        if (ErrorPending() || !system.IsEstimated()) state.SkipWithError("estimation failed");
        benchmark::DoNotOptimize(system.results.coefValues.data());
    }
}
// At 2000 observations, this time is not directly comparable with the 3SLS one at 10000.
BENCHMARK(BM_SystemGMMQuadraticAndrews)->Arg(2000)->Unit(benchmark::kMillisecond);

// A simultaneous pair at n observations: y1 = 1 + 0.4 y2 + 0.5 x1 + u1,
// y2 = 2 + 0.3 y1 - 0.6 x2 + u2, solved for y1 and y2 (x1 = X1, x2 = X2,
// u_i = E_i as above).
void MakeSimultaneousPage(int observations) {
    // Y1 and Y2 are overwritten below, while Y3 keeps the values it gets here.
    MakePage(observations);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    auto* y1 = dynamic_cast<series*>(page->FindObject("Y1", 0, false));
    auto* y2 = dynamic_cast<series*>(page->FindObject("Y2", 0, false));
    auto* x1 = dynamic_cast<series*>(page->FindObject("X1", 0, false));
    auto* x2 = dynamic_cast<series*>(page->FindObject("X2", 0, false));
    for (int t = 0; t < observations; ++t) {
        // The same noise arguments as in MakePage reproduce the errors of its first two equations.
        const double common = Noise(t + 1, 20);
        const double u1 = Noise(t + 1, 30) + common, u2 = Noise(t + 1, 31) + common;
        // Here a and b are the right-hand sides without the other y. Putting y2 = b + 0.3 y1 into
        // y1 = a + 0.4 y2 gives the division by 0.88: a = 1, b = 2 yield y1 = 2.045 and y2 =
        // 2.614, and 1 + 0.4 * 2.614 is 2.045 again.
        const double a = 1 + 0.5 * x1->Value(t) + u1, b = 2 - 0.6 * x2->Value(t) + u2;
        const double v1 = (a + 0.4 * b) / (1 - 0.4 * 0.3);
        y1->SetValue(t, v1);
        y2->SetValue(t, b + 0.3 * v1);
    }
}

void BM_SystemFIML(benchmark::State& state) {
    MakeSimultaneousPage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        System system(1, nullptr);
        system.AppendLineChars("y1 = c(1) + c(2)*y2 + c(3)*x1");
        system.AppendLineChars("y2 = c(4) + c(5)*y1 + c(6)*x2");
        OptionList options;
        // From the same start each time.
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        // Elements 0 to 5 are c(1) to c(6), the coefficients of both equations; an added
        // coefficient needs a higher bound here. The reset is skipped if the page has no such
        // matrix.
        if (auto* c = dynamic_cast<nvMatrix*>(page->FindObject("C", 0, false)))
            for (int i = 0; i < 6; ++i) c->Data()[i] = 0.0;
        system.EstimateByProc(kSystemFIML, &options);
        if (ErrorPending() || !system.IsEstimated()) state.SkipWithError("estimation failed");
        benchmark::DoNotOptimize(system.results.coefValues.data());
    }
}
BENCHMARK(BM_SystemFIML)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
