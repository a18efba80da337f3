// Times factor estimation at the sizes of a large exploratory study:
// maximum likelihood with 10 factors of 100 variables from the covariance
// matrix of 10^4 simulated observations (from the starting uniquenesses
// to the ordered loadings), and parallel analysis of 30 variables with
// 1,000 observations and 500 replications. bench/factor_peers.sh times R's
// factanal(covmat = S, n.obs = 10^4, factors = 10, rotation = "none") and
// a numpy loop of eigvalsh over 500 draws of the same shape in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/numbers/na.h"
#include "stats/factor/factor_estimator.h"

namespace {

// The covariance matrix of n observations of p variables driven by m
// factors with loadings between 0.3 and 0.8 and unit-variance noise.
PackedSymMatrix SimulatedCovariance(int n, int p, int m, uint64_t state) {
    auto uniform = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
    };
    auto normal = [&] {
        double sum = 0;
        for (int k = 0; k < 12; ++k) sum += uniform();
        return sum - 6;
    };
    std::vector<double> loadings(static_cast<size_t>(p) * m);
    for (int i = 0; i < p; ++i) loadings[static_cast<size_t>(i) * m + i % m] = 0.3 + 0.5 * uniform();
    RealMatrix x;
    x.Allocate(n, p);
    std::vector<double> f(static_cast<size_t>(m));
    for (int r = 0; r < n; ++r) {
        for (double& v : f) v = normal();
        for (int i = 0; i < p; ++i) {
            double value = normal();
            for (int j = 0; j < m; ++j) value += loadings[static_cast<size_t>(i) * m + j] * f[static_cast<size_t>(j)];
            x(r, i) = value;
        }
    }
    for (int i = 0; i < p; ++i) {
        RealVector column = x.Column(i);
        const double mean = column.Sum() / n;
        for (int r = 0; r < n; ++r) column[r] -= mean;
    }
    PackedSymMatrix s;
    s.Allocate(p);
    PackedSymMatrix::CrossProductUpdate(s, x, x, 1.0 / (n - 1), 0.0);
    return s;
}

void BM_MaximumLikelihood100x10(benchmark::State& state) {
    const PackedSymMatrix s = SimulatedCovariance(10000, 100, 10, 88172645463325252ull);
    for (auto _ : state) {
        FactorEstimator estimator(s, 10000, nullptr);
        estimator.SetPriors(kPriorSMC, 0.5);
        double objective = NA;
        int iterations = 0;
        const int status =
            estimator.Estimate(10, kFactorML, false, 0, 1e-4, 500, &objective, nullptr, &iterations, nullptr);
        benchmark::DoNotOptimize(objective);
        state.counters["converged"] = status == kFactorConverged ? 1 : 0;
        state.counters["iterations"] = iterations;
    }
}
BENCHMARK(BM_MaximumLikelihood100x10)->Unit(benchmark::kMillisecond);

void BM_ParallelAnalysis30x1000x500(benchmark::State& state) {
    PackedSymMatrix r;
    r.Allocate(30);
    for (int j = 0; j < 30; ++j)
        for (int i = j; i < 30; ++i) *r.At(i, j) = i == j ? 1 : 0.2;
    FactorEstimator estimator(r, 1000, nullptr);
    for (auto _ : state) {
        const int count = estimator.SelectFactorCount(kCountParallelMean, nullptr, NA, false, 500, 4, 12345, true);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_ParallelAnalysis30x1000x500)->Unit(benchmark::kMillisecond);

}  // namespace
