// Times formulas evaluated over 10^7 observations into a target series (the
// whole assignment road: compile, bind, evaluate) by the block interpreter,
// by the per-observation interpreter and by generated code (its range entry;
// where the target is read lagged on the right, "+ 0*R(-1)", that entry's
// loop one observation at a time in order), beside hand-written C++ loops
// of the same formula, one as it stands and one of the same recursion;
// and the translation of 10^4 formulas of 30 terms into machine code. The
// counter ns_per_obs is the time of one observation (of one formula for the
// translation). The data follow the distributions of the numpy
// peer (bench/formula_peers.sh runs both): x uniform on (0.5, 2), y standard
// normal, z uniform on (0.5, 2) with a random sign.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_page.h"
#include "core/numbers/na.h"
#include "core/objects/observation_sample.h"
#include "core/text/current_error.h"
#include "expr/eval/native_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/symbolic/rpn_equation_list.h"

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

// Observations 1 ... n - 1: a recursion starts from a number at 0 (from the
// first observation on, R(-1) would be NA there, and so every value after).
class AfterFirst : public ObservationSample {
public:
    int FirstIncluded() const override { return 1; }
    int LastIncluded() const override { return kCount - 1; }
    int GapCount() const override { return 0; }
    int IncludedCount() const override { return kCount - 1; }
    bool IsIncluded(int obs) const override { return obs >= 1 && obs < kCount; }
    void GetBounds(int, int* first, int* last) const override {
        *first = 1;
        *last = kCount - 1;
    }
};

// The assignment of formula i, with the target read lagged on the right
// when asked (every observation then waits for the one before).
void Assign(benchmark::State& state, bool native, bool recursive) {
    BenchPage& page = BenchPage::Instance();
    std::string text = kFormulas[state.range(0)];
    if (recursive) text += " + 0*R(-1)";
    const AfterFirst afterFirst;
    SetNativeCodeEnabled(native);
    for (auto _ : state) {
        RPNequation eq;
        page.r->Data()[0] = 0;
        eq.Assign(text.c_str(), recursive ? &afterFirst : nullptr);
        ClearError();
        benchmark::DoNotOptimize(page.r->Data()[kCount - 1]);
    }
    SetNativeCodeEnabled(true);
    SetCounter(state);
}

// The recursion through an equation list over the same observations, as
// an estimation evaluates its specification pass after pass into its
// dependent series (compiled and bound once, outside the timing).
void ListObservation(benchmark::State& state) {
    BenchPage& page = BenchPage::Instance();
    const std::string text = std::string(kFormulas[state.range(0)]) + " + 0*R(-1)";
    const AfterFirst afterFirst;
    SetNativeCodeEnabled(true);
    RPNModel model;
    model.SetText(text.c_str());
    model.ParseAndCheck(kSystemEquationFlags, nullptr);
    page.r->Data()[0] = 0;
    model.Equations().EvaluateSample(&afterFirst, true);
    if (ErrorPending()) {
        state.SkipWithError("the equation did not evaluate");
        ClearError();
        return;
    }
    for (auto _ : state) {
        model.Equations().EvaluateSample(&afterFirst, true);
        ClearError();
        benchmark::DoNotOptimize(page.r->Data()[kCount - 1]);
    }
    SetCounter(state);
}

void Interpreter(benchmark::State& state) { Assign(state, false, false); }
void ObservationInterpreter(benchmark::State& state) { Assign(state, false, true); }
void NativeRange(benchmark::State& state) { Assign(state, true, false); }
void NativeObservation(benchmark::State& state) { Assign(state, true, true); }

// The entries alone, without the assignment road around them (its compile,
// binding and the copy of the target kept against a user break): the range
// entry over observations 1 ... n - 1 in one call, and the main entry called
// once per observation. The range entry takes the widest packed form the
// processor has, and for comparison two lanes (SSE2) and none.
void Entry(benchmark::State& state, bool range, int lanes = 4) {
    BenchPage& page = BenchPage::Instance();
    const char* text = kFormulas[state.range(0)] + 4;  // after "R = "
    SetNativeCodeEnabled(true);
    SetNativePackedLanes(lanes);
    RPNequation eq;
    eq.Compile(text, kCompileResultDecidesKind);
    eq.PrepareEvaluation(true);
    eq.SelectEvaluator(false);
    eq.TranslateNativeCode();
    SetNativePackedLanes(4);
    double* r = page.r->Data();
    if (!eq.native || !eq.native->range) {
        state.SkipWithError("no generated code");
        return;
    }
    for (auto _ : state) {
        if (range) {
            eq.native->range(&eq, 1, kCount - 1, r + 1);
        } else {
            const RPNEvaluator main = eq.native->main;
            for (int i = 1; i < kCount; ++i) r[i] = main(&eq, i);
        }
        ClearError();
        benchmark::DoNotOptimize(r[kCount - 1]);
    }
    SetCounter(state);
}
void NativeRangeEntry(benchmark::State& state) { Entry(state, true); }
void NativeRangeEntrySSE2(benchmark::State& state) { Entry(state, true, 2); }
void NativeRangeEntryScalar(benchmark::State& state) { Entry(state, true, 1); }
void NativeMainEntry(benchmark::State& state) { Entry(state, false); }

// Translation alone: 10^4 bound formulas of 30 terms each (products of
// coefficients and lagged series, logarithms, divisions and comparisons).
void Translation(benchmark::State& state) {
    BenchPage::Instance();
    constexpr int kFormulaCount = 10000;
    std::vector<std::unique_ptr<RPNequation>> formulas;
    for (int i = 0; i < kFormulaCount; ++i) {
        std::string text;
        for (int term = 0; term < 30; ++term) {
            if (term > 0) text += term % 3 == 0 ? "-" : "+";
            const int lag = (i + term) % 5;
            switch (term % 4) {
            case 0: text += "C(" + std::to_string(term % 9 + 1) + ")*X(-" + std::to_string(lag) + ")"; break;
            case 1: text += "LOG(Y(-" + std::to_string(lag) + ")^2+1)"; break;
            case 2: text += "Z/" + std::to_string(i % 97 + 1) + ".5"; break;
            default: text += "(X>Y)"; break;
            }
        }
        auto eq = std::make_unique<RPNequation>();
        eq->Compile(text.c_str(), 0);
        eq->PrepareEvaluation(true);
        eq->ReleaseNativeCode();
        formulas.push_back(std::move(eq));
    }
    ClearError();
    for (auto _ : state) {
        for (auto& eq : formulas) {
            std::unique_ptr<NativeCode> code = GenerateNativeCode(*eq);
            benchmark::DoNotOptimize(code.get());
        }
    }
    state.counters["ns_per_obs"] = benchmark::Counter(
        static_cast<double>(kFormulaCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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

// The same formulas written as a C++ user writes the recursion the
// per-observation rows evaluate, "+ 0*R(-1)" kept: observations 1 ... n - 1
// from a number at 0, each waiting on the value before it, as there.
void HandLoopRecursive(benchmark::State& state) {
    BenchPage& page = BenchPage::Instance();
    const double* x = page.x->Data();
    const double* y = page.y->Data();
    const double* z = page.z->Data();
    double* r = page.r->Data();
    const int formula = static_cast<int>(state.range(0));
    for (auto _ : state) {
        r[0] = 0;
        switch (formula) {
        case 0:
            for (int i = 1; i < kCount; ++i) r[i] = std::log(x[i]) + 0.5 * x[i - 1] + 0 * r[i - 1];
            break;
        case 1:
            for (int i = 1; i < kCount; ++i) r[i] = std::pow(x[i] - y[i], 2.0) / std::fabs(z[i]) + 0 * r[i - 1];
            break;
        case 2:
            for (int i = 1; i < kCount; ++i) {
                double v = kPoly[9];
                for (int j = 8; j >= 0; --j) v = kPoly[j] + x[i] * v;
                r[i] = v + 0 * r[i - 1];
            }
            break;
        default:
            for (int i = 1; i < kCount; ++i) r[i] = (x[i] > y[i] ? x[i] : z[i]) + 0 * r[i - 1];
            break;
        }
        benchmark::DoNotOptimize(r[kCount - 1]);
    }
    SetCounter(state);
}

// The smallest time of the repetitions beside their median: on a loaded
// machine the fastest run is the one least disturbed.
double Smallest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// Arguments: 0 log and lag, 1 squared difference over an absolute value,
// 2 the 10-term polynomial, 3 the @RECODE condition.
#define FORMULA_BENCHMARK(name) \
    BENCHMARK(name)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", Smallest)
FORMULA_BENCHMARK(Interpreter);
FORMULA_BENCHMARK(ObservationInterpreter);
FORMULA_BENCHMARK(NativeRange);
FORMULA_BENCHMARK(NativeObservation);
FORMULA_BENCHMARK(ListObservation);
FORMULA_BENCHMARK(NativeRangeEntry);
FORMULA_BENCHMARK(NativeRangeEntrySSE2);
FORMULA_BENCHMARK(NativeRangeEntryScalar);
FORMULA_BENCHMARK(NativeMainEntry);
BENCHMARK(Translation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->ComputeStatistics("min", Smallest);
FORMULA_BENCHMARK(HandLoop);
FORMULA_BENCHMARK(HandLoopRecursive);

}  // namespace
