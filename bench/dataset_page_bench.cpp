// Times opening a 10^6 x 10 numeric csv and a Stata file of the same data as
// workfile pages (WFOPEN's road: the library's parse, one series per
// column filled row by row, display formats and the dating offer).
// bench/dataset_page_peers.py writes both files with pandas into the folder
// that OSTREL_BENCH_DATA names and times pandas.read_csv and
// pandas.read_stata on them in the same run. Then a file of one line of n
// fields (n = 3 x 10^4 and 3 x 10^5, written by the benchmark): one series
// a field, named by the page; the time per field stays level when the cost
// is linear.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "core/startup.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "expr/expr_startup.h"
#include "import/dataset_read.h"
#include "import/import_startup.h"
#include "matrix/matrix_startup.h"
#include "numerics/distributions_startup.h"
#include "workfile/workfile_startup.h"

namespace {

void Start() {
    static bool started = false;
    if (started) return;
    started = true;
    StartCore();
    StartDistributions();
    StartMatrix();
    StartData();
    StartWorkfile();
    StartExpr();
    StartCommand();
    StartImport();
}

void OpenPath(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        ClearError();
        ReadDatasetIntoWorkbook(path.c_str(), nullptr, nullptr);
        if (ErrorPending()) {
            state.SkipWithError(GetErrorMessage().c_str());
            return;
        }
        state.PauseTiming();
        ExecuteCommandText("WFCLOSE(NOERR)", false);
        ClearError();
        state.ResumeTiming();
    }
}

void OpenAsPage(benchmark::State& state, const char* name) {
    Start();
    const char* folder = std::getenv("OSTREL_BENCH_DATA");
    if (!folder) {
        state.SkipWithError("OSTREL_BENCH_DATA names no folder (run bench/dataset_page_peers.py)");
        return;
    }
    OpenPath(state, std::string(folder) + "/" + name);
}

void BM_OpenLongLine(benchmark::State& state) {
    Start();
    const int n = static_cast<int>(state.range(0));
    const char* folder = std::getenv("TMPDIR");
    const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/ostrel-long-line-" +
                             std::to_string(n) + ".csv";
    std::string line;
    for (int i = 0; i < n; ++i) line += (i ? "," : "") + std::to_string(i % 97);
    line += "\n";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    } else {
        state.SkipWithError("cannot write the long line's file");
        return;
    }
    OpenPath(state, path);
    std::remove(path.c_str());
    state.counters["fields/s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_OpenCsvAsPage(benchmark::State& state) { OpenAsPage(state, "wide.csv"); }
void BM_OpenDtaAsPage(benchmark::State& state) { OpenAsPage(state, "wide.dta"); }
BENCHMARK(BM_OpenCsvAsPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenDtaAsPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenLongLine)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
