// Times the categorical graphs over 10^7 observations written headless to
// PNG: a box plot of y within a factor of 100 categories across one of 10
// (10 panels of 100 boxes), the bar graph of the means of y by the same
// factors, and the histogram view of y. bench/categorical_graphs_peers.py
// runs R's boxplot and barplot of tapply, and hist, into png(type="cairo")
// on the same data in the same run: with OSTREL_BENCH_DATA naming its
// folder the data are read from there (little-endian float64 files), else
// drawn here with the same shapes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "bench_page.h"
#include "core/text/current_error.h"
#include "graph/categorical/categorical_graph.h"
#include "graph/graph.h"
#include "graph/graph_startup.h"
#include "graph/kinds/hist_graph.h"
#include "graph/layers/box_plot_layer.h"

namespace {

// y uniform, a in 0..99, b in 0..9.
struct Data {
    std::vector<double> a, b, y;
    Data() {
        const char* folder = std::getenv("OSTREL_BENCH_DATA");
        if (ReadBenchData(folder, "a.f64", kBenchObservations, a) && ReadBenchData(folder, "b.f64", kBenchObservations, b) &&
            ReadBenchData(folder, "y.f64", kBenchObservations, y))
            return;
        uint64_t state = 88172645463325252ull;
        a.resize(kBenchObservations);
        b.resize(kBenchObservations);
        y.resize(kBenchObservations);
        for (int i = 0; i < kBenchObservations; ++i) {
            a[static_cast<size_t>(i)] = static_cast<double>(NextXorshift(state) % 100);
            b[static_cast<size_t>(i)] = static_cast<double>(NextXorshift(state) % 10);
            y[static_cast<size_t>(i)] = static_cast<double>(NextXorshift(state) >> 11) * (1.0 / 9007199254740992.0);
        }
    }
};

const Data& TheData() {
    static const Data data;
    return data;
}

// The page and its series live for the whole run, as the page keeps them.
struct Page : BenchStore {
    Page() {
        const Data& data = TheData();
        y = Add("Y");
        a = Add("A");
        b = Add("B");
        for (int i = 0; i < kBenchObservations; ++i) {
            y->Data()[i] = data.y[static_cast<size_t>(i)];
            a->Data()[i] = data.a[static_cast<size_t>(i)];
            b->Data()[i] = data.b[static_cast<size_t>(i)];
        }
    }
    static Page& Instance() {
        static Page page;
        return page;
    }
    BenchSeries *y, *a, *b;
};

void Categorical(benchmark::State& state, uint32_t type, int statistic, const char* file) {
    Page& page = Page::Instance();
    CategoricalGraphRequest request;
    request.data = {page.y};
    request.factors = {page.b, page.a};
    request.type = type;
    request.statistic = statistic;
    ByCreateOpt& options = request.options;
    options.factors[0].name = kSeriesFactorName;
    options.factors[0].flags = kFactorIndependentX | kFactorIndependentY;
    options.factors[1].name = "B";
    options.factors[1].binType = 3;
    options.factors[2].name = "A";
    options.factors[2].binType = 3;
    options.acrossCount = 2;
    options.withinCount = 1;
    for (auto _ : state) {
        std::unique_ptr<Graph> graph(BuildCategoricalGraph(request));
        if (!graph || ErrorPending() || !graph->WriteBitmapImage(file, 6, 1, 10, 6, 96))
            state.SkipWithError("the graph was not made");
        ClearError();
    }
    std::remove(file);
}

void BM_BoxPlotByCategories(benchmark::State& state) {
    Categorical(state, kLayerBoxPlot, kStatisticRawData, "categorical_box_bench.png");
}
BENCHMARK(BM_BoxPlotByCategories)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeanBarsByCategories(benchmark::State& state) {
    Categorical(state, kLayerBar, 0, "categorical_bar_bench.png");
}
BENCHMARK(BM_MeanBarsByCategories)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HistogramView(benchmark::State& state) {
    Page& page = Page::Instance();
    for (auto _ : state) {
        std::unique_ptr<viewObject> view(MakeHistogramView(page.y));
        auto* graph = dynamic_cast<Graph*>(view.get());
        if (!graph || !graph->WriteBitmapImage("histogram_bench.png", 6, 1, 6, 4, 96))
            state.SkipWithError("the view was not made");
        ClearError();
    }
    std::remove("histogram_bench.png");
}
BENCHMARK(BM_HistogramView)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
