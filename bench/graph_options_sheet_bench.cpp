// The graph options sheet on a multiple graph of 100 members: opened over
// the graph's window, the frame colour changed through the colour chooser
// (which checks the page's apply-to-all box), Apply, then Cancel, which
// gives every set back; 100 times. The baseline does what the sheet cannot
// do without: 100 whole copies (GrAttributes::CopyTo) of the same chain of
// attribute sets, each followed by one layout of the graph. Target: the
// sheet within 3 times the baseline.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "graph/graph.h"
#include "ui/graph/graph_option_pages.h"
#include "ui/graph/graph_options_sheet.h"
#include "ui/graph/graph_sheet_support.h"
#include "ui/graph/type_frame_pages.h"
#include "ui/kit/base_window.h"
#include "ui/kit/frontend.h"
#include "ui/shell/ostrel_startup.h"

namespace {

constexpr int kMembers = 100;

// The window that shows the graph: over it the sheet has its Apply button.
class GraphWindow : public TBaseWindow {
public:
    explicit GraphWindow(Graph* graph) : TBaseWindow(nullptr, "GRAPH", "G100", nullptr, 0), graph_(graph) {}
    nobject* GetObject() override { return graph_; }

private:
    Graph* graph_;
};

struct Setup {
    Setup() {
        StartOstrel(OstrelStartOptions{});
        SetFrontend(&frontend);
        frontend.SetNoticeSink(nullptr);
        graph = std::make_unique<Graph>(0, 0x10, nullptr);
        std::vector<std::vector<double>> values(2);
        for (int s = 0; s < 2; ++s)
            for (int t = 0; t < 40; ++t) values[static_cast<size_t>(s)].push_back((t * (s + 3)) % 11 + 0.5 * s);
        std::vector<const double*> columns{values[0].data(), values[1].data()};
        for (int m = 0; m < kMembers; ++m) {
            auto* member = new Graph(graph.get());
            graph->AddChild(member);
            member->AddDataLayers(0x10, 0, columns, 40, nullptr);
            member->SetType(0x10, 0, 0);
        }
        Graph::ArrangeMultiple(graph.get(), -1);
        graph->UpdateLayout();
        window = std::make_unique<GraphWindow>(graph.get());
    }
    ScriptedFrontend frontend;
    std::unique_ptr<Graph> graph;
    std::unique_ptr<GraphWindow> window;
};

Setup& TheSetup() {
    static Setup* setup = new Setup;
    return *setup;
}

void BM_SheetFrameColourApplyCancel(benchmark::State& state) {
    Setup& setup = TheSetup();
    for (auto _ : state) {
        setup.frontend.ClearTranscript();
        setup.frontend.Answer("Graph Options", kIdApply, {ControlInput::Value(kFrameBackgroundCombo, 0, 1)});
        setup.frontend.Answer("CHOOSECOLOR", kIdOk,
                              {ControlInput::Text(706, "200"), ControlInput::Text(707, "40"),
                               ControlInput::Text(708, "10")});
        setup.frontend.Answer("Graph Options", kIdCancel);
        const int result = ShowGraphOptionsDialog(setup.graph.get(), setup.window.get(), -1);
        if (result != kIdCancel || ErrorPending() || setup.frontend.PendingAnswers() != 0) {
            state.SkipWithError("the scripted sheet did not run as planned");
            ClearError();
            break;
        }
    }
}

void BM_CopyChainAndLayout(benchmark::State& state) {
    Setup& setup = TheSetup();
    std::vector<Graph*> members = MemberGraphs(setup.graph.get());
    std::vector<std::unique_ptr<GrAttributes>> copies(members.size() + 1);
    for (auto _ : state) {
        copies[0].reset(setup.graph->GetAttributes()->CopyTo(1, nullptr));
        for (size_t m = 0; m < members.size(); ++m) copies[m + 1].reset(members[m]->GetAttributes()->CopyTo(1, nullptr));
        setup.graph->Relayout();
        setup.graph->UpdateLayout();
        benchmark::DoNotOptimize(copies.back().get());
    }
}

BENCHMARK(BM_SheetFrameColourApplyCancel)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyChainAndLayout)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
