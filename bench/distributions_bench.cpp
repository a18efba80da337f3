// Timings of the hot routines of the distributions library: 10^7
// evaluations of the normal distribution function and its inverse, of the
// t and chi-square probabilities of estimation output, and 10^7 draws of
// each random generator.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "numerics/random/rnd_gen.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "numerics/special/normal_family.h"

namespace {

constexpr int kEvaluations = 10000000;

// Arguments spread over the range a caller meets, cycled through so that
// no value is computed once and reused.
std::vector<double> Spread(double low, double high, int count) {
    std::vector<double> values(count);
    for (int k = 0; k < count; ++k) values[k] = low + (high - low) * (k + 0.5) / count;
    return values;
}

template <class Function>
void Evaluate(benchmark::State& state, const std::vector<double>& arguments, Function function) {
    const size_t count = arguments.size();
    for (auto _ : state) {
        double sum = 0.0;
        for (int k = 0; k < kEvaluations; ++k) sum += function(arguments[k % count]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}

void BM_NormalCdf(benchmark::State& state) {
    Evaluate(state, Spread(-9.0, 9.0, 4096), [](double x) { return NormalCdf(x, 0); });
}

void BM_NormalQuantile(benchmark::State& state) {
    Evaluate(state, Spread(1e-6, 1.0 - 1e-6, 4096), NormalQuantile);
}

void BM_TDistProb(benchmark::State& state) {
    // t statistics of estimation output with 5 to 500 degrees of freedom.
    std::vector<double> statistics = Spread(-6.0, 6.0, 4093);
    Evaluate(state, statistics, [](double t) {
        static int step = 0;
        double df = 5.0 + (step++ % 496);
        return TDistProb(t, df);
    });
}

void BM_ChiSquareProb(benchmark::State& state) {
    std::vector<double> statistics = Spread(0.01, 60.0, 4093);
    Evaluate(state, statistics, [](double x) {
        static int step = 0;
        double df = 1.0 + (step++ % 40);
        return ChiSquareProb(x, df);
    });
}

void BM_GeneratorUniform(benchmark::State& state) {
    std::unique_ptr<RndGen> generator(CreateRndGen(static_cast<int>(state.range(0))));
    generator->Seed(12345);
    for (auto _ : state) {
        double sum = 0.0;
        for (int k = 0; k < kEvaluations; ++k) sum += generator->Uniform();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}

void BM_GeneratorNormal(benchmark::State& state) {
    std::unique_ptr<RndGen> generator(CreateRndGen(static_cast<int>(state.range(0))));
    generator->Seed(12345);
    for (auto _ : state) {
        double sum = 0.0;
        for (int k = 0; k < kEvaluations; ++k) sum += generator->Normal();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}

}  // namespace

BENCHMARK(BM_NormalCdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NormalQuantile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TDistProb)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ChiSquareProb)->Unit(benchmark::kMillisecond)->Iterations(1);
// Types 0 to 4: KN4, MT4, LE, KN, MT.
BENCHMARK(BM_GeneratorUniform)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GeneratorNormal)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
