// Times writing a 10^5 x 10 table of numbers as a CSV, HTML and RTF file
// and reports the rate in MB/s of the file written. The same cells written
// by pandas' to_csv come from bench/table_export_peers.py, which prints its
// rate in the same units; run both in one session with
// bench/table_export_run.sh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "output/filters/output_filter.h"
#include "output/filters/spool.h"
#include "output/table/dense_table.h"

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;

// Cell (r, c) = sin(0.001 (r + 1) (c + 1)) with six decimals, right-justified:
// the formula of the peer script.
DenseTable& BenchTable() {
    static DenseTable* table = [] {
        auto* t = new DenseTable(kColumns, kRows, 120, 0);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                t->SetNumber(c, r, std::sin(0.001 * (r + 1) * (c + 1)), CellFormatFromDigits(6));
        t->SetJustification(0, 0, kColumns - 1, kRows - 1, kCellJustifyRight, 1);
        return t;
    }();
    return *table;
}

void ExportTable(benchmark::State& state, int kind) {
    DenseTable& table = BenchTable();
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/ostrel_table_export_bench";
    long bytes = 0;
    for (auto _ : state) {
        DiskSpool spool(path.c_str(), "wb+");
        std::unique_ptr<OutputFilter> filter(CreateOutputFilter(kind));
        TableWriteRequest request;
        request.rowCount = kRows;
        request.columnCount = kColumns;
        filter->WriteHeader(spool);
        filter->WriteTable(spool, table, request);
        filter->WriteTrailer(spool);
        spool.SeekFile(0, SEEK_END);
        bytes = 0;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fseek(f, 0, SEEK_END);
            bytes = std::ftell(f);
            std::fclose(f);
        }
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["file_MB"] = bytes / 1e6;
}

void BM_ExportCsv(benchmark::State& state) { ExportTable(state, kFilterCsv); }
void BM_ExportHtml(benchmark::State& state) { ExportTable(state, kFilterHtml); }
void BM_ExportRtf(benchmark::State& state) { ExportTable(state, kFilterRtf); }

BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportRtf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
