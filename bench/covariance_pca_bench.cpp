// Times the covariance engine and principal components at the sizes R users
// meet: correlations of 10^6 observations of 50 series, balanced and over
// pairwise samples with 5% of the values missing; Kendall's tau-b of two
// series of 10^5 observations; and principal components (correlation
// matrix, decomposition and the scores of every component) of 10^6
// observations of 100 series. bench/covariance_pca_peers.sh times R's
// cor, cor(use = "pairwise"), cor(method = "kendall") and prcomp on data of
// the same shapes in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "stats/covariance/covariance_engine.h"
#include "stats/covariance/covariance_statistics.h"
#include "stats/pca/eigen_results.h"
#include "stats/pca/principal_components_spec.h"

namespace {

// Uniform draws with a common factor, so the columns correlate.
std::vector<std::vector<double>> Drawn(int rows, int columns, double missingShare, uint64_t state) {
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
    };
    std::vector<double> factor(static_cast<size_t>(rows));
    for (double& f : factor) f = next();
    std::vector<std::vector<double>> data(static_cast<size_t>(columns), std::vector<double>(static_cast<size_t>(rows)));
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            double& value = data[static_cast<size_t>(c)][static_cast<size_t>(r)];
            value = factor[static_cast<size_t>(r)] * (1 + 0.01 * c) + next();
            if (missingShare > 0 && next() < missingShare) value = NA;
        }
    return data;
}

std::vector<int> AllRows(int n) {
    std::vector<int> rows(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) rows[static_cast<size_t>(i)] = i;
    return rows;
}

void Correlate(benchmark::State& state, const std::vector<std::vector<double>>& data, uint32_t mask, bool pairwise) {
    const int rows = static_cast<int>(data[0].size());
    const std::vector<int> sample = AllRows(rows);
    for (auto _ : state) {
        CovarDataSet set;
        set.observationCount = rows;
        set.analysis = data;
        CovarResults results;
        set.Prepare(sample);
        set.Compute(mask, pairwise, results, false);
        benchmark::DoNotOptimize(results.matrices[0].data[1]);
    }
}

void BM_CorrelationBalanced(benchmark::State& state) {
    static const auto data = Drawn(1000000, 50, 0, 11);
    Correlate(state, data, kCovarCorrelation, false);
}
void BM_CorrelationPairwise(benchmark::State& state) {
    static const auto data = Drawn(1000000, 50, 0.05, 12);
    Correlate(state, data, kCovarCorrelation, true);
}
void BM_KendallTauB(benchmark::State& state) {
    static const auto data = Drawn(100000, 2, 0, 13);
    Correlate(state, data, kCovarTauB, false);
}

void BM_PrincipalComponents(benchmark::State& state) {
    static const auto data = Drawn(1000000, 100, 0, 14);
    const int rows = 1000000;
    const std::vector<int> sample = AllRows(rows);
    for (auto _ : state) {
        PrCompTran spec(100, kPrincipalComponentsMatrixView, "", nullptr);
        CovarDataSet set;
        set.observationCount = rows;
        set.analysis = data;
        CovarResults results;
        set.Prepare(sample);
        set.Compute(spec.GetStatisticCode(), false, results, false);
        EigenResults eigen;
        eigen.FromCovariance(results, spec);
        RealMatrix scores;
        eigen.ScoresFromData(scores, set.common, set, false, 1.0, rows, FirstPositions(100));
        benchmark::DoNotOptimize(scores.data[0]);
    }
}

BENCHMARK(BM_CorrelationBalanced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorrelationPairwise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KendallTauB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrincipalComponents)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
