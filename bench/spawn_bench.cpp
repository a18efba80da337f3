// SPAWN with its output captured: `spawn(h, out=t) seq 1 1000000` through
// the command processor. The table sink counts the lines that arrive, so
// the figure is the child, the pipes and the capture, and a short count
// fails the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "command/command_output_access.h"
#include "command/command_processor.h"
#include "core/text/current_error.h"
#include "ui/shell/ostrel_startup.h"

namespace {

size_t linesArrived = 0;

void SpawnSeq(benchmark::State& state) {
    StartOstrel(OstrelStartOptions{});
    // The output layer's other services stay as the start-up registered them.
    CommandOutputAccess sink = GetCommandOutputAccess();
    sink.HasCurrentPage = [] { return true; };
    sink.MakeTableFromText = [](const char*, const char* text, size_t length, char, char, bool) {
        linesArrived = static_cast<size_t>(std::count(text, text + length, '\n'));
        return 1;
    };
    RegisterCommandOutputAccess(sink);
    for (auto _ : state) {
        linesArrived = 0;
        ExecuteCommandText("spawn(h, out=t) seq 1 1000000", false);
        if (ErrorPending() || linesArrived != 1000000) {
            state.SkipWithError("not every line arrived");
            ClearError();
            break;
        }
    }
    state.counters["lines"] = static_cast<double>(linesArrived);
}
BENCHMARK(SpawnSeq)->Unit(benchmark::kMillisecond);

}  // namespace
