// Stores 10^4 quarterly series of 200 observations into a new database and
// fetches them all into a fresh page of the same calendar, in one run, as
// STORE(D=db) S* and FETCH(D=db) S* do; beside gretl's `store db.bin
// --database` of the same series and `open db.bin` with `data s*`
// (store_fetch_peers.sh). Each iteration uses a database of its own in a
// temporary folder (OSTREL_BENCH_DATA names another).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "database/database_registry.h"
#include "database/ox_database.h"
#include "database/store_fetch.h"
#include "workfile/file/object_factory.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kSeries = 10000;

// Two pages of one calendar: the source holds the generated series and the destination receives
// the fetched ones.
struct BenchPages {
    std::string folder;
    workfile source, destination;

    BenchPages() {
        const char* given = std::getenv("OSTREL_BENCH_DATA");
        // mkdtemp overwrites the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/ostrel-store-bench-XXXXXX";
        folder = given ? given : ::mkdtemp(pattern);
        RegisterRecordHooks();
        StartData();
        StartWorkfile();
        SetCurrentWorkfile(&source);
        // Fifty years of four quarters give the 200 observations of each series.
        source.InitPage(kFrequencyQuarterly, "1950Q1", "1999Q4", 1, 0);
        std::mt19937_64 generator(1);
        std::normal_distribution<double> normal;
        char name[16];
        for (int k = 1; k <= kSeries; ++k) {
            std::snprintf(name, sizeof name, "S%d", k);
            // The series joins the page that is current, which is why the source was made current
            // first. The pointer is not kept; the benchmark finds the series again through the
            // page's object list.
            auto* made = new series(name, 1, 1, kSeriesStored);
            for (int obs = 0; obs < made->Count(); ++obs) made->SetValue(obs, normal(generator));
        }
        SetCurrentWorkfile(&destination);
        destination.InitPage(kFrequencyQuarterly, "1950Q1", "1999Q4", 1, 0);
        // There is no benchmark state to report to during this setup, so a pending error ends the
        // program.
        if (ErrorPending()) std::abort();
    }
};

// Both pages live through all iterations, so from the second one on the destination already holds
// the names being fetched.
BenchPages& Pages() {
    static BenchPages pages;
    return pages;
}

void BM_StoreAndFetch(benchmark::State& state) {
    BenchPages& pages = Pages();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The counter gives each iteration its own file, run1.odb, then run2.odb, so that each one
        // stores into a new database.
        const std::string path = pages.folder + "/run" + std::to_string(++run) + ".odb";
        DBRegistryEntry entry;
        entry.path.AssignFromChars(path.c_str());
        entry.format = 1;
        if (!CreateDatabase(entry, "")) std::abort();
        std::vector<nobject*> stored;
        for (int k = 0; k < pages.source.objects->Count(); ++k) {
            auto* object = static_cast<nobject*>(pages.source.objects->At(k));
            // The page's list may hold other objects, so only names beginning with S are kept,
            // matching the S* of the fetch below.
            if (object->GetNameChars()[0] == 'S') stored.push_back(object);
        }
        state.ResumeTiming();
        {
            // The session ends with this block, so its closing is part of the measured time and
            // comes before the files are deleted.
            DatabaseSession session;
            SetCurrentWorkfile(&pages.source);
            for (nobject* object : stored)
                StoreInDatabase(object, path + "::" + object->GetNameChars(), kClashOverwriteAll, 0);
            // The fetch names no page, so the destination must be made current before it.
            SetCurrentWorkfile(&pages.destination);
            FetchContext& context = TheFetchContext();
            context.Reset();
            // Set after the Reset, this answer lets later iterations replace the series left by
            // earlier ones.
            context.clashAnswer = kClashOverwriteAll;
            FetchObjectsFromDatabase("S*", path, std::string());
        }
        if (ErrorPending()) state.SkipWithError(GetErrorMessage().c_str());
        state.PauseTiming();
        // The suffixes -wal and -shm are those of SQLite's write-ahead files. Results of unlink
        // are ignored, so a file that does not exist does no harm.
        PurgeTemporaryRegistryEntries();
        ::unlink(path.c_str());
        ::unlink((path + "-wal").c_str());
        ::unlink((path + "-shm").c_str());
        state.ResumeTiming();
    }
    state.counters["series"] = kSeries;
    // This counts all objects of the destination page, not only the fetched S series.
    state.counters["fetched"] = pages.destination.objects->Count();
}

// A fixed count stops the library from choosing its own number of iterations, each of which
// carries a long untimed setup.
BENCHMARK(BM_StoreAndFetch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
