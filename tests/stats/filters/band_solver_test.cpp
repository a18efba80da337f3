// The banded LU with pivoting and its pivot floor, and the Hodrick-Prescott
// trend against R's mFilter and statsmodels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "stats/filters/band_solver.h"
#include "stats/filters/hodrick_prescott.h"
#include "tests/stats/filters/unemp_data.h"

namespace {

TEST(BandSolverTest, PivotsPastZeroDiagonals) {
    // numpy.linalg.solve([[0,2,0,0],[1,1,1,0],[0,3,0,4],[0,0,1,2]], [1,2,3,4])
    // = [-1.75, 0.5, 3.25, 0.375]
    const double a[4][4] = {{0, 2, 0, 0}, {1, 1, 1, 0}, {0, 3, 0, 4}, {0, 0, 1, 2}};
    BandLU lu;
    ASSERT_TRUE(lu.Reset(4, 1));
    for (int i = 0; i < 4; ++i)
        for (int j = std::max(0, i - 1); j <= std::min(3, i + 1); ++j) lu.At(i, j) = a[i][j];
    BandLUFactor(lu);
    double b[4] = {1, 2, 3, 4};
    BandLUSolve(lu, b);
    const double expected[4] = {-1.75, 0.5, 3.25, 0.375};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], expected[i], 1e-14) << i;
}

TEST(BandSolverTest, ZeroPivotIsFlooredAndTheSolveGoesOn) {
    // [[1, 1], [1, 1]] is singular: the second pivot becomes 1e-20, the
    // forward step leaves 0 for it, so x = (2, 0) for b = (2, 2).
    BandLU lu;
    ASSERT_TRUE(lu.Reset(2, 1));
    lu.At(0, 0) = lu.At(0, 1) = lu.At(1, 0) = lu.At(1, 1) = 1;
    BandLUFactor(lu);
    double b[2] = {2, 2};
    BandLUSolve(lu, b);
    EXPECT_DOUBLE_EQ(b[0], 2);
    EXPECT_DOUBLE_EQ(b[1], 0);
}

TEST(HodrickPrescottTest, TrendOfUnemploymentMatchesPeers) {
    // Rscript -e 'library(mFilter); data(unemp); tr <- hpfilter(as.numeric(unemp),
    //   freq=1600, type="lambda")$trend; sprintf("%.17g", tr[c(1,2,13,84,156,167,168)])'
    // statsmodels 0.13.5 hpfilter(y, lamb=1600) agrees to 6e-13.
    const struct {
        int position;
        double trend;
    } kRows[] = {{0, 5.7792365205382685},  {1, 5.7928825125122252},   {12, 5.7349774250593892},
                 {83, 7.2226455827687772}, {155, 4.883378323607741},  {166, 3.8674188192446475},
                 {167, 3.7801105722270405}};
    std::vector<double> trend(168);
    ASSERT_TRUE(HodrickPrescottTrend(kUnemploymentRate, 168, 1600, trend.data()));
    for (const auto& row : kRows) EXPECT_NEAR(trend[row.position], row.trend, 1e-9 * std::fabs(row.trend)) << row.position;
}

// A random walk whose increments come from a 32-bit linear congruential
// generator, so that the peers draw the very same numbers.
std::vector<double> LcgRandomWalk(int n) {
    std::vector<double> walk(static_cast<size_t>(n));
    uint64_t x = 12345;
    double level = 0;
    for (int k = 0; k < n; ++k) {
        x = (1664525 * x + 1013904223) % 4294967296ULL;
        level += static_cast<double>(x) / 4294967296.0 - 0.5;
        walk[static_cast<size_t>(k)] = level;
    }
    return walk;
}

TEST(HodrickPrescottTest, TrendOfLongRandomWalkMatchesStatsmodels) {
    // x = 12345; inc = []
    // for k in range(10000): x = (1664525*x + 1013904223) % 2**32; inc.append(x/2**32 - 0.5)
    // statsmodels.tsa.filters.hp_filter.hpfilter(numpy.cumsum(inc), lamb=1600)[1][[0,1,4999,9998,9999]];
    // R's mFilter hpfilter(cumsum(inc), freq=1600, type="lambda") on the same
    // draws agrees to 1e-12 (-0.89381635872576193 at the first position).
    const struct {
        int position;
        double trend;
    } kRows[] = {{0, -0.89381635872574683},
                 {1, -0.84323383160691456},
                 {4999, -9.1492650574822569},
                 {9998, -12.181399802669535},
                 {9999, -12.085130042466893}};
    const std::vector<double> walk = LcgRandomWalk(10000);
    std::vector<double> trend(walk.size());
    ASSERT_TRUE(HodrickPrescottTrend(walk.data(), 10000, 1600, trend.data()));
    for (const auto& row : kRows) EXPECT_NEAR(trend[row.position], row.trend, 1e-9 * std::fabs(row.trend)) << row.position;
}

TEST(HodrickPrescottTest, ZeroLambdaLeavesTheSeries) {
    std::vector<double> trend(168);
    ASSERT_TRUE(HodrickPrescottTrend(kUnemploymentRate, 168, 0, trend.data()));
    for (int i = 0; i < 168; ++i) EXPECT_DOUBLE_EQ(trend[static_cast<size_t>(i)], kUnemploymentRate[i]);
}

TEST(HodrickPrescottTest, LambdaFromPowerByFrequency) {
    // 1600 (s/4)^p: annual p = 2 gives 100, monthly 14400 (p = 2) and
    // 129600 (p = 4); quarterly pages give 1600 whatever the power.
    const struct {
        double power;
        int periods;
        double lambda;
    } kRows[] = {{2, 1, 100}, {2, 4, 1600}, {7, 4, 1600}, {2, 12, 14400}, {4, 12, 129600}};
    for (const auto& row : kRows) EXPECT_DOUBLE_EQ(HPLambdaFromPower(row.power, row.periods), row.lambda);
    EXPECT_TRUE(IsMissing(HPLambdaFromPower(-1, 12)));
    EXPECT_DOUBLE_EQ(HPPowerFromLambda(129600, 12), 4);
    EXPECT_FALSE(std::isfinite(HPPowerFromLambda(1600, 4)));
    // A power whose lambda overflows is error 60 and NA.
    EXPECT_TRUE(IsMissing(HPLambdaFromPower(1e6, 365)));
    EXPECT_EQ(ErrorCode(), kErrorMathOverflow);
    ClearError();
}

}  // namespace
