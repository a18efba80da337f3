// Times appending 20,000 and 40,000 small tables to a spool (each member
// named automatically, UNTITLED01 on) and one layout pass over each spool,
// against writing the same tables to a text file through the text filter.
// Appending should grow no faster than N log N: the 40,000 run within 2.2
// times the 20,000 run; the layout pass over 40,000 members under 100 ms.
// Run: build/bench/spool_append_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "output/filters/output_filter.h"
#include "output/filters/spool.h"
#include "output/spool/spool_object.h"
#include "output/table/dense_table.h"
#include "spool_tables.h"

namespace {

void BM_SpoolAppend(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto spool = std::make_unique<SpoolViewObject>();
        for (int k = 0; k < n; ++k) spool->InsertMember(SmallTable(k), -1, -1, false, true, nullptr);
        benchmark::DoNotOptimize(spool->GetMemberCount());
        state.PauseTiming();
        spool.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SpoolAppend)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_SpoolLayout(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SpoolViewObject spool;
    for (int k = 0; k < n; ++k) spool.InsertMember(SmallTable(k), -1, -1, false, true, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        spool.ResetLayout();
        state.ResumeTiming();
        benchmark::DoNotOptimize(spool.LayOut());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SpoolLayout)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The baseline: the same tables made and written to a text file.
void BM_TextFileBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/ostrel_spool_append_bench.txt";
    for (auto _ : state) {
        DiskSpool sink(path.c_str(), "wb+");
        std::unique_ptr<OutputFilter> filter(CreateOutputFilter(kFilterText));
        filter->WriteHeader(sink);
        for (int k = 0; k < n; ++k) {
            std::unique_ptr<DenseSheet> table(SmallTable(k));
            TableWriteRequest request;
            request.rowCount = 2;
            request.columnCount = 2;
            filter->WriteTable(sink, *table, request);
        }
        filter->WriteTrailer(sink);
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TextFileBaseline)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
