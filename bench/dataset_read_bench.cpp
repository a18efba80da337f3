// Times reading every cell of a 10^6 x 10 numeric Stata file through the
// dataset library: DsOpenDataset (the parse), DsOpenTable, then DsReadRow
// and DsReadElem for each of the 10^7 cells. bench/dataset_read_peers.py
// writes the file with pandas and times pandas.read_stata on it in the same
// run; with OSTREL_BENCH_DATA naming its folder the file wide.dta is read
// from there, else one is written here through the library first.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "import/dset/dset.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 10;

std::string WideFile() {
    if (const char* folder = std::getenv("OSTREL_BENCH_DATA")) return std::string(folder) + "/wide.dta";
    static std::string written;
    if (!written.empty()) return written;
    char pattern[] = "/tmp/ostrel-dset-bench-XXXXXX";
    written = std::string(::mkdtemp(pattern)) + "/wide.dta";
    DsDataset* dataset = nullptr;
    DsOpenDataset(&dataset, kDsFormatStata, written.c_str(), 3, 1, "", "", "", 10, 30, nullptr);
    DsTable* table = nullptr;
    DsOpenTable(&table, dataset, "wide", 0, 1);
    DsSetVarCount(table, kColumns);
    DsVarFormat number{kDsElemNumber, 0, -1, {}};
    for (int k = 0; k < kColumns; ++k) DsSetVar(table, k, ("x" + std::to_string(k)).c_str(), "", "", &number);
    DsCommitHeader(table);
    std::mt19937_64 draws(5);
    std::normal_distribution<double> normal;
    DsElementFormat format{kDsElemNumber, 8};
    for (int r = 0; r < kRows; ++r) {
        for (int k = 0; k < kColumns; ++k) {
            const double x = normal(draws);
            int status = 0;
            DsWriteElem(table, &status, k, &format, &x, 0);
        }
        DsWriteRow(table);
    }
    DsCloseTable(table);
    DsCloseDataset(dataset);
    return written;
}

void BM_ReadEveryCellOfDta(benchmark::State& state) {
    const std::string path = WideFile();
    double sum = 0;
    for (auto _ : state) {
        DsDataset* dataset = nullptr;
        if (DsOpenDataset(&dataset, kDsFormatStata, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr) != 0) {
            state.SkipWithError("the file cannot be opened");
            return;
        }
        DsTable* table = nullptr;
        DsOpenTable(&table, dataset, "", 0, 0);
        DsElementFormat format{kDsElemNumber, 8};
        int more = 0;
        while (DsReadRow(table, &more) == 0 && more) {
            for (int k = 0; k < kColumns; ++k) {
                double x = 0;
                int status = 0, spare = 0;
                DsReadElem(table, &status, k, &format, &x, &spare);
                sum += x;
            }
        }
        DsCloseTable(table);
        DsCloseDataset(dataset);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ReadEveryCellOfDta)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
