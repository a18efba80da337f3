// Times formulas evaluated by the interpreter over 10^7 observations into a
// target series (the whole assignment road: compile, bind, evaluate), beside
// a hand-written C++ loop of the same formula. The counter ns_per_obs is the
// time of one observation. The data follow the distributions of the numpy
// peer (bench/formula_peers.sh runs both): x uniform on (0.5, 2), y standard
// normal, z uniform on (0.5, 2) with a random sign.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_page.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_equation.h"

namespace {

constexpr int kCount = kBenchObservations;

struct BenchPage : BenchStore {
    BenchPage() {
        std::mt19937_64 generator(777);
        std::uniform_real_distribution<double> uniform(0.5, 2.0);
        std::normal_distribution<double> normal;
        std::bernoulli_distribution sign(0.5);
        x = Add("X");
        y = Add("Y");
        z = Add("Z");
        r = Add("R");
        for (int i = 0; i < kCount; ++i) {
            x->Data()[i] = uniform(generator);
            y->Data()[i] = normal(generator);
            z->Data()[i] = uniform(generator) * (sign(generator) ? -1.0 : 1.0);
        }
    }
    static BenchPage& Instance() {
        static BenchPage page;
        return page;
    }
    BenchSeries *x, *y, *z, *r;
};

const double kPoly[10] = {1.0, -0.5, 0.25, -0.125, 0.0625, -0.03125, 0.015625, -0.0078125, 0.00390625, -0.001953125};

const char* const kFormulas[] = {
    "R = LOG(X) + 0.5*X(-1)",
    "R = (X - Y)^2 / ABS(Z)",
    "R = 1 + X*(-0.5 + X*(0.25 + X*(-0.125 + X*(0.0625 + X*(-0.03125 + X*(0.015625 + X*(-0.0078125 + "
    "X*(0.00390625 + X*(-0.001953125)))))))))",
    "R = @RECODE(X > Y, X, Z)",
};

void SetCounter(benchmark::State& state) {
    state.counters["ns_per_obs"] = benchmark::Counter(
        static_cast<double>(kCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Interpreter(benchmark::State& state) {
    BenchPage& page = BenchPage::Instance();
    const char* text = kFormulas[state.range(0)];
    for (auto _ : state) {
        RPNequation eq;
        eq.Assign(text, nullptr);
        ClearError();
        benchmark::DoNotOptimize(page.r->Data()[kCount - 1]);
    }
    SetCounter(state);
}

void HandLoop(benchmark::State& state) {
    BenchPage& page = BenchPage::Instance();
    const double* x = page.x->Data();
    const double* y = page.y->Data();
    const double* z = page.z->Data();
    double* r = page.r->Data();
    const int formula = static_cast<int>(state.range(0));
    for (auto _ : state) {
        switch (formula) {
        case 0:
            r[0] = NA;
            for (int i = 1; i < kCount; ++i) r[i] = std::log(x[i]) + 0.5 * x[i - 1];
            break;
        case 1:
            for (int i = 0; i < kCount; ++i) r[i] = std::pow(x[i] - y[i], 2.0) / std::fabs(z[i]);
            break;
        case 2:
            for (int i = 0; i < kCount; ++i) {
                double v = kPoly[9];
                for (int j = 8; j >= 0; --j) v = kPoly[j] + x[i] * v;
                r[i] = v;
            }
            break;
        default:
            for (int i = 0; i < kCount; ++i) r[i] = x[i] > y[i] ? x[i] : z[i];
            break;
        }
        benchmark::DoNotOptimize(r[kCount - 1]);
    }
    SetCounter(state);
}

// Arguments: 0 log and lag, 1 squared difference over an absolute value,
// 2 the 10-term polynomial, 3 the @RECODE condition.
BENCHMARK(Interpreter)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HandLoop)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
