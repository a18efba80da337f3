// Statements per second of a program of 100,000 scalar assignment lines
// with program variables in them: the parse of every line into its tree,
// and the evaluation of the trees, timed apart; and the substitution of
// program variables into command lines from 20,000 characters to 10 MB,
// whose time should grow in proportion to the length.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "command/parser/parse_node.h"
#include "command/program/program_variables.h"
#include "command/program/statement_context.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kLines = 100000;

// Line k assigns one of 16 control variables from two others, a string
// variable holding a number and a scalar object of the page.
std::vector<vstring> ProgramLines() {
    std::vector<vstring> lines;
    lines.reserve(kLines);
    for (int k = 0; k < kLines; ++k) {
        std::string line = "!v" + std::to_string(k % 16) + " = (!v" + std::to_string((k + 3) % 16) + " + %step * 2" +
                           " - !v" + std::to_string((k + 7) % 16) + " / 4) ^ 1 + s";
        lines.emplace_back(line.c_str());
    }
    return lines;
}

struct Program {
    workfile page;
    StatementContext context{257};
    std::vector<vstring> lines = ProgramLines();
    std::vector<ParseTree> trees;

    Program() {
        StartData();
        StartWorkfile();
        SetCurrentWorkfile(&page);
        page.InitPage(kFrequencyUndated, "1", "1", 1, 0);
        context.Variables().SetStringVariable("%STEP", "0.5");
        for (int i = 0; i < 16; ++i) context.Variables().SetControlVariable(("!V" + std::to_string(i)).c_str(), 1);
        context.Run(vstring("scalar s = 0.25"), nullptr);
    }
    ~Program() { SetCurrentWorkfile(nullptr); }
};

void BM_ParseStatements(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        program.trees.clear();
        for (const vstring& line : program.lines) program.trees.push_back(program.context.ParseLine(line));
        if (ErrorPending()) state.SkipWithError("a line failed to parse");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["statements/s"] = benchmark::Counter(static_cast<double>(kLines), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ParseStatements)->Unit(benchmark::kMillisecond);

void BM_EvaluateStatements(benchmark::State& state) {
    Program program;
    for (const vstring& line : program.lines) program.trees.push_back(program.context.ParseLine(line));
    for (auto _ : state) {
        for (const ParseTree& tree : program.trees) program.context.Evaluate(*tree);
        if (ErrorPending()) state.SkipWithError("a line failed to evaluate");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["statements/s"] = benchmark::Counter(static_cast<double>(kLines), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EvaluateStatements)->Unit(benchmark::kMillisecond);

// A command line of "x%a {%b} " groups: every group has a bare name and a
// name in braces to replace.
void BM_SubstituteLongLine(benchmark::State& state) {
    const size_t length = static_cast<size_t>(state.range(0));
    ProgramVariables variables(257);
    variables.SetStringVariable("%A", "q");
    variables.SetStringVariable("%B", "r");
    std::string text;
    while (text.size() < length) text += "x%a {%b} ";
    const vstring line(text.c_str());
    for (auto _ : state) {
        vstring substituted(line);
        if (!variables.SubstituteBraces(substituted) || !variables.SubstitutePercent(substituted))
            state.SkipWithError("the substitution failed");
        benchmark::DoNotOptimize(substituted.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SubstituteLongLine)->Arg(20000)->Arg(80000)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
