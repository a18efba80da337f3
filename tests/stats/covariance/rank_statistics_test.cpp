// Kendall's pair counts against a brute-force count, the tie sums, the
// frequency-weight rule and the statistics at S = 0; average ranks.
#include "stats/covariance/rank_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

namespace {

std::vector<int> OrderOf(const std::vector<double>& values) {
    std::vector<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[a] < values[b]; });
    return order;
}

KendallTieSums BruteTies(const std::vector<double>& values) {
    std::map<double, int64_t> groups;
    for (double v : values) ++groups[v];
    KendallTieSums sums;
    for (const auto& [value, t] : groups) {
        if (t < 2) continue;
        sums.pairs += t * (t - 1) / 2;
        sums.v += t * (t - 1) * (2 * t + 5);
        sums.w += t * (t - 1) * (t - 2);
        sums.cubes += t * t * t - t;
    }
    return sums;
}

void ExpectSameTies(const KendallTieSums& a, const KendallTieSums& b) {
    EXPECT_EQ(a.pairs, b.pairs);
    EXPECT_EQ(a.v, b.v);
    EXPECT_EQ(a.w, b.w);
    EXPECT_EQ(a.cubes, b.cubes);
}

// n = 70,000 rows with ties in both variables and one tie group of 3,000:
// n(n - 1)/2 passes 2^31, and the group's t(t - 1)(2t + 5) is 5.4e10.
TEST(KendallCountsTest, TreeCountsEqualBruteForce) {
    const int n = 70000;
    std::vector<double> x(n), y(n);
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < n; ++i) {
        x[i] = i < 3000 ? -1.0 : static_cast<double>(next() % 5000);
        y[i] = static_cast<double>(next() % 800) + 0.5 * (x[i] > 2500);
    }
    ConcordanceCounts counts;
    CountConcordances(OrderOf(x), OrderOf(y), x.data(), y.data(), nullptr, counts);
    int64_t concordant = 0, discordant = 0;
    for (int i = 0; i < n; ++i) {
        const double xi = x[i], yi = y[i];
        for (int j = i + 1; j < n; ++j) {
            const double product = (xi - x[j]) * (yi - y[j]);
            concordant += product > 0;
            discordant += product < 0;
        }
    }
    EXPECT_EQ(counts.concordant, concordant);
    EXPECT_EQ(counts.discordant, discordant);
    ExpectSameTies(counts.x, BruteTies(x));
    ExpectSameTies(counts.y, BruteTies(y));
}

// Without ties C + D = n(n - 1)/2 and tau-b equals tau-a.
TEST(KendallCountsTest, UntiedPairsAreAllCounted) {
    const std::vector<double> x = {3, 1, 4, 1.5, 5, 9, 2, 6}, y = {2, 7, 1, 8, 2.5, 8.5, 0, 3};
    ConcordanceCounts counts;
    CountConcordances(OrderOf(x), OrderOf(y), x.data(), y.data(), nullptr, counts);
    EXPECT_EQ(counts.concordant + counts.discordant, 28);
    const KendallStatistics s = KendallFromCounts(counts, 8);
    EXPECT_DOUBLE_EQ(s.tauA, s.tauB);
}

// A row of weight 3 counts as three identical rows: its pairs and its tie
// group of 3 in both variables.
TEST(KendallCountsTest, FrequencyWeightActsAsRepeatedRows) {
    const std::vector<double> x = {1, 2, 3, 4}, y = {2, 1, 4, 3};
    const std::vector<int64_t> weights = {1, 3, 1, 1};
    ConcordanceCounts weighted;
    CountConcordances(OrderOf(x), OrderOf(y), x.data(), y.data(), weights.data(), weighted);
    const std::vector<double> xr = {1, 2, 2, 2, 3, 4}, yr = {2, 1, 1, 1, 4, 3};
    ConcordanceCounts repeated;
    CountConcordances(OrderOf(xr), OrderOf(yr), xr.data(), yr.data(), nullptr, repeated);
    EXPECT_EQ(weighted.concordant, repeated.concordant);
    EXPECT_EQ(weighted.discordant, repeated.discordant);
    ExpectSameTies(weighted.x, repeated.x);
    EXPECT_EQ(weighted.x.pairs, 3);
}

// S = 0: the continuity correction cannot carry |S| past 0, so z = 0 and
// p = 1: R, cor.test(c(1,2,3,4), c(2,4,1,3), method="kendall",
// exact=FALSE, continuity=TRUE)$p.value is 1.
TEST(KendallCountsTest, ZeroScoreHasProbabilityOne) {
    const std::vector<double> x = {1, 2, 3, 4}, y = {2, 4, 1, 3};
    ConcordanceCounts counts;
    CountConcordances(OrderOf(x), OrderOf(y), x.data(), y.data(), nullptr, counts);
    ASSERT_EQ(counts.concordant, counts.discordant);
    const KendallStatistics s = KendallFromCounts(counts, 4);
    EXPECT_EQ(s.score, 0);
    EXPECT_DOUBLE_EQ(s.probability, 1.0);
}

// Average ranks share the mean position of a tie; a weight takes that many
// positions. R: rank(c(10, 20, 20, 30)) = 1, 2.5, 2.5, 4; with the first
// row weighted 2, rank(c(10, 10, 20, 20, 30))[c(1,3,5)] = 1.5, 3.5, 5.
TEST(AverageRanksTest, TiesAndWeights) {
    const std::vector<double> values = {20, 10, 30, 20};
    std::vector<double> ranks(4);
    const double tie = AverageRanks(OrderOf(values), values.data(), nullptr, ranks);
    EXPECT_EQ(ranks, (std::vector<double>{2.5, 1, 4, 2.5}));
    EXPECT_EQ(tie, 6);
    const std::vector<double> three = {10, 20, 30};
    const std::vector<int64_t> weights = {2, 2, 1};
    std::vector<double> weighted(3);
    AverageRanks(OrderOf(three), three.data(), weights.data(), weighted);
    EXPECT_EQ(weighted, (std::vector<double>{1.5, 3.5, 5}));
}

}  // namespace
