// Times the moving-window statistics @MOVAV, @MOVSTDEV and @MOVMAX with
// windows of 12 and 1200 over 10^7 observations (the assignment road:
// compile, bind, evaluate into a target), for comparison with pandas
// rolling on data of the same distribution (bench/window_peers.sh runs
// both), and a moving average of an expression beside that of a series
// holding its values. The counter ns_per_obs is the time of one observation.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench/bench_page.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_equation.h"

namespace {

constexpr int kCount = kBenchObservations;

// A standard normal series S and the target R on a page of 10^7
// observations, made once.
struct BenchPage : BenchStore {
    BenchPage() {
        std::mt19937_64 generator(4242);
        std::normal_distribution<double> normal;
        s = Add("S");
        r = Add("R");
        t = Add("T");
        for (int i = 0; i < kCount; ++i) s->Data()[i] = normal(generator);
        for (int i = 0; i < kCount; ++i) t->Data()[i] = s->Data()[i] * 2 + 1;
    }
    static BenchPage& Instance() {
        static BenchPage page;
        return page;
    }
    BenchSeries *s, *r, *t;
};

const char* const kFunctions[] = {"@MOVAV", "@MOVSTDEV", "@MOVMAX"};

// Arguments: the function (0 @MOVAV, 1 @MOVSTDEV, 2 @MOVMAX) and the window.
void Window(benchmark::State& state) {
    BenchPage& page = BenchPage::Instance();
    std::string text = std::string("R = ") + kFunctions[state.range(0)] + "(S, " + std::to_string(state.range(1)) + ")";
    for (auto _ : state) {
        RPNequation eq;
        eq.Assign(text.c_str(), nullptr);
        ClearError();
        benchmark::DoNotOptimize(page.r->Data()[kCount - 1]);
    }
    state.counters["ns_per_obs"] = benchmark::Counter(
        static_cast<double>(kCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(Window)
    ->ArgsProduct({{0, 1, 2}, {12, 1200}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A moving average of an expression against the same average of a series T
// holding the expression's values (S*2+1). Arguments: 0 the series, 1 the
// expression; the window.
void ExpressionWindow(benchmark::State& state) {
    BenchPage& page = BenchPage::Instance();
    const std::string operand = state.range(0) == 0 ? "T" : "S*2+1";
    std::string text = "R = @MOVAV(" + operand + ", " + std::to_string(state.range(1)) + ")";
    for (auto _ : state) {
        RPNequation eq;
        eq.Assign(text.c_str(), nullptr);
        ClearError();
        benchmark::DoNotOptimize(page.r->Data()[kCount - 1]);
    }
    state.counters["ns_per_obs"] = benchmark::Counter(
        static_cast<double>(kCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(ExpressionWindow)
    ->ArgsProduct({{0, 1}, {12, 120, 1200}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
