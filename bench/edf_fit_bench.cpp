// Timings of the distribution classes and of the distribution functions in
// series formulas: the EDF tests of 10^6 observations against the normal
// with both parameters estimated, the maximum-likelihood Weibull fit of
// 10^5 observations, and 10^7 evaluations each of @CNORM, @QNORM and
// @BESSELK in a series formula (the whole assignment road). The scipy and R
// peers time the same work on data of the same distributions
// (bench/edf_fit_peers.sh runs all of them in one run).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/bench_page.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_equation.h"
#include "numerics/classes/dist_families.h"

namespace {

std::vector<int> AllOf(int n) {
    std::vector<int> index(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) index[static_cast<size_t>(i)] = i;
    return index;
}

void EdfNormalEstimated(benchmark::State& state) {
    const int n = 1000000;
    std::mt19937_64 generator(59);
    std::normal_distribution<double> normal(1.0, 2.0);
    std::vector<double> data(static_cast<size_t>(n));
    for (double& x : data) x = normal(generator);
    const std::vector<int> index = AllOf(n);
    for (auto _ : state) {
        normal_dist dist(NA, NA, 1);
        EDFResults results;
        dist.ComputeEDFTests(results, data.data(), index);
        benchmark::DoNotOptimize(results.At(EDFResults::kAndersonDarling, 0));
        ClearError();
    }
}

void WeibullFit(benchmark::State& state) {
    const int n = 100000;
    std::mt19937_64 generator(59);
    std::weibull_distribution<double> weibull(1.7, 2.5);
    std::vector<double> data(static_cast<size_t>(n));
    for (double& x : data) x = weibull(generator);
    const std::vector<int> index = AllOf(n);
    for (auto _ : state) {
        weibull_dist dist(0, NA, NA, 1);
        dist.EstimateFromData(data.data(), index, 0);
        benchmark::DoNotOptimize(dist.GetParam(2));
        ClearError();
    }
}

struct FunctionPage : BenchStore {
    FunctionPage() {
        std::mt19937_64 generator(59);
        std::normal_distribution<double> normal;
        std::uniform_real_distribution<double> uniform(0.0, 1.0), positive(0.1, 10.0);
        z = Add("Z");
        u = Add("U");
        x = Add("X");
        r = Add("R");
        for (int i = 0; i < kBenchObservations; ++i) {
            z->Data()[i] = normal(generator);
            u->Data()[i] = uniform(generator);
            x->Data()[i] = positive(generator);
        }
    }
    static FunctionPage& Instance() {
        static FunctionPage page;
        return page;
    }
    BenchSeries *z, *u, *x, *r;
};

const char* const kFormulas[] = {"R = @CNORM(Z)", "R = @QNORM(U)", "R = @BESSELK(X, 1.5, 0)"};

void Formula(benchmark::State& state) {
    FunctionPage& page = FunctionPage::Instance();
    const char* text = kFormulas[state.range(0)];
    for (auto _ : state) {
        RPNequation eq;
        eq.Assign(text, nullptr);
        ClearError();
        benchmark::DoNotOptimize(page.r->Data()[kBenchObservations - 1]);
    }
}

BENCHMARK(EdfNormalEstimated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WeibullFit)->Unit(benchmark::kMillisecond)->UseRealTime();
// Arguments: 0 @CNORM, 1 @QNORM, 2 @BESSELK.
BENCHMARK(Formula)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
