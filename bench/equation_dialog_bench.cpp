// The estimation sheet opened and closed with OK (scripted) on a quantile
// regression equation with a specification of 30,000 characters and 20
// option items, against the check of the same specification that every
// estimation command makes before it estimates (the sheet ends with that
// check too). Both run on the same equation, so the difference is the
// sheet: its records, pages and write-back.
#include <benchmark/benchmark.h>

#include <string>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "ui/equation/equation_dialog.h"
#include "ui/kit/frontend.h"
#include "ui/shell/ostrel_startup.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"

namespace {

// Y C and regressors X1 ... up to 30,000 characters.
std::string LongSpecification() {
    std::string text = "Y C";
    for (int i = 1; text.size() < 29990; ++i) text += " X" + std::to_string(i % 40 + 1);
    return text;
}

// Twenty items the quantile records print, in their order.
EquationOptions TwentyItems() {
    const char* const items[] = {"S=0.5", "W=W", "DERIV=AA", "QUANT=0.25", "COV=BOOT", "SPMETHOD=FIT",
                                 "BWMETHOD=CH", "BWSIZE=0.1", "BTMETHOD=RESID", "BTREPS=50", "BTSEED=12",
                                 "BTRNG=KN", "BTOUT=OUTM", "M=40", "C=0.001", "+SHOWOPTS", "BTOBS=5",
                                 "ZZ1", "ZZ2", "ZZ3"};
    EquationOptions options;
    for (int i = 0; i < kEquationOptionCount; ++i) options.items[i] = items[i];
    return options;
}

struct Setup {
    Setup() {
        StartOstrel(OstrelStartOptions{});
        CreateUndatedPage(nullptr, 100, "QREG", nullptr);
        // The series the specification names, so that the check reads it
        // whole.
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        for (int i = 0; i <= 40; ++i) {
            auto* made = new series(i == 0 ? "Y" : ("X" + std::to_string(i)).c_str(), 1, 1, kSeriesStored);
            for (int t = 0; t < 100; ++t) made->SetValue(t, (t * (i + 3)) % 17 + 0.5 * i);
            page->AddObject(made);
        }
        SetFrontend(&frontend);
        frontend.SetNoticeSink(nullptr);
        specification = LongSpecification();
        options = TwentyItems();
    }
    ScriptedFrontend frontend;
    std::string specification;
    EquationOptions options;
};

Setup& TheSetup() {
    static Setup* setup = new Setup;
    return *setup;
}

void BM_SheetOpenAndOk(benchmark::State& state) {
    Setup& setup = TheSetup();
    Equation equation;
    for (auto _ : state) {
        equation.SetSpecification(16, setup.specification, &setup.options, nullptr, nullptr);
        setup.frontend.ClearTranscript();
        setup.frontend.Answer("Equation Estimation", kIdOk);
        RunEquationEstimationDialog(equation);
        ClearError();
    }
}

void BM_SpecificationCheck(benchmark::State& state) {
    Setup& setup = TheSetup();
    Equation equation;
    for (auto _ : state) {
        equation.SetSpecAndCheck(16, setup.specification, &setup.options, nullptr, nullptr);
        ClearError();
    }
}

}  // namespace

BENCHMARK(BM_SpecificationCheck)->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheetOpenAndOk)->Iterations(10000)->Unit(benchmark::kMicrosecond);
