// The edit model under the loads of its windows: 10^4 lines appended to
// the command window, and 2,000 lines typed character by character at the
// end of a coloured program of 10^4 and of 10^5 lines. The baselines are
// the same work on an edit model that does not colour: filling it with the
// same 10^4 lines, and typing the same 2,000 lines at the end of the same
// programs. Goals: each at most 1.5 times its baseline, and typing into the
// 10^5-line program at most 12 times the 10^4-line one (only the typed
// line is coloured again, so the two should cost about the same).
#include <benchmark/benchmark.h>

#include <string>

#include "ui/kit/device_metrics.h"
#include "ui/text/edit_client.h"

namespace {

// Short lines, so that 10^5 of them stay within the million characters
// the edit model holds.
const char* const kProgramLines[] = {
    "for !i=1 to 9", "y=x 'c", "if y>5 then", "show \"a\"", "else", "endif", "next", "x=1",
};

std::string Program(int lines) {
    std::string text;
    for (int k = 0; k < lines; ++k) text += std::string(kProgramLines[k % 8]) + "\r";
    return text;
}

void FillLines(benchmark::State& state, bool commandLineMode) {
    FixedMetrics96 metrics;
    for (auto _ : state) {
        TEditClient client(nullptr, commandLineMode, false, metrics);
        for (int k = 0; k < 10000; ++k) {
            client.SetCaret(client.Length());
            client.ReplaceSelection(std::string(kProgramLines[k % 8]) + "\r\n");
        }
        benchmark::DoNotOptimize(client.Length());
    }
}

// Baseline of the command window: a plain edit model filled with the lines.
void BM_FillPlainModel(benchmark::State& state) { FillLines(state, false); }
void BM_CommandWindowAppend(benchmark::State& state) { FillLines(state, true); }

void TypeAtTheEnd(benchmark::State& state, bool colouring) {
    FixedMetrics96 metrics;
    const int lines = static_cast<int>(state.range(0));
    TEditClient client(nullptr, false, colouring, metrics);
    client.SetText(Program(lines));
    const std::string typed = Program(2000);
    long long colouredWhileTyping = 0;
    for (auto _ : state) {
        state.PauseTiming();
        client.SetText(Program(lines));
        client.SetCaret(client.Length());
        const long long before = client.ColouredLineCount();
        state.ResumeTiming();
        for (char c : typed) client.Char(c, 0);
        benchmark::DoNotOptimize(client.Length());
        colouredWhileTyping = client.ColouredLineCount() - before;
    }
    // Lines coloured while the 2,000 lines were typed: one per keystroke
    // (a break at a line's end leaves the line above as it was), whatever
    // the program's length.
    state.counters["lines_coloured"] = static_cast<double>(colouredWhileTyping);
}

void BM_TypePlainProgram(benchmark::State& state) { TypeAtTheEnd(state, false); }
void BM_TypeColouredProgram(benchmark::State& state) { TypeAtTheEnd(state, true); }

}  // namespace

BENCHMARK(BM_FillPlainModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommandWindowAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypePlainProgram)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeColouredProgram)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
