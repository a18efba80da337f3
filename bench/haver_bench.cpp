// HFETCH of 1,000 monthly series of 240 observations from the fake vendor
// library and HCONVERT of the same Haver database into a native database,
// beside FETCH of the same series from a native database, in one run. The
// commands run as a program runs them (no dialogs), 100 names a line; the
// databases live in a temporary folder (OSTREL_BENCH_DATA names another).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command/command_processor.h"
#include "core/text/current_error.h"
#include "database/ox_database.h"
#include "tests/support/fake_dlx_api.h"
#include "ui/shell/ostrel_startup.h"

namespace {

constexpr int kSeries = 1000;
constexpr int kObservations = 240;
constexpr int kNamesPerLine = 100;

struct HaverBench {
    std::string folder, haverPath, nativePath, targetPath;
    std::vector<std::string> lines;  // the names, 100 a line
    FakeHaverData data;
    std::unique_ptr<ScopedFakeDlx> fake;

    HaverBench() {
        StartOstrel({});
        TheCommandProcessor().programRunning = 1;
        const char* given = std::getenv("OSTREL_BENCH_DATA");
        char pattern[] = "/tmp/ostrel-haver-bench-XXXXXX";
        folder = given ? given : ::mkdtemp(pattern);
        haverPath = folder + "/usecon";
        nativePath = folder + "/native.odb";
        targetPath = folder + "/converted.odb";
        fake = std::make_unique<ScopedFakeDlx>(&data);
        auto& database = data.databases[haverPath];
        std::string line;
        char name[16];
        for (int k = 0; k < kSeries; ++k) {
            std::snprintf(name, sizeof name, "S%04d", k);
            FakeHaverSeries made;
            made.frequencyCode = kHaverMonthly;
            made.start = 9001;   // January 1990
            made.end = 10912;    // December 2009
            for (int t = 0; t < kObservations; ++t) made.values.push_back(k + t * 0.25);
            made.description = "Series " + std::to_string(k);
            database[name] = made;
            line += std::string(line.empty() ? "" : " ") + name;
            if ((k + 1) % kNamesPerLine == 0) {
                lines.push_back(line);
                line.clear();
            }
        }
        Run("WFCREATE M 1990M01 2009M12");
        ::unlink(nativePath.c_str());
        Run("DBCREATE " + nativePath);
        for (const std::string& names : lines) {
            Run("HFETCH(" + haverPath + ") " + names);
            Run("STORE(D=" + nativePath + ") " + names);
        }
        ::unlink(targetPath.c_str());
        Run("DBCREATE " + targetPath);
    }
    static void Run(const std::string& line) {
        ExecuteCommandText(line.c_str(), false);
        if (ErrorPending()) {
            std::fprintf(stderr, "%s: %s\n", line.c_str(), GetErrorMessage().c_str());
            std::abort();
        }
    }
};

HaverBench& Bench() {
    static HaverBench bench;
    return bench;
}

void BM_HfetchFromTheVendorLibrary(benchmark::State& state) {
    HaverBench& bench = Bench();
    for (auto _ : state)
        for (const std::string& names : bench.lines) HaverBench::Run("HFETCH(" + bench.haverPath + ") " + names);
    state.SetItemsProcessed(state.iterations() * kSeries);
}

void BM_HconvertIntoANativeDatabase(benchmark::State& state) {
    HaverBench& bench = Bench();
    for (auto _ : state) HaverBench::Run("HCONVERT " + bench.haverPath + " " + bench.targetPath);
    state.SetItemsProcessed(state.iterations() * kSeries);
}

void BM_FetchFromANativeDatabase(benchmark::State& state) {
    HaverBench& bench = Bench();
    for (auto _ : state)
        for (const std::string& names : bench.lines) HaverBench::Run("FETCH(D=" + bench.nativePath + ") " + names);
    state.SetItemsProcessed(state.iterations() * kSeries);
}

BENCHMARK(BM_HfetchFromTheVendorLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HconvertIntoANativeDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FetchFromANativeDatabase)->Unit(benchmark::kMillisecond);

}  // namespace
