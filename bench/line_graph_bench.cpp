// LINE of 10^6 observations drawn to 96- and 300-dpi images (layout, axes, line and the PNG), and the graph pane's first frame and cancel latency at 10^7 points.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "command/command_processor.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "graph/graph.h"
#include "graph/pane/graph_pane.h"
#include "ui/shell/ostrel_startup.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr int kObservations = 1000000;
constexpr int kPaneObservations = 10000000;
// The picture of the peers: 5 x 4 inches.
constexpr double kWidthInches = 5;
constexpr double kHeightInches = 4;

void Setup() {
    static bool started = false;
    if (started) return;
    started = true;
    StartOstrel(OstrelStartOptions{});
    const std::string lines[] = {"wfcreate u " + std::to_string(kObservations), "rndseed 20261216", "series e = @nrnd",
                                 "series y = 0", "smpl 2 @last", "series y = y(-1) + e", "smpl @all"};
    for (const std::string& line : lines) {
        ExecuteCommandText(line.c_str(), false);
        if (ErrorPending()) {
            std::fprintf(stderr, "%s: %s\n", line.c_str(), GetErrorMessage().c_str());
            ClearError();
        }
    }
}

// LINE(N=GBENCH) Y builds the graph from the page and lays it out; it is
// then drawn on an image of the peers' size and written as a PNG.
void BM_LineCommandToPng(benchmark::State& state) {
    Setup();
    const int dpi = static_cast<int>(state.range(0));
    const std::string path = "/tmp/ostrel-line-bench-" + std::to_string(::getpid()) + ".png";
    for (auto _ : state) {
        ExecuteCommandText("line(n=gbench) y", false);
        auto* graph = dynamic_cast<Graph*>(FindPageObject("GBENCH", 0));
        if (!graph || ErrorPending()) {
            std::fprintf(stderr, "%d %s (graph %p)\n", CurrentError().code, GetErrorMessage().c_str(), static_cast<void*>(graph));
            state.SkipWithError("LINE failed");
            ClearError();
            break;
        }
        graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(
            static_cast<int>(kWidthInches * dpi), static_cast<int>(kHeightInches * dpi), dpi));
        graph->Relayout();
        graph->Draw();
        graph->GetDevice()->GetDC()->WritePng(path);
        graph->GetDevice()->DetachDC();
        ActivePageOf(GetCurrentWorkfile())->RemoveObject("GBENCH", 0, true);
    }
    ::unlink(path.c_str());
}
BENCHMARK(BM_LineCommandToPng)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond);

// A pane over a 10^7-point line graph: the time from the paint to the
// first frame the worker posts, and from asking a running render to stop
// to the worker's end.
void BM_PaneFirstFrameAndCancel(benchmark::State& state) {
    std::vector<double> walk(kPaneObservations);
    std::mt19937_64 generator(20261216);
    std::normal_distribution<double> normal(0.0, 1.0);
    double level = 0;
    for (double& v : walk) v = level += normal(generator);
    Graph graph(nullptr);
    graph.AddDataLayers(0x10, 0, {walk.data()}, kPaneObservations, nullptr);
    graph.PrepareLayers();
    double firstFrameMs = 0, cancelMs = 0;
    int rounds = 0;
    for (auto _ : state) {
        GraphPane pane(&graph, 480, 384, 96);
        const auto start = std::chrono::steady_clock::now();
        pane.OnPaint(false);
        while (pane.IsRendering() && pane.FirstFrameTime() == std::chrono::steady_clock::time_point{})
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto first = pane.FirstFrameTime();
        firstFrameMs += std::chrono::duration<double, std::milli>(first - start).count();
        pane.WaitForRenderThread(false);
        // A fresh render, stopped while it draws the line.
        pane.Resize(480, 384);
        pane.OnPaint(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const auto asked = std::chrono::steady_clock::now();
        pane.WaitForRenderThread(false);
        cancelMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
        ++rounds;
    }
    state.counters["first_frame_ms"] = firstFrameMs / std::max(rounds, 1);
    state.counters["cancel_ms"] = cancelMs / std::max(rounds, 1);
}
BENCHMARK(BM_PaneFirstFrameAndCancel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
