// Printing on the "PDF file" printer: a line graph of 10^5 points on one
// page, and the 10^4 rows of a four-column table on as many pages as they
// take (about 180), timed to the renamed file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/profile_file.h"
#include "core/text/current_error.h"
#include "graph/graph.h"
#include "output/table/dense_table.h"
#include "ui/print/print_views.h"
#include "ui/shell/ostrel_startup.h"
#include "ui/print/printer_job.h"

namespace {

constexpr int kPoints = 100000;
constexpr int kRows = 10000;

// The static initializer runs its setup once per process, so each benchmark can call this first
// and whichever runs first pays for the startup, outside its timed loop. The environment variables
// are set before StartOstrel, so anything it reads from them already points into the temporary
// folder.
std::string Folder() {
    static const std::string folder = [] {
        // A writable array, because mkdtemp replaces the six X characters in place.
        char pattern[] = "/tmp/ostrel-print-bench-XXXXXX";
        const std::string root = ::mkdtemp(pattern);
        // atexit takes a plain function pointer, so the handler cannot capture root and reads this
        // static instead. It is constructed before the handler is registered, so it is destroyed
        // only after the handler has run.
        static std::string removed;
        removed = root;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        ::setenv("CUPS_SERVER", (root + "/no-print-system.sock").c_str(), 1);
        std::filesystem::create_directories(root + "/pdf");
        StartOstrel(OstrelStartOptions{});
        // The "PDF file" printer on the folder.
        const std::string settings = platform::DefaultSettingsDirectory() + "/Ostrel32.ini";
        platform::WritePrivateProfileString("Printers", "Printer", kPdfFilePrinterName, settings.c_str());
        platform::WritePrivateProfileString("Printers", "Driver", kPdfFilePrinterDriver, settings.c_str());
        platform::WritePrivateProfileString("Printers", "Port", (root + "/pdf").c_str(), settings.c_str());
        return root;
    }();
    return folder;
}

// The random walk the peer draws too (the same generator is not needed:
// the drawing cost does not depend on the values).
std::vector<double> Walk() {
    std::vector<double> walk(kPoints);
    std::mt19937_64 generator(20261217);
    std::normal_distribution<double> normal(0.0, 1.0);
    double level = 0;
    // Stores the running sum: draws of 0.5 and -0.2 give 0.5 and 0.3. The fixed seed repeats the
    // same walk in every run.
    for (double& value : walk) value = level += normal(generator);
    return walk;
}

void BM_PrintLineGraph(benchmark::State& state) {
    Folder();
    const std::vector<double> walk = Walk();
    for (auto _ : state) {
        // Built anew in each pass, so the timing covers adding the data layer as well as printing.
        Graph graph(nullptr);
        std::vector<const double*> columns = {walk.data()};
        graph.AddDataLayers(0x10, 0, columns, kPoints, nullptr);
        if (!PrintGraphPage(graph, "WALK")) {
            // The message is read before ClearError, and SkipWithError does not leave the loop by
            // itself, hence the break.
            state.SkipWithError(GetErrorMessage().c_str());
            ClearError();
            break;
        }
    }
}
BENCHMARK(BM_PrintLineGraph)->Unit(benchmark::kMillisecond);

void BM_PrintTablePages(benchmark::State& state) {
    Folder();
    // Filled once before the loop, so only printing is timed.
    DenseSheet table(4, kRows, 100, 0);
    char text[32];
    for (int row = 0; row < kRows; ++row) {
        std::snprintf(text, sizeof text, "obs %d", row + 1);
        table.SetText(0, row, vstring(text));
        for (int column = 1; column < 4; ++column) {
            // Row 100 of column 1, for example, holds sin(2), written as 0.909297.
            std::snprintf(text, sizeof text, "%.6f", std::sin(row * 0.01 + column));
            table.SetText(column, row, vstring(text));
        }
    }
    table.SetName("ROWS", 0);
    int pages = 0;
    for (auto _ : state) {
        if (!PrintViewOnPrinter(&table, &table, 0) || ErrorPending()) {
            state.SkipWithError(GetErrorMessage().c_str());
            ClearError();
            break;
        }
        pages = ThePrinterJob().PageCount();
    }
    state.counters["pages"] = pages;
    // The count is for one pass; the flag multiplies it by the iterations and divides by the time,
    // so 180 pages over 10 passes in 2 seconds report 900.
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PrintTablePages)->Unit(benchmark::kMillisecond);

}  // namespace

