// A 10^6-point line graph saved as EPS, EMF and PNG through the graph writers: time per save and the file's size.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "graph/graph.h"

namespace {

constexpr int kObservations = 1000000;
// The picture of the peers: 5 x 4 inches, PNG at 96 dots per inch.
constexpr double kWidthInches = 5;
constexpr double kHeightInches = 4;

// The graph is built on the first call and shared by the three formats, so each of them saves the
// same picture; it is kept until the process ends.
Graph* WalkGraph() {
    static Graph* graph = [] {
        std::vector<double> walk(kObservations);
        std::mt19937_64 generator(20261216);
        std::normal_distribution<double> normal(0.0, 1.0);
        double level = 0;
        // The level is advanced first and then stored, so steps of 1 and -0.5 give the values 1
        // and 0.5.
        for (double& value : walk) value = level += normal(generator);
        auto* made = new Graph(nullptr);
        made->AddDataLayers(0x10, 0, {walk.data()}, kObservations, nullptr);
        made->PrepareLayers();
        return made;
    }();
    return graph;
}

// A file that can't be examined gives -1, which then appears as the bytes counter.
long FileBytes(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// Arg 0 EPS, 1 EMF, 2 PNG.
void BM_SaveLineGraph(benchmark::State& state) {
    // Fetching the graph before the loop keeps its construction out of the first format's time.
    Graph* graph = WalkGraph();
    const int kind = static_cast<int>(state.range(0));
    // The benchmark argument indexes this array, so a new format needs an entry here as well as a
    // branch in the loop.
    static const char* const kExtensions[] = {".eps", ".emf", ".png"};
    // The process id keeps runs going on at the same time from writing over each other's files.
    const std::string path = "/tmp/ostrel-export-bench-" + std::to_string(::getpid()) + kExtensions[kind];
    for (auto _ : state) {
        int written = 0;
        if (kind == 0) written = graph->WriteEncapsulatedPostScript(path.c_str(), 1, 0, 1, kWidthInches, kHeightInches, 1, 1);
        else if (kind == 1) written = graph->WriteEnhancedMetafile(path.c_str(), 1, 0, kWidthInches, kHeightInches, 1, 1);
        else written = graph->WriteBitmapImage(path.c_str(), 6, 1, kWidthInches, kHeightInches, 96);
        if (!written) {
            // The message is fetched before the pending error is cleared, and clearing it keeps
            // the failure from carrying over into the next format.
            state.SkipWithError(GetErrorMessage().c_str());
            ClearError();
            break;
        }
    }
    // Every pass writes to the same path, so this is the size of one save rather than a sum, and
    // it has to be taken before the file is removed.
    state.counters["bytes"] = static_cast<double>(FileBytes(path));
    ::unlink(path.c_str());
}
BENCHMARK(BM_SaveLineGraph)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
