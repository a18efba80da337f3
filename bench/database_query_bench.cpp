// Lists a database of 10^5 stored series through the database object (all
// objects, then the names matching "s1*") beside the sqlite3 command line
// listing the same names and types from a plain table of the same rows,
// in one run. The database is built once per run in a temporary folder
// (OSTREL_BENCH_DATA names another); the first listing of each kind warms
// the file cache for both sides alike.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_page.h"
#include "core/text/current_error.h"
#include "database/db_io_specification.h"
#include "database/ox_database.h"
#include "database/oxdb/oxdb.h"
#include "workfile/file/database_records.h"
#include "workfile/file/object_factory.h"

namespace {

constexpr int kRecords = 100000;

struct BenchDatabase {
    std::string folder, path, peer;
    DBRegistryEntry entry;

    BenchDatabase() {
        const char* given = std::getenv("OSTREL_BENCH_DATA");
        char pattern[] = "/tmp/ostrel-db-bench-XXXXXX";
        folder = given ? given : ::mkdtemp(pattern);
        path = folder + "/bench.odb";
        peer = folder + "/peer.sqlite";
        entry.path.AssignFromChars(path.c_str());
        entry.format = 1;
        RegisterRecordHooks();
        StartData();
        StartWorkfile();
        static workfile page;
        SetCurrentWorkfile(&page);
        page.InitPage(kFrequencyAnnual, "1991", "2000", 1, 0);
        if (::access(path.c_str(), F_OK) != 0) Build();
    }

    void Build() {
        if (!CreateDatabase(entry, "")) std::abort();
        DBIOSpecification endpoint(entry);
        series* x = new series("S0", 1, 1, kSeriesStored);
        for (int k = 0; k < x->Count(); ++k) x->SetValue(k, k + 0.5);
        char name[16];
        for (int k = 0; k < kRecords; ++k) {
            std::snprintf(name, sizeof name, "S%d", k);
            StoreObjectInRecord(&endpoint, name, x);
        }
        endpoint.Close();
        if (ErrorPending()) std::abort();
        // The peer's table: the same names and types, nothing else.
        const std::string sql = "sqlite3 " + peer +
                                " \"CREATE TABLE objects(name TEXT PRIMARY KEY, type TEXT);"
                                " ATTACH '" + path + "' AS db;"
                                " INSERT INTO objects SELECT name, type FROM db.records;\"";
        if (std::system(sql.c_str()) != 0) std::abort();
    }
};

BenchDatabase& Database() {
    static BenchDatabase database;
    return database;
}

void ListThroughObject(benchmark::State& state, const char* where) {
    BenchDatabase& bench = Database();
    oxDatabase database(bench.entry, false);
    size_t rows = 0;
    for (auto _ : state) {
        if (*where) database.AdvancedQuery("name, type", where, "name", false);
        else database.AllQuery();
        rows = database.Rows().size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void ListThroughCommandLine(benchmark::State& state, const char* where) {
    BenchDatabase& bench = Database();
    const std::string command = "sqlite3 " + bench.peer + " \"SELECT name, type FROM objects" +
                                (*where ? std::string(" WHERE ") + where : std::string()) +
                                " ORDER BY name\" > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 failed");
}

void BM_AllObjects(benchmark::State& state) { ListThroughObject(state, ""); }
void BM_AllObjectsSqlite3(benchmark::State& state) { ListThroughCommandLine(state, ""); }
void BM_NameMatches(benchmark::State& state) { ListThroughObject(state, "name matches \"s1*\""); }
void BM_NameMatchesSqlite3(benchmark::State& state) { ListThroughCommandLine(state, "name GLOB 'S1*'"); }

BENCHMARK(BM_AllObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllObjectsSqlite3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameMatches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameMatchesSqlite3)->Unit(benchmark::kMillisecond);

}  // namespace
