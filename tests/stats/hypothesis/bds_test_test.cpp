// The BDS test's counts and statistics: z-statistics against statsmodels,
// the two counting methods against each other and against closed forms,
// and the fraction-of-pairs epsilon.
#include "stats/hypothesis/bds_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "support/build_paths.h"

namespace {

std::vector<double> ReadValues(const char* name) {
    std::ifstream in(CheckoutPath("tests/stats/hypothesis/") + name);
    std::vector<double> values;
    double v;
    while (in >> v) values.push_back(v);
    return values;
}

// The second series of statsmodels' tsa/tests/results/bds_data.csv.
const std::vector<double> kPublished = {
    1.80509751881082,   -0.481647363694637, 0.620379801298422,  0.612123492650849,   -0.162310976918126,
    0.81187317855386,   2.19683354634753,   2.04919033740619,   1.63244563948047,    0.254271192814055,
    0.491188279272559,  -0.324086578737118, -1.66205024385863,  1.76773385087297,    0.0258010486478081,
    1.12851083359018,   -2.38035806139704,  -1.06026555215253,  0.937140540182908,   0.854451720330554,
    1.46072940310409,   -1.41309877788919,  0.567403253424482,  0.583187653435685,   -1.30679883346442,
    0.294465403072536,  0.617253665579483,  0.974274127278477,  0.618212037952617,   0.521369193447754,
    0.902503795921803,  0.637454432668164,  0.864301132969558,  0.251117740990594,   0.21506908070296,
    0.609476044774055,  0.383444635430351,  0.755271044559777,  0.379736242815852,   0.794972063507885,
    0.905691135907546,  0.984026173362508,  0.587947973515838,  0.00946405157446861, 0.320792069192976,
    0.559456733288243,  0.514917560154572,  0.0897118621505797, 0.683250573696569,   0.709972049575299};

struct ZCase {
    const char* name;
    std::vector<double> x;
    int m;
    double epsilon;
    std::vector<double> correlation;  // c(k, n), k = 2..m
    std::vector<double> z;
};

// The correlation integrals c(k, n) of k-histories are statsmodels 0.13.5's
// (tsa._bds.correlation_sums(distance_indicators(x, e), m)). statsmodels
// counts pairs strictly closer than epsilon, so epsilon is kept off every
// pairwise distance. Its bds() differs from this test in two choices: it
// forms C and K as U-statistics and takes c(1, n - k + 1) over the last
// n - k + 1 observations; here C = S1 / n^2 and K = S2 / n^3 and the first
// n - k + 1 are used. The z-statistics are that formula evaluated in numpy:
//   I = distance_indicators(x, e).astype(float); c = I.sum(1)
//   C = c.sum() / n**2; K = (c**2).sum() / n**3; N = n - k + 1
//   c1 = I[:N, :N][np.triu_indices(N, 1)].mean(); w = cs[k - 1] - c1**k
//   v = 4 (K^k + 2 sum_j K^(k-j) C^(2j) + (k-1)^2 C^(2k) - k^2 K C^(2k-2))
//   z = w / sqrt(v / N)
// normal300.txt is numpy default_rng(58).standard_normal(300) rounded to 4
// decimals.
TEST(BDSStatistics, CorrelationIntegralsAndZStatistics) {
    ClearError();
    const ZCase cases[] = {
        {"normal300", ReadValues("normal300.txt"), 6, 0.70005,
         {0.151893335727593, 0.0612613834090344, 0.0246610246610247, 0.0103069170865781, 0.00431223336792344},
         {0.0730119803559918, 1.24048529971639, 1.51311276383805, 2.08151376226853, 2.27752370938102}},
        {"published", kPublished, 5, 1.00005,
         {0.459183673469388, 0.321808510638298, 0.248843663274746, 0.211594202898551},
         {3.3685991911233, 2.9194547320344, 3.4618887716836, 4.43563441082097}},
    };
    for (const ZCase& c : cases) {
        ASSERT_GT(c.x.size(), 40u) << c.name;
        for (BDSCountMethod method : {BDSCountMethod::kBitset, BDSCountMethod::kRolling}) {
            BDSResult r;
            ASSERT_TRUE(BDSCompute(c.x, c.m, kBDSFixedValue, c.epsilon, 0, r, method)) << c.name;
            ASSERT_EQ(r.z.size(), c.z.size());
            for (size_t k = 0; k < c.z.size(); ++k) {
                const double nk = static_cast<double>(c.x.size()) - static_cast<double>(k) - 1;
                const double integral = static_cast<double>(r.counts.pairs[k + 1]) / (nk * (nk - 1) / 2);
                EXPECT_NEAR(integral, c.correlation[k], 1e-13) << c.name << " k=" << k + 2;
                EXPECT_NEAR(r.z[k], c.z[k], 1e-9) << c.name << " k=" << k + 2;
            }
        }
    }
}

std::vector<int> Order(const std::vector<double>& x) {
    std::vector<int> order(x.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return x[a] < x[b]; });
    return order;
}

// Counts by brute force over all pairs.
BDSCounts BruteForce(const std::vector<double>& x, int m, double eps) {
    const int n = static_cast<int>(x.size());
    BDSCounts c;
    c.pairs.assign(static_cast<size_t>(2 * m), 0);
    auto close = [&](int s, int t) { return std::fabs(x[s] - x[t]) <= eps; };
    for (int t = 0; t < n; ++t) {
        int64_t ct = 0;
        for (int s = 0; s < n; ++s) ct += close(s, t);
        c.pairsSum += ct;
        c.triplesSum += ct * ct;
    }
    for (int k = 1; k <= m; ++k) {
        for (int s = 0; s + k - 1 < n; ++s)
            for (int t = s + 1; t + k - 1 < n; ++t) {
                bool all = true;
                for (int j = 0; j < k && all; ++j) all = close(s + j, t + j);
                c.pairs[k - 1] += all;
            }
        for (int s = 0; s < n - k + 1; ++s)
            for (int t = s + 1; t < n - k + 1; ++t) c.pairs[m + k - 1] += close(s, t);
    }
    return c;
}

// Both methods count what a pairwise loop counts, with ties (values on a
// grid of 0.1), across the 64-bit word boundaries of the rows.
TEST(BDSCounting, MethodsEqualBruteForce) {
    ClearError();
    std::vector<double> x = ReadValues("normal300.txt");
    x.resize(150);
    for (double& v : x) v = std::round(v * 10) / 10;
    const std::vector<int> order = Order(x);
    for (double eps : {0.0, 0.3, 1.0}) {
        const BDSCounts expected = BruteForce(x, 4, eps);
        for (BDSCountMethod method : {BDSCountMethod::kBitset, BDSCountMethod::kRolling}) {
            BDSCounts counts;
            ASSERT_TRUE(BDSCountPairs(x.data(), order.data(), 150, 4, eps, counts, method));
            EXPECT_EQ(counts.pairsSum, expected.pairsSum) << eps;
            EXPECT_EQ(counts.triplesSum, expected.triplesSum) << eps;
            EXPECT_EQ(counts.pairs, expected.pairs) << eps;
        }
    }
}

// Every pair close: S1 = n^2, S2 = n^3 (past 2^32 here) and C(k, n) =
// N_k (N_k - 1) / 2; the rolling method is the one chosen at this n.
TEST(BDSCounting, AllPairsCloseIn64Bits) {
    ClearError();
    const int n = 12000, m = 3;
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) x[i] = (i * 7919) % n;
    const std::vector<int> order = Order(x);
    BDSCounts counts;
    ASSERT_TRUE(BDSCountPairs(x.data(), order.data(), n, m, 1e9, counts));
    EXPECT_EQ(counts.pairsSum, int64_t{n} * n);
    EXPECT_EQ(counts.triplesSum, int64_t{n} * n * n);
    for (int k = 1; k <= m; ++k) {
        const int64_t nk = n - k + 1;
        EXPECT_EQ(counts.pairs[k - 1], nk * (nk - 1) / 2);
        EXPECT_EQ(counts.pairs[m + k - 1], nk * (nk - 1) / 2);
    }
    // Distinct values with epsilon 0: nothing is close but each value to
    // itself.
    ASSERT_TRUE(BDSCountPairs(x.data(), order.data(), n, m, 0, counts));
    EXPECT_EQ(counts.pairsSum, n);
    EXPECT_EQ(counts.triplesSum, n);
    for (int64_t c : counts.pairs) EXPECT_EQ(c, 0);
}

TEST(BDSEpsilon, FractionOfPairsWithinTolerance) {
    ClearError();
    std::vector<double> y = ReadValues("normal300.txt");
    std::sort(y.begin(), y.end());
    const int n = static_cast<int>(y.size());
    const double total = n * (n - 1) / 2.0;
    for (double f : {0.05, 0.2, 0.5, 0.7, 0.95}) {
        const double eps = BDSEpsilonForPairFraction(y.data(), n, f);
        int64_t within = 0;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) within += y[j] - y[i] <= eps;
        EXPECT_NEAR(within / total, f, 0.005 + 1 / total) << f;
    }
    EXPECT_DOUBLE_EQ(BDSEpsilonForPairFraction(y.data(), n, 1.0), y.back() - y.front());
    EXPECT_DOUBLE_EQ(BDSEpsilonForPairFraction(y.data(), n, 1e-7), 0.0);
}

// A constant series: W = 0 and SE = 0, so z and its probability are NA.
// A deterministic zigzag is far from independent: its BDS statistic beats
// every bootstrap draw's, so the two-sided bootstrap probability is 0.
TEST(BDSStatistics, ConstantSeriesAndBootstrap) {
    ClearError();
    BDSResult r;
    ASSERT_TRUE(BDSCompute(std::vector<double>(40, 3.0), 3, kBDSFractionOfPairs, 0.7, 0, r));
    EXPECT_DOUBLE_EQ(r.epsilon, 0);
    for (size_t k = 0; k < r.z.size(); ++k) {
        EXPECT_DOUBLE_EQ(r.statistic[k], 0);
        EXPECT_DOUBLE_EQ(r.standardError[k], 0);
        EXPECT_TRUE(IsMissing(r.z[k]));
        EXPECT_TRUE(IsMissing(r.normalProbability[k]));
    }
    std::vector<double> zigzag(200);
    for (int i = 0; i < 200; ++i) zigzag[i] = (i % 10) + 0.01 * (i % 7);
    ASSERT_TRUE(BDSCompute(zigzag, 3, kBDSFractionOfPairs, 0.7, 30, r));
    ASSERT_EQ(r.bootstrapProbability.size(), 2u);
    for (double p : r.bootstrapProbability) EXPECT_DOUBLE_EQ(p, 0);
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
