// A 10^6-point scatter, a 1,000-bar graph and box plots of 10^6 values in 100 groups, each laid out, drawn and written as a PNG at 96 dpi.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/numbers/box_plot_summary.h"
#include "core/text/current_error.h"
#include "graph/graph.h"
#include "graph/layers/box_plot_layer.h"

namespace {

// The peers' picture: 5 x 4 inches at 96 dpi.
constexpr int kWidth = 480;
constexpr int kHeight = 384;

std::vector<double> Normals(size_t n, uint64_t seed) {
    std::mt19937_64 generator(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<double> values(n);
    for (double& v : values) v = normal(generator);
    return values;
}

void ToPng(Graph* graph, const std::string& path) {
    graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(kWidth, kHeight, 96));
    graph->Draw();
    graph->GetDevice()->GetDC()->WritePng(path);
}

std::string PathFor(const char* name) { return "/tmp/ostrel-" + std::string(name) + "-" + std::to_string(::getpid()) + ".png"; }

void BM_Scatter(benchmark::State& state) {
    const std::vector<double> x = Normals(1000000, 1), y = Normals(1000000, 2);
    const std::string path = PathFor("scatter");
    for (auto _ : state) {
        Graph graph(nullptr);
        graph.AddDataLayers(0x20001, 0, {x.data(), y.data()}, static_cast<int32_t>(x.size()), nullptr);
        graph.PrepareLayers();
        // The peer draws single-pixel dots: the smallest symbol.
        graph.GetElement(1)->symbolSize = 0;
        ToPng(&graph, path);
    }
    ::unlink(path.c_str());
}
BENCHMARK(BM_Scatter)->Unit(benchmark::kMillisecond);

void BM_ThousandBars(benchmark::State& state) {
    std::vector<double> v = Normals(1000, 3);
    for (double& value : v) value = 10 + value;
    const std::string path = PathFor("bars");
    for (auto _ : state) {
        Graph graph(nullptr);
        graph.AddDataLayers(kLayerBar, 0, {v.data()}, 1000, nullptr);
        graph.PrepareLayers();
        ToPng(&graph, path);
    }
    ::unlink(path.c_str());
}
BENCHMARK(BM_ThousandBars)->Unit(benchmark::kMillisecond);

// The statistics of the 100 groups (10^4 values each) are part of the run, as in R's boxplot().
void BM_BoxPlotsOfHundredGroups(benchmark::State& state) {
    const std::vector<double> x = Normals(1000000, 4);
    const std::string path = PathFor("boxes");
    for (auto _ : state) {
        std::vector<const double*> columns;
        for (int g = 0; g < 100; ++g) columns.push_back(x.data() + 10000 * g);
        std::vector<BPStruct> boxes;
        BoxPlotSummariesOfColumns(&boxes, columns, 10000, nullptr, BoxStatOptions{}, nullptr);
        Graph graph(nullptr);
        auto* layer = static_cast<BoxPlotLayer*>(graph.AddLayer(kLayerBoxPlot, 0, 32000));
        layer->SetBoxStatistics(boxes);
        graph.IndexLayers();
        graph.PrepareLayers();
        ToPng(&graph, path);
    }
    if (ErrorPending()) state.SkipWithError("the box plots failed");
    ::unlink(path.c_str());
}
BENCHMARK(BM_BoxPlotsOfHundredGroups)->Unit(benchmark::kMillisecond);

}  // namespace
