// RLS(Q) of a least-squares equation over 10^5 observations and 5
// regressors (a constant and 4 series): the recursion, the CUSUM and its
// graph, laid out. bench/recursive_ls_peers.sh runs it beside statsmodels'
// RecursiveLS(...).fit() with its cusum.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/regression_page.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/diagnostics/recursive_ls.h"
#include "expr/expr_startup.h"
#include "graph/graph.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

// Times the path from an estimated equation to a laid-out graph. RlsPage fills an undated page and
// estimates the equation once, before the timed loop. Each iteration then asks ShowRecursiveLS for
// a new graph from that same equation and lays it out, so the passes share the data but not the
// result.
constexpr int kObservations = 100000;
constexpr int kRegressors = 5;

struct RlsPage {
    RlsPage() {
        StartData();
        StartWorkfile();
        StartExpr();
        CreateUndatedPage(nullptr, kObservations, nullptr, nullptr);
        page = ActivePageOf(GetCurrentWorkfile());
        // The constant counts as one of the five regressors, so the returned specification is "Y C
        // X1 X2 X3 X4".
        const std::string specification = FillRegressionPage(page, kObservations, kRegressors, 20261216);
        const std::string sampleText = "1 " + std::to_string(kObservations);
        EquationOptions none;
        equation.SetSpecAndEstimate(kMethodLS, specification, &none, nullptr, &sampleText);
    }
    workfile* page = nullptr;
    Equation equation;
};

void BM_RecursiveCusumWithGraph(benchmark::State& state) {
    // Built on the first call and kept until the process ends, so a repeated call of this function
    // reuses the page and the estimate.
    static RlsPage* fixture = new RlsPage;
    CurrentPageScope current(fixture->page);
    OptionList options;
    options.Add("Q");
    for (auto _ : state) {
        std::unique_ptr<Graph> graph(ShowRecursiveLS(fixture->equation, options, ""));
        if (!graph || ErrorPending()) {
            state.SkipWithError("RLS failed");
            ClearError();
            break;
        }
        // Layout is requested explicitly so that its cost falls inside the timed pass, as does the
        // release of the graph at the end of the iteration.
        graph->UpdateLayout();
    }
}
BENCHMARK(BM_RecursiveCusumWithGraph)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
