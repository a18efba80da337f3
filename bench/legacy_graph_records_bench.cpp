// Reading 10^4 layout-3 graph records (record 22 with its settings record 24 and a float block of 10 series of
// 400 observations each) into graphs: counts, the data block and its 16-bit coded series. The records are written
// once by the tests' struct writer (tests/support/old_graph_records.py --bench) into OSTREL_BENCH_DATA (default
// the temporary folder); legacy_graph_records_peers.py times the writer's own struct and numpy.frombuffer reader
// on the same file in the same run. With OSTREL_BENCH_DUMP set to a path, one read first writes there, graph
// by graph, every series' counts and statistics in hexadecimal floats and a hash of its codes, with the graph's
// type pair and element names, so that a change to the readers can be compared with the one before to the bit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "graph/graph.h"
#include "support/build_paths.h"

namespace {

constexpr int kGraphs = 10000;

std::string RecordsFile() {
    const char* folder = std::getenv("OSTREL_BENCH_DATA");
    const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/legacy_graphs_bench.wf1";
    static const bool written = [&] {
        const std::string command = "python3 " + CheckoutPath("tests/support/old_graph_records.py") + " --bench '" +
                                    path + "' " + std::to_string(kGraphs);
        return std::system(command.c_str()) == 0;
    }();
    return written ? path : std::string();
}

// FNV-1a over the codes of a series: a change of any code changes it.
uint64_t HashOfCodes(const GrSeries& series) {
    uint64_t hash = 1469598103934665603ull;
    for (uint16_t code : series.codes) {
        hash = (hash ^ (code & 0xFF)) * 1099511628211ull;
        hash = (hash ^ (code >> 8)) * 1099511628211ull;
    }
    return hash;
}

enum class RecordsRead { kAll, kNotOpened, kRecordFailed };

// Reads every graph record of `path` as the workfile reader does, handing
// each graph with its directory index to `each`; stops at the first record
// that does not read.
template <class Each>
RecordsRead ReadGraphRecords(const std::string& path, Each&& each) {
    ClearError();
    workIOFile file;
    if (!file.OpenForRead(path)) return RecordsRead::kNotOpened;
    for (int index = file.FirstIndex(); index <= file.LastIndex(); ++index) {
        const unsigned char* entry = file.GetDirectoryEntry(index);
        const RecordHeader header = GetRecordHeader(entry + EntryField::kRecord);
        if (header.type != 22) continue;
        diskBuffer cursor(header, &file);
        std::unique_ptr<Graph> graph(Graph::ConstructFromRecord(nullptr, &cursor));
        if (ErrorPending()) return RecordsRead::kRecordFailed;
        each(index, *graph);
    }
    return RecordsRead::kAll;
}

// Writes what one read of `path` gives to `dumpPath`; false when a record did not read.
bool DumpRecords(const std::string& path, const char* dumpPath) {
    std::FILE* out = std::fopen(dumpPath, "w");
    if (!out) return false;
    const RecordsRead read = ReadGraphRecords(path, [out](int index, Graph& graph) {
        GrAttributes* attributes = graph.GetAttributes();
        std::fprintf(out, "graph %d type %#x %#x elements %d\n", index, attributes->Pair(0).type,
                     attributes->Pair(0).flags, attributes->ElementCount());
        for (int n = 0; n < attributes->ElementCount(); ++n) {
            const GraphElementStyle& e = *attributes->GetElement(n, 0);
            std::fprintf(out, " element %d %x %x %x %x %x %x %x %x %x %x '%s'\n", n, e.color, e.fillColor, e.linePattern,
                         e.symbol, e.lineWidth, e.fillGray, e.fillHatch, e.symbolSize, e.effectiveAxis, e.kind,
                         e.name.c_str());
        }
        for (const GraphAxisAttributes& axis : attributes->axes)
            std::fprintf(out, " axis %x %x %x %x %a %a %d %d\n", axis.flags, axis.tickMarks, axis.scale, axis.rangeMode,
                         axis.upperLimit, axis.lowerLimit, axis.labelFont.index, axis.labelFont.height);
        std::fprintf(out, " frame %d %d %d fonts %d %d %d %d resolution %d\n", attributes->frameCode,
                     attributes->frameWidth, attributes->frameHeight, attributes->textFont.index,
                     attributes->textFont.height, attributes->legendFont.index, attributes->legendFont.height,
                     graph.GetScale());
        for (const auto& series : graph.GetLayer(0)->series)
            std::fprintf(out, " series %d %d %a %a %a %a %016llx\n", series->observations, series->codeCount,
                         series->minimum, series->maximum, series->mean, series->standardDeviation,
                         static_cast<unsigned long long>(HashOfCodes(*series)));
    });
    std::fclose(out);
    return read == RecordsRead::kAll;
}

void BM_ReadLayout3Records(benchmark::State& state) {
    const std::string path = RecordsFile();
    if (path.empty()) {
        state.SkipWithError("the struct writer could not write the records");
        return;
    }
    if (const char* dumpPath = std::getenv("OSTREL_BENCH_DUMP"); dumpPath && *dumpPath) {
        static const bool dumped = DumpRecords(path, dumpPath);
        if (!dumped) {
            state.SkipWithError("the dump could not be written");
            return;
        }
    }
    for (auto _ : state) {
        int64_t codes = 0;
        const RecordsRead read = ReadGraphRecords(path, [&codes](int, Graph& graph) {
            for (const auto& series : graph.GetLayer(0)->series) codes += series->codeCount;
        });
        if (read != RecordsRead::kAll) {
            state.SkipWithError(read == RecordsRead::kNotOpened ? "the records file cannot be opened"
                                                                : "a record did not read");
            return;
        }
        benchmark::DoNotOptimize(codes);
    }
    state.SetItemsProcessed(state.iterations() * kGraphs);
}
BENCHMARK(BM_ReadLayout3Records)->Unit(benchmark::kMillisecond);

}  // namespace
