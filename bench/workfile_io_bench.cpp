// Saving and opening a workfile page of 10^7 observations x 10 series,
// plain (double precision) and compressed, in MB/s of the 8 x 10^8 bytes of
// the ten series' values (the file is 9.6 x 10^8 bytes: a page also stores
// its RESID and constant series, counted here as overhead).
// bench/workfile_io_run.sh runs it beside the peers' plain copy of
// the same bytes and numpy.save/numpy.load of the same array.
//
// Save: the full save (temporary file, fsync, rename). Write: the same
// pages without fsync, as the peers write. Open: the whole load, pages
// rebuilt. Each is timed in wall-clock time after one untimed run, as the
// peers are. Random normal values are refused by the compressor (more
// than 1000 distinct values, none a short decimal) and stored plain; the
// "decimal" data (two-decimal prices) is what compression is for.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include <unistd.h>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "workfile/file/page_io.h"
#include "workfile/file/workfile_save.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kObservations = 10000000;
constexpr int kSeries = 10;
constexpr double kValueBytes = 8.0 * kObservations * kSeries;

// A name of this process's own, so that runs side by side do not share files.
std::string PathFor(const char* name) {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/" + std::to_string(::getpid()) + "-" + name;
}

// One page per kind of data, made once.
workbook* PageOf(bool decimal) {
    static workbook* pages[2] = {nullptr, nullptr};
    workbook*& page = pages[decimal ? 1 : 0];
    if (page) return page;
    StartData();
    StartWorkfile();
    page = static_cast<workbook*>(CreatePage(nullptr, kFrequencyUndated, "1", std::to_string(kObservations).c_str(), 1,
                                             nullptr, nullptr));
    std::mt19937_64 draws(99);
    std::normal_distribution<double> normal;
    for (int j = 0; j < kSeries; ++j) {
        auto* column = new series(("X" + std::to_string(j + 1)).c_str(), 1, 1, kSeriesStored);
        double* values = column->Data();
        double level = 100;
        for (int i = 0; i < kObservations; ++i) {
            if (decimal) {
                level += std::round(normal(draws) * 10) / 100;
                values[i] = std::round(level * 100) / 100;
            } else {
                values[i] = normal(draws);
            }
        }
    }
    return page;
}

void Save(benchmark::State& state, bool decimal, const char* option, bool sync) {
    workbook* book = PageOf(decimal);
    SetCurrentWorkfile(book);
    OptionList options;
    options.Add(option);
    const std::string path = PathFor("ostrel-bench.wf1");
    auto save = [&] {
        if (sync) return SaveWorkfile(book, path, &options, false);
        PrepareSeriesSaveFormat(&options);
        const bool done = WriteWorkbookFile(book, path, SeriesSaveCompression() != 0, false);
        EndSeriesSave();
        return done;
    };
    // One untimed run first, as the peers have: the file's pages exist.
    if (!save()) state.SkipWithError("save failed");
    for (auto _ : state) {
        if (!save()) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kValueBytes));
    std::remove(path.c_str());
}

void Open(benchmark::State& state, bool decimal, const char* option) {
    workbook* book = PageOf(decimal);
    OptionList options;
    options.Add(option);
    const std::string path = PathFor("ostrel-bench-open.wf1");
    if (!SaveWorkfile(book, path, &options, false)) state.SkipWithError("save failed");
    // One untimed open first, as the peers have: the first touch of fresh
    // memory is the machine's cost, which a reopened page does not pay
    // again (freed series blocks stay committed for reuse).
    delete OpenWorkfile(path);
    SetCurrentWorkfile(book);
    for (auto _ : state) {
        workbook* opened = OpenWorkfile(path);
        if (!opened) state.SkipWithError("open failed");
        state.PauseTiming();
        delete opened;
        SetCurrentWorkfile(book);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kValueBytes));
    std::remove(path.c_str());
}

void BM_WorkfileSavePlain(benchmark::State& s) { Save(s, false, "2", true); }
void BM_WorkfileWritePlain(benchmark::State& s) { Save(s, false, "2", false); }
void BM_WorkfileOpenPlain(benchmark::State& s) { Open(s, false, "2"); }
void BM_WorkfileWriteCompressedRandom(benchmark::State& s) { Save(s, false, "C", false); }
void BM_WorkfileWriteCompressedDecimal(benchmark::State& s) { Save(s, true, "C", false); }
void BM_WorkfileOpenCompressedDecimal(benchmark::State& s) { Open(s, true, "C"); }

}  // namespace

BENCHMARK(BM_WorkfileSavePlain)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_WorkfileWritePlain)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_WorkfileOpenPlain)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_WorkfileWriteCompressedRandom)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_WorkfileWriteCompressedDecimal)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_WorkfileOpenCompressedDecimal)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
