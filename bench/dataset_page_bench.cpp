// Times opening a 10^6 x 10 numeric csv and a Stata file of the same data as
// workfile pages (WFOPEN's road: the library's parse, one series per
// column filled row by row, display formats and the dating offer).
// bench/dataset_page_peers.py writes both files with pandas into the folder
// that OSTREL_BENCH_DATA names and times pandas.read_csv and
// pandas.read_stata on them in the same run.
#include <benchmark/benchmark.h>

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

void OpenAsPage(benchmark::State& state, const char* name) {
    Start();
    const char* folder = std::getenv("OSTREL_BENCH_DATA");
    if (!folder) {
        state.SkipWithError("OSTREL_BENCH_DATA names no folder (run bench/dataset_page_peers.py)");
        return;
    }
    const std::string path = std::string(folder) + "/" + name;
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

void BM_OpenCsvAsPage(benchmark::State& state) { OpenAsPage(state, "wide.csv"); }
void BM_OpenDtaAsPage(benchmark::State& state) { OpenAsPage(state, "wide.dta"); }
BENCHMARK(BM_OpenCsvAsPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenDtaAsPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
