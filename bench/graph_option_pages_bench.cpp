// Times the pages of the "Graph Options" sheet: each page of the normal sheet opened over a line graph of 30 series, its controls loaded, and cancelled, against the sheet's own open and cancel without pages (the baseline, in the same run); and the nine built-in templates applied with Bold and Wide to a multiple graph of 100 members.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "graph/graph_templates.h"
#include "ui/graph/graph_option_pages.h"
#include "ui/graph/graph_options_sheet.h"
#include "ui/graph/graph_sheet_support.h"
#include "ui/graph/graph_template_page.h"
#include "ui/kit/frontend.h"
#include "ui/kit/window_kit.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kSeries = 30;
constexpr int kObservations = 100;
constexpr int kMembers = 100;

struct PageKind {
    const char* templateName;
    uint32_t group;
};
// The pages of a frozen graph's sheet, in order.
constexpr PageKind kPages[] = {
    {"GR_OptionType2", 0x20},   {"GR_OptionFrame", 0x1},    {"GR_OptionScale", 0x8},
    {"GR_OptionLegend", 0x10},  {"GR_OptionLines", 0x2},    {"GR_OptionBars", 0x4},
    {"GR_OptionBoxplot", 0x100}, {"GR_OptionObject", 0x800}, {"GR_OptionTemplate", 0x80},
};

ScriptedFrontend& Driver() {
    static ScriptedFrontend driver;
    return driver;
}

// The kit, the scripted driver and a settings folder of the run's own.
void StartOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    char pattern[] = "/tmp/ostrel-bench-XXXXXX";
    const char* root = ::mkdtemp(pattern);
    ::setenv("XDG_CONFIG_HOME", root, 1);
    StartGraph();
    StartWindowKit(DialogMode::kScripted);
    StartWorkfile();
    Driver().SetNoticeSink([](const std::string&, const std::string&) {});
    SetFrontend(&Driver());
    RegisterGraphOptionsDialogWithTheKit();
    WriteBuiltInTemplateFiles();
}

void AddLines(Graph* graph, int series) {
    static std::vector<std::vector<double>> columns;
    if (columns.empty()) {
        for (int s = 0; s < kSeries; ++s) {
            columns.emplace_back(kObservations);
            for (int i = 0; i < kObservations; ++i) columns.back()[static_cast<size_t>(i)] = (i * 7 + s * 13) % 101;
        }
    }
    std::vector<const double*> pointers;
    for (int s = 0; s < series; ++s) pointers.push_back(columns[static_cast<size_t>(s)].data());
    graph->AddDataLayers(0x10, 0, pointers, kObservations, nullptr);
    graph->SetType(0x10, 0, 0);
    graph->PrepareLayers();
}

std::unique_ptr<Graph> LineGraph(int series) {
    auto graph = std::make_unique<Graph>(0x10, 0, nullptr);
    AddLines(graph.get(), series);
    return graph;
}

// What the sheet does around its pages: the snapshots, the sheet run to
// Cancel, the sets restored and the graph laid out again. A page index
// below 0 runs the sheet without pages.
void OpenAndCancel(Graph* graph, int pageIndex) {
    GraphOptionsEditState() = GraphEditState{};
    const std::unique_ptr<GraphSnapshot> opened = GraphSnapshot::Take(graph);
    const std::unique_ptr<GraphSnapshot> snapshot = GraphSnapshot::Take(graph);
    auto sheet = std::make_unique<GraphPropertySheet>(nullptr, graph->GetAttributes());
    sheet->graph = graph;
    if (pageIndex >= 0) {
        GraphSheetPlan plan;
        const PageKind& kind = kPages[pageIndex];
        sheet->AddPage(MakeGraphOptionsPage(sheet.get(), kind.templateName, kind.group, nullptr, graph, snapshot.get(), plan));
    }
    Driver().Answer("Graph Options", kIdCancel);
    sheet->DoModal();
    opened->RestoreInto(graph);
    graph->Relayout();
    graph->UpdateLayout();
    sheet.reset();
    Driver().ClearTranscript();
}

void BM_SheetWithoutPages(benchmark::State& state) {
    StartOnce();
    std::unique_ptr<Graph> graph = LineGraph(kSeries);
    for (auto _ : state) OpenAndCancel(graph.get(), -1);
}
BENCHMARK(BM_SheetWithoutPages)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_SheetPage(benchmark::State& state) {
    StartOnce();
    std::unique_ptr<Graph> graph = LineGraph(kSeries);
    const int page = static_cast<int>(state.range(0));
    state.SetLabel(kPages[page].templateName);
    for (auto _ : state) OpenAndCancel(graph.get(), page);
}
BENCHMARK(BM_SheetPage)->DenseRange(0, 8)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_BuiltInTemplatesBoldWide(benchmark::State& state) {
    StartOnce();
    auto root = std::make_unique<Graph>(0, 0x10, nullptr);
    for (int m = 0; m < kMembers; ++m) {
        auto* member = new Graph(root.get());
        root->AddChild(member);
        AddLines(member, 2);
    }
    const std::vector<std::string>& names = GraphTemplateNames();
    for (auto _ : state)
        for (const std::string& name : names) benchmark::DoNotOptimize(root->ApplyTemplate(name, 0, 0, 1, 1));
}
BENCHMARK(BM_BuiltInTemplatesBoldWide)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
