// Timings of the hot routines of the distributions library: 10^7
// evaluations of the normal distribution function and its inverse, of the
// t and chi-square probabilities of estimation output, and 10^7 draws of
// each random generator. The "OverSeries" rows take 10^7 values as a series
// holds them (normal draws; t statistics of twice that spread with 5 to 500
// degrees of freedom), one call at a time ("Scalar") and, for the normal,
// through its many-value form, beside bench/distributions_peers.sh (numpy's
// ndtr, R's pt on data drawn alike).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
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

// 10^7 normal draws, made once, and the degrees of freedom of the t rows.
const std::vector<double>& Draws() {
    static const std::vector<double> draws = [] {
        std::vector<double> values(kEvaluations);
        std::mt19937_64 generator(143);
        std::normal_distribution<double> normal;
        for (double& v : values) v = normal(generator);
        return values;
    }();
    return draws;
}

const std::vector<double>& TStatistics() {
    static const std::vector<double> statistics = [] {
        std::vector<double> values = Draws();
        for (double& v : values) v *= 2.0;
        return values;
    }();
    return statistics;
}

const std::vector<double>& DegreesOfFreedom() {
    static const std::vector<double> df = [] {
        std::vector<double> values(kEvaluations);
        for (int k = 0; k < kEvaluations; ++k) values[k] = 5.0 + k % 496;
        return values;
    }();
    return df;
}

void BM_NormalCdfOverSeriesScalar(benchmark::State& state) {
    const std::vector<double>& x = Draws();
    std::vector<double> out(x.size());
    for (auto _ : state) {
        for (size_t k = 0; k < x.size(); ++k) out[k] = NormalCdf(x[k], 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}

void BM_NormalCdfOverSeries(benchmark::State& state) {
    const std::vector<double>& x = Draws();
    std::vector<double> out(x.size());
    for (auto _ : state) {
        NormalCdfs(x.data(), out.data(), static_cast<int64_t>(x.size()), 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}

void BM_TDistProbOverSeriesScalar(benchmark::State& state) {
    const std::vector<double>& t = TStatistics();
    const std::vector<double>& df = DegreesOfFreedom();
    std::vector<double> out(t.size());
    for (auto _ : state) {
        for (size_t k = 0; k < t.size(); ++k) out[k] = TDistProb(t[k], df[k]);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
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
BENCHMARK(BM_NormalCdfOverSeriesScalar)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NormalCdfOverSeries)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TDistProbOverSeriesScalar)->Unit(benchmark::kMillisecond)->Iterations(1);
// Types 0 to 4: KN4, MT4, LE, KN, MT.
BENCHMARK(BM_GeneratorUniform)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GeneratorNormal)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
