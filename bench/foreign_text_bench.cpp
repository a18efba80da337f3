// Times READ of a 10^6 x 10 csv file into a group and WRITE of the group
// back to csv. bench/foreign_text_peers.py writes the file, times
// pandas.read_csv and DataFrame.to_csv on it in the same run, and names its
// folder in OSTREL_BENCH_DATA; without it the file is written here with
// the same shape (a header row of names, ten columns of doubles).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "core/startup.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "data/data_startup.h"
#include "expr/expr_startup.h"
#include "import/import_startup.h"
#include "matrix/matrix_startup.h"
#include "numerics/distributions_startup.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 10;

// The environment is read on the first call only, and the same folder then serves both the input
// and the output path.
std::string Folder() {
    static const std::string folder = [] {
        const char* given = std::getenv("OSTREL_BENCH_DATA");
        return std::string(given ? given : "/tmp");
    }();
    return folder;
}

// A file already in the folder is used as it stands, its shape unchecked, so after a change to
// kRows or kColumns an old file has to be deleted before a new one is written.
std::string InputPath() {
    const std::string path = Folder() + "/foreign_text.csv";
    if (std::FILE* existing = std::fopen(path.c_str(), "rb")) {
        std::fclose(existing);
        return path;
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    for (int j = 0; j < kColumns; ++j) std::fprintf(out, "%sx%d", j ? "," : "", j);
    std::fputc('\n', out);
    // The fixed starting value gives the same numbers on every run; it must not be zero, since
    // shifts and XORs would then yield zeros forever.
    uint64_t state = 88172645463325252ull;
    for (int i = 0; i < kRows; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            // The top 53 bits times 2^-53 give a fraction in [0, 1), which is stretched to [-100,
            // 100): a fraction of 0.75 becomes 50.
            const double x = static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0) * 200.0 - 100.0;
            // Seventeen significant digits are enough for a double to be read back exactly.
            std::fprintf(out, "%s%.17g", j ? "," : "", x);
        }
        std::fputc('\n', out);
    }
    std::fclose(out);
    return path;
}

// The initializer of the static runs once per process, so both benchmarks can call this in any
// order and share one workfile of kRows observations.
void Start() {
    static bool started = [] {
        StartCore();
        StartDistributions();
        StartMatrix();
        StartData();
        StartWorkfile();
        StartExpr();
        StartCommand();
        StartImport();
        // Message dialogs are replaced by empty functions, so a failed command shows up only
        // through ErrorPending.
        ErrorDisplay quiet;
        quiet.ShowMessageDialog = [](void*, const char*, const char*) {};
        quiet.ShowOutOfMemoryMessage = [](void*, const char*) {};
        RegisterErrorDisplay(quiet);
        ExecuteCommandText(("WFCREATE U " + std::to_string(kRows)).c_str(), false);
        return true;
    }();
    (void)started;
}

void BM_ReadCsv(benchmark::State& state) {
    Start();
    // Building the command also creates a missing input file, which keeps that work outside the
    // timed loop.
    const std::string command = "READ \"" + InputPath() + "\" " + std::to_string(kColumns);
    for (auto _ : state) {
        ExecuteCommandText(command.c_str(), false);
        if (ErrorPending()) state.SkipWithError("READ failed");
    }
}
BENCHMARK(BM_ReadCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteCsv(benchmark::State& state) {
    Start();
    // This untimed read brings in the ten series, so the benchmark also works when a filter leaves
    // BM_ReadCsv out.
    ExecuteCommandText(("READ \"" + InputPath() + "\" " + std::to_string(kColumns)).c_str(), false);
    // The names repeat the header that InputPath writes, x0 to x9, and have to follow any change
    // of kColumns.
    const std::string command = "WRITE(d=c) \"" + Folder() + "/foreign_text_out.csv\" x0 x1 x2 x3 x4 x5 x6 x7 x8 x9";
    for (auto _ : state) {
        ExecuteCommandText(command.c_str(), false);
        if (ErrorPending()) state.SkipWithError("WRITE failed");
    }
}
BENCHMARK(BM_WriteCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
