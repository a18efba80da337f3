// Laying out a 30 x 30 multiple graph and drawing its frames at 300 dpi, and saving and reloading a workfile of 1,000 graphs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "graph/graph.h"
#include "workfile/file/object_factory.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kGrid = 30;
constexpr int kObservations = 10000;
constexpr int kStoredGraphs = 1000;
// The picture of the peer: 12 x 9 inches at 300 dpi.
constexpr int kDpi = 300;
constexpr int kPictureWidth = 12 * kDpi;
constexpr int kPictureHeight = 9 * kDpi;

const std::vector<double>& Walk() {
    static const std::vector<double> walk = [] {
        std::mt19937_64 generator(20261216);
        std::normal_distribution<double> normal(0.0, 1.0);
        std::vector<double> values(kObservations);
        double level = 0;
        for (double& v : values) v = level += normal(generator);
        return values;
    }();
    return walk;
}

std::unique_ptr<Graph> GridGraph() {
    auto root = std::make_unique<Graph>(0, 0x10, nullptr);
    for (int m = 0; m < kGrid * kGrid; ++m) {
        auto* member = new Graph(root.get());
        root->AddChild(member);
        member->AddDataLayers(0x10, 0, {Walk().data()}, kObservations, nullptr);
    }
    return root;
}

// Building the members (their data coded into layer series), arranging them
// in 30 columns, laying the graph out and drawing every member's background
// and frame onto a 300-dpi picture.
void BM_LayoutAndDrawGrid(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<Graph> graph = GridGraph();
        Graph::ArrangeGrid(graph.get(), kGrid);
        graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(kPictureWidth, kPictureHeight, kDpi));
        graph->Draw();
        benchmark::DoNotOptimize(graph->GetDevice()->GetDC()->PixelAt(kPictureWidth / 2, kPictureHeight / 2));
        if (ErrorPending()) state.SkipWithError("drawing failed");
    }
}
BENCHMARK(BM_LayoutAndDrawGrid)->Unit(benchmark::kMillisecond);

// 1,000 graphs of two series of 100 observations and a text, written as the
// members of one workfile page and read back.
void BM_SaveAndReloadGraphs(benchmark::State& state) {
    StartWorkfile();
    StartGraph();
    const std::string path = "/tmp/ostrel-graph-bench-" + std::to_string(::getpid()) + ".wf1";
    std::vector<std::unique_ptr<Graph>> graphs;
    for (int g = 0; g < kStoredGraphs; ++g) {
        auto graph = std::make_unique<Graph>(nullptr);
        graph->AddDataLayers(0x10, 0, {Walk().data(), Walk().data() + 100}, 100, nullptr);
        graph->AddText("A title", 1, 0);
        graph->SetName(("G" + std::to_string(g)).c_str(), 0);
        graphs.push_back(std::move(graph));
    }
    for (auto _ : state) {
        {
            workIOFile file;
            file.CreateForWrite(path, kStoredGraphs, false);
            for (auto& graph : graphs) WriteWithEntry(&file, graph.get());
            file.SetLastPage(true);
            file.EndPage();
            file.Finish(false);
        }
        workIOFile file;
        file.OpenForRead(path);
        int read = 0;
        for (int index = file.FirstIndex(); index <= file.LastIndex(); ++index) {
            std::unique_ptr<nobject> graph(ReadDirectoryObject(&file, index));
            if (graph) {
                graph->SetName("", 0);
                ++read;
            }
        }
        if (ErrorPending() || read != kStoredGraphs) state.SkipWithError("the graphs did not come back");
    }
    for (auto& graph : graphs) graph->SetName("", 0);
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveAndReloadGraphs)->Unit(benchmark::kMillisecond);

}  // namespace
