// A program's FOR !i loop of 10^6 passes over three scalar statements, run
// as a user runs a program: the plain loop, the plain loop with its root
// taken by @SQRT (the peers' own loop, which calls sqrt), the same loop with the third
// statement naming its target through a string variable in braces, the
// plain loop inside a subroutine, and the three statements as a subroutine
// called once per pass. statements/s counts the three statements of every
// pass. Then n IF blocks nested in one another, read, linked and run at
// n = 10^4 and 10^5: lines/s stays level when the cost is linear.
#include <benchmark/benchmark.h>

#include <string>

#include "command/program_runner.h"
#include "core/text/current_error.h"
#include "ui/shell/ostrel_startup.h"
#include "workfile/pages/page_creation.h"

namespace {

constexpr int kPasses = 1000000;

const std::string& PlainLoop() {
    static const std::string text = "!s = 0\n!acc = 0\nfor !i = 1 to " + std::to_string(kPasses) +
                                    "\n  !s = !s + !i * 0.5\n  !t = (!s) ^ 0.5 / !i\n  !acc = !acc + !t\nnext\n";
    return text;
}

// The plain loop with the root a function call, as the peers write it.
const std::string& SqrtLoop() {
    static const std::string text = "!s = 0\n!acc = 0\nfor !i = 1 to " + std::to_string(kPasses) +
                                    "\n  !s = !s + !i * 0.5\n  !t = @sqrt(!s) / !i\n  !acc = !acc + !t\nnext\n";
    return text;
}

const std::string& SubstitutionLoop() {
    static const std::string text = "!s = 0\nscalar acc = 0\n%nm = \"acc\"\nfor !i = 1 to " + std::to_string(kPasses) +
                                    "\n  !s = !s + !i * 0.5\n  !t = (!s) ^ 0.5 / !i\n  {%nm} = {%nm} + !t\nnext\n";
    return text;
}

// The plain loop inside a subroutine, whose statements are read in the
// scope of each call.
const std::string& SubroutineLoop() {
    static const std::string text = "subroutine work(scalar !n)\n!s = 0\n!acc = 0\nfor !i = 1 to !n"
                                    "\n  !s = !s + !i * 0.5\n  !t = (!s) ^ 0.5 / !i\n  !acc = !acc + !t\nnext\nendsub\n"
                                    "call work(" + std::to_string(kPasses) + ")\n";
    return text;
}

// 10^6 / 3 calls of a subroutine of three statements, each call reading
// them anew: what reading a routine's lines per call costs where nothing
// is run twice.
constexpr int kCalls = kPasses / 3;
const std::string& CallLoop() {
    static const std::string text = "!s = 0\nsubroutine step(scalar !i)\n!s = !s + !i * 0.5\n!t = (!s) ^ 0.5 / !i\n"
                                    "!acc = !acc + !t\nendsub\n!acc = 0\nfor !i = 1 to " + std::to_string(kCalls) +
                                    "\n  call step(!i)\nnext\n";
    return text;
}

void Setup() {
    static bool started = false;
    if (started) return;
    started = true;
    StartOstrel(OstrelStartOptions{});
    CreateUndatedPage(nullptr, 10, "LOOP", nullptr);
}

void RunLoop(benchmark::State& state, const std::string& text, double statements = 3.0 * kPasses) {
    Setup();
    for (auto _ : state) {
        if (RunProgramText("loop.prg", text, "") != 0 || ErrorPending()) {
            state.SkipWithError("the loop program failed");
            ClearError();
            break;
        }
    }
    state.counters["statements/s"] =
        benchmark::Counter(statements, benchmark::Counter::kIsIterationInvariantRate);
}

// n IF blocks, each inside the last, around one statement.
std::string NestedIfs(int n) {
    std::string text = "!x = 0\n";
    for (int i = 1; i <= n; ++i) text += "if !x < " + std::to_string(i) + " then\n";
    text += "!x = !x + 1\n";
    for (int i = 0; i < n; ++i) text += "endif\n";
    return text;
}

void BM_NestedIfs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RunLoop(state, NestedIfs(n), 2.0 * n + 2);
    state.counters["lines/s"] = state.counters["statements/s"];
    state.counters.erase("statements/s");
}

void BM_PlainLoop(benchmark::State& state) { RunLoop(state, PlainLoop()); }
void BM_SqrtLoop(benchmark::State& state) { RunLoop(state, SqrtLoop()); }
void BM_SubstitutionLoop(benchmark::State& state) { RunLoop(state, SubstitutionLoop()); }
void BM_SubroutineLoop(benchmark::State& state) { RunLoop(state, SubroutineLoop()); }
// The statements of the routine only (the CALL lines are not counted).
void BM_CallLoop(benchmark::State& state) { RunLoop(state, CallLoop(), 3.0 * kCalls); }

}  // namespace

BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqrtLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubstitutionLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubroutineLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedIfs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
