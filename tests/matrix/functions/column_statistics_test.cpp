// Column statistics, covariances, correlations and the lagged
// cross-covariance of matrix objects, against R.
#include "matrix/functions/column_statistics.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"
#include "matrix/objects/scalar.h"

namespace {

class ColumnStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

void ExpectSame(double actual, double expected, const char* what) {
    if (IsMissing(expected)) EXPECT_TRUE(IsMissing(actual)) << what;
    else EXPECT_NEAR(actual, expected, 1e-13) << what;
}

TEST_F(ColumnStatisticsTest, EveryCodeOnAHoledAndAnEmptyColumn) {
    // Column 0 is (NA, 5, 3); column 1 is all NA.
    std::vector<double> values = {NA, 5, 3, NA, NA, NA};
    MatrixElements m = MatrixElements::Full(values.data(), 3, 2);
    struct Case {
        int code;
        double holed, empty;
    } cases[] = {
        {kColumnSum, 8, 0},        {kColumnMean, 4, NA},       {kColumnObs, 2, 0},
        {kColumnNAs, 1, 3},        {kColumnMin, 3, NA},        {kColumnMax, 5, NA},
        {kColumnIndexMin, 3, 0},   {kColumnIndexMax, 2, 0},    {kColumnFirst, 5, NA},
        {kColumnLast, 3, NA},      {kColumnIndexFirst, 2, 0},  {kColumnIndexLast, 3, 0},
    };
    for (const Case& c : cases) {
        RealVector result = ColumnStatistics::ColumnStatistic(m, c.code, 0, nullptr);
        ASSERT_EQ(result.length, 2);
        ExpectSame(result[0], c.holed, "holed column");
        ExpectSame(result[1], c.empty, "empty column");
    }
    EXPECT_FALSE(ErrorPending());
}

TEST_F(ColumnStatisticsTest, FirstOfEqualExtremesAndRowOffset) {
    std::vector<double> values = {2, 7, 1, 7, 1};
    MatrixElements v = MatrixElements::Full(values.data(), 5, 1, 42);
    EXPECT_EQ(ColumnStatistics::GetStatisticByCode(v, kColumnIndexMax, 0), 2.0);
    EXPECT_EQ(ColumnStatistics::GetStatisticByCode(v, kColumnIndexMin, 0), 3.0);
    // Shifted by one: position t holds row t - 1, so position 0 has no row.
    EXPECT_EQ(ColumnStatistics::GetStatisticByCode(v, kColumnIndexFirst, 1), 2.0);
    EXPECT_EQ(ColumnStatistics::GetStatisticByCode(v, kColumnFirst, 1), 2.0);
    EXPECT_EQ(ColumnStatistics::GetStatisticByCode(v, kColumnIndexMax, 1), 3.0);
    EXPECT_EQ(ColumnStatistics::GetStatisticByCode(v, kColumnObs, 1), 4.0);
}

TEST_F(ColumnStatisticsTest, UnknownCodeAndCallersTarget) {
    std::vector<double> values = {1, 2, 3, 4};
    MatrixElements m = MatrixElements::Full(values.data(), 2, 2);
    RealVector fresh = ColumnStatistics::ColumnStatistic(m, 12, 0, nullptr);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    EXPECT_EQ(fresh.length, 0);
    ClearError();
    RealVector target;
    ASSERT_TRUE(target.Allocate(2));
    target.Fill(-1.0);
    RealVector written = ColumnStatistics::ColumnStatistic(m, kColumnSum, 0, &target);
    EXPECT_EQ(written.data, target.data);
    EXPECT_EQ(target[0], 3.0);
    EXPECT_EQ(target[1], 7.0);
}

// R: X <- cbind(c(1.5,2.25,NA,4,3.5,6.125), c(2,1,3,5.5,NA,4.25),
// c(.5,.75,1,.25,2,1.5)); cov(X, use="complete.obs"), cor(X,
// use="complete.obs"), cov.wt(X[complete.cases(X),], method="ML")$cov.
TEST_F(ColumnStatisticsTest, CovarianceAndCorrelationAgreeWithR) {
    std::vector<double> values = {1.5, 2.25, NA,  4.0,  3.5, 6.125, 2.0, 1.0, 3.0,
                                  5.5, NA,   4.25, 0.5, 0.75, 1.0,  0.25, 2.0, 1.5};
    MatrixElements m = MatrixElements::Full(values.data(), 6, 3);
    const double sample[3][3] = {{4.23307291666666696, 3.018229166666666519, 0.739583333333333370},
                                 {3.018229166666666519, 4.223958333333333037, -0.020833333333333332},
                                 {0.739583333333333370, -0.020833333333333332, 0.291666666666666685}};
    const double population[3][3] = {{3.1748046875, 2.263671875, 0.5546875},
                                     {2.263671875, 3.16796875, -0.015625},
                                     {0.5546875, -0.015625, 0.21875}};
    const double correlation[3][3] = {{1.0, 0.713780245184661655, 0.665603875212234297},
                                      {0.713780245184661655, 1.0, -0.018769623047345401},
                                      {0.665603875212234297, -0.018769623047345401, 1.0}};
    PackedSymMatrix s = ColumnStatistics::GetCovariance(m, 0);
    PackedSymMatrix p = ColumnStatistics::GetCovariance(m, 1);
    PackedSymMatrix r = ColumnStatistics::GetCorrelation(m);
    ASSERT_EQ(s.order, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(s(i, j), sample[i][j], 1e-14);
            EXPECT_NEAR(p(i, j), population[i][j], 1e-14);
            EXPECT_NEAR(r(i, j), correlation[i][j], 1e-14);
        }
}

TEST_F(ColumnStatisticsTest, TooFewCompleteRowsAndConstantColumn) {
    // Only row 2 is complete: divisor n - 1 = 0 gives all NA.
    std::vector<double> values = {1, NA, 3, NA, 5, 6};
    MatrixElements m = MatrixElements::Full(values.data(), 3, 2);
    PackedSymMatrix s = ColumnStatistics::GetCovariance(m, 0);
    ASSERT_EQ(s.order, 2);
    EXPECT_TRUE(s.HasNA() && IsMissing(s(0, 0)) && IsMissing(s(1, 0)) && IsMissing(s(1, 1)));
    std::vector<double> constant = {1, 2, 4, 7, 7, 7};
    PackedSymMatrix r = ColumnStatistics::GetCorrelation(MatrixElements::Full(constant.data(), 3, 2));
    EXPECT_DOUBLE_EQ(r(0, 0), 1.0);
    EXPECT_TRUE(IsMissing(r(1, 0)));
    EXPECT_TRUE(IsMissing(r(1, 1)));
}

TEST_F(ColumnStatisticsTest, CovarianceOfTwoVectors) {
    // R: cov(c(1,2,4), c(2,3,7)) = 4, cor = 0.98974331861078702
    std::vector<double> x = {1, 2, 4}, y = {2, 3, 7}, longer = {1, 2, 3, 4};
    MatrixElements vx = MatrixElements::Full(x.data(), 3, 1, 42), vy = MatrixElements::Full(y.data(), 3, 1, 42);
    Scalar* covariance = ColumnStatistics::CovarianceWith(vx, vy, 0, 0);
    ASSERT_NE(covariance, nullptr);
    EXPECT_NEAR(covariance->GetValue(), 4.0, 1e-14);
    delete covariance;
    Scalar* population = ColumnStatistics::CovarianceWith(vx, vy, 0, 1);
    EXPECT_NEAR(population->GetValue(), 4.0 * 2.0 / 3.0, 1e-14);
    delete population;
    Scalar* correlation = ColumnStatistics::CovarianceWith(vx, vy, 1, 0);
    EXPECT_NEAR(correlation->GetValue(), 0.98974331861078702, 1e-14);
    delete correlation;

    EXPECT_EQ(ColumnStatistics::CovarianceWith(vx, MatrixElements::Full(longer.data(), 4, 1, 42), 0, 0), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorSizeMismatch);
    ClearError();
    EXPECT_EQ(ColumnStatistics::CovarianceWith(vx, MatrixElements::Full(y.data(), 3, 1, 43), 0, 0), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorTypeMismatch);
}

// R: Y <- cbind(c(1,3,2,5,4,7,6), c(2,2,4,3,6,5,8)); lead <- Y[3:7,];
// lagged <- Y[1:5,]; cov(lead, lagged) * 4/5.
TEST_F(ColumnStatisticsTest, LaggedCrossCovarianceAgreesWithR) {
    std::vector<double> values = {1, 3, 2, 5, 4, 7, 6, 2, 2, 4, 3, 6, 5, 8};
    MatrixElements m = MatrixElements::Full(values.data(), 7, 2);
    const double expected[2][2] = {{2.4, 1.08}, {0.8, 2.52}};
    for (int lag : {2, -2}) {
        RealMatrix target;
        ColumnStatistics::LaggedCrossCovariance(m, target, lag);
        ASSERT_EQ(target.rows, 2);
        ASSERT_EQ(target.columns, 2);
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) EXPECT_NEAR(target(j, k), expected[j][k], 1e-14) << lag;
    }
    // A missing value drops the rows t and t + 2 that reach it.
    std::vector<double> holed = {1, NA, 2};
    RealMatrix target;
    ColumnStatistics::LaggedCrossCovariance(MatrixElements::Full(holed.data(), 3, 1), target, 1);
    EXPECT_TRUE(IsMissing(target(0, 0)));
}

}  // namespace
