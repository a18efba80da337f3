// Times the sort of a labelled line graph of 10 series with 10^5 quarterly
// observations by three keys (the third series descending, then the sixth
// and ninth ascending), observation labels rebuilt from the dates first.
// bench/graph_sort_peers.py times pandas' sort_values(kind="stable") of the
// same data with its labels in the same run: with OSTREL_BENCH_DATA naming
// its folder the series are read from there (s0.f64 ... s9.f64,
// little-endian float64), else drawn here with the same shape (whole
// numbers 0 to 999, so that ties are common).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "data/samples/vsample.h"
#include "graph/graph.h"

namespace {

constexpr int kObservations = 100000;
constexpr int kSeries = 10;

bool ReadSeries(const char* folder, int k, std::vector<double>& out) {
    if (!folder) return false;
    const std::string path = std::string(folder) + "/s" + std::to_string(k) + ".f64";
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    out.resize(kObservations);
    const size_t read = std::fread(out.data(), sizeof(double), kObservations, file);
    std::fclose(file);
    return read == static_cast<size_t>(kObservations);
}

std::vector<std::vector<double>> Data() {
    std::vector<std::vector<double>> columns(kSeries);
    const char* folder = std::getenv("OSTREL_BENCH_DATA");
    uint64_t state = 88172645463325252ull;
    for (int k = 0; k < kSeries; ++k) {
        if (ReadSeries(folder, k, columns[static_cast<size_t>(k)])) continue;
        columns[static_cast<size_t>(k)].resize(kObservations);
        for (double& v : columns[static_cast<size_t>(k)]) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            v = static_cast<double>(state % 1000);
        }
    }
    return columns;
}

std::unique_ptr<Graph> MakeGraph(const std::vector<std::vector<double>>& columns) {
    auto graph = std::make_unique<Graph>(nullptr);
    std::vector<const double*> pointers;
    for (const auto& column : columns) pointers.push_back(column.data());
    GraphLayer* layer = graph->AddDataLayers(0x10, 0, pointers, kObservations, nullptr);
    auto range = std::make_shared<vsample>();
    range->InitCalendar(1, "1000Q1", 0);
    range->SetObsCount(kObservations);
    layer->dateRange = range;
    graph->PrepareLayers();
    return graph;
}

void BM_GraphSortThreeKeys(benchmark::State& state) {
    const std::vector<std::vector<double>> columns = Data();
    const int keys[3] = {2, 5, 8};
    const int descending[3] = {1, 0, 0};
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Graph> graph = MakeGraph(columns);
        state.ResumeTiming();
        graph->BuildObsLabels();
        graph->SortObservations(keys, descending, 3);
        benchmark::DoNotOptimize(graph->GetObsLabels()->front().data());
    }
}
BENCHMARK(BM_GraphSortThreeKeys)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
