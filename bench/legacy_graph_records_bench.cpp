// Reading 10^4 layout-3 graph records (record 22 with its settings record 24 and a float block of 10 series of
// 400 observations each) into graphs: counts, the data block and its 16-bit coded series. The records are written
// once by the tests' struct writer (tests/support/old_graph_records.py --bench) into OSTREL_BENCH_DATA (default
// the temporary folder); legacy_graph_records_peers.py times the writer's own struct and numpy.frombuffer reader
// on the same file in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "graph/graph.h"
#include "workfile/file/work_io_file.h"

namespace {

constexpr int kGraphs = 10000;

std::string RecordsFile() {
    const char* folder = std::getenv("OSTREL_BENCH_DATA");
    const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/legacy_graphs_bench.wf1";
    static const bool written = [&] {
        const std::string command = "python3 " OSTREL_SOURCE_FOLDER "/tests/support/old_graph_records.py --bench '" +
                                    path + "' " + std::to_string(kGraphs);
        return std::system(command.c_str()) == 0;
    }();
    return written ? path : std::string();
}

void BM_ReadLayout3Records(benchmark::State& state) {
    const std::string path = RecordsFile();
    if (path.empty()) {
        state.SkipWithError("the struct writer could not write the records");
        return;
    }
    for (auto _ : state) {
        ClearError();
        workIOFile file;
        if (!file.OpenForRead(path)) {
            state.SkipWithError("the records file cannot be opened");
            return;
        }
        int64_t codes = 0;
        for (int index = file.FirstIndex(); index <= file.LastIndex(); ++index) {
            const unsigned char* entry = file.GetDirectoryEntry(index);
            const RecordHeader header = GetRecordHeader(entry + EntryField::kRecord);
            if (header.type != 22) continue;
            diskBuffer cursor(header, &file);
            std::unique_ptr<Graph> graph(Graph::ConstructFromRecord(nullptr, &cursor));
            if (ErrorPending()) {
                state.SkipWithError("a record did not read");
                return;
            }
            for (const auto& series : graph->GetLayer(0)->series) codes += series->codeCount;
        }
        benchmark::DoNotOptimize(codes);
    }
    state.SetItemsProcessed(state.iterations() * kGraphs);
}
BENCHMARK(BM_ReadLayout3Records)->Unit(benchmark::kMillisecond);

}  // namespace
