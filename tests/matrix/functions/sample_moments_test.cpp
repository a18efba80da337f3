// The moments record filled from a column: the values of R and exact
// rational arithmetic, data far from zero, and the statistics that do not
// exist for the data.
#include "matrix/functions/sample_moments.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {

SampleMoments MomentsOf(const std::vector<double>& values) {
    SampleMoments moments;
    moments.Clear();
    ColumnMoments(moments, values.data(), static_cast<int>(values.size()));
    ColumnOrderStatistics(moments, values.data(), static_cast<int>(values.size()));
    return moments;
}

// R 4.2: x <- 1:4; mean(x); var(x) * 3/4; sd(x); e1071::skewness(x, type=1);
// e1071::kurtosis(x, type=1) + 3; the Jarque-Bera statistic n/6 (S^2 +
// (K-3)^2/4) as tseries::jarque.bera.test computes it.
TEST(SampleMomentsTest, OneToFourAgreesWithR) {
    const SampleMoments m = MomentsOf({1, 2, 3, 4});
    EXPECT_EQ(m.count, 4);
    EXPECT_DOUBLE_EQ(m.sum, 10);
    EXPECT_DOUBLE_EQ(m.mean, 2.5);
    EXPECT_DOUBLE_EQ(m.variance, 1.25);
    EXPECT_DOUBLE_EQ(m.sumSqDev, 5);
    EXPECT_DOUBLE_EQ(m.sumOfSquares, 30);
    EXPECT_NEAR(m.stdDev, 1.2909944487358056, 1e-15);
    EXPECT_NEAR(m.skewness, 0, 1e-15);
    EXPECT_NEAR(m.kurtosis, 1.64, 1e-15);
    EXPECT_NEAR(m.jarqueBera, 0.30826666666666669, 1e-15);
    EXPECT_DOUBLE_EQ(m.minimum, 1);
    EXPECT_DOUBLE_EQ(m.maximum, 4);
    EXPECT_DOUBLE_EQ(m.median, 2.5);
}

// NIST StRD NumAcc1 (10000001, 10000003, 10000002: certified mean 10000002
// and standard deviation 1) and the same pattern on larger offsets, whose
// exact moments (python fractions.Fraction: mean, sample variance, m3 /
// m2^1.5 and m4 / m2^2) are base + 2, 1, 0 and 3/2.
TEST(SampleMomentsTest, DataOnALargeOffsetKeepTheirDigits) {
    for (double base : {1e7, 1e12}) {
        const SampleMoments m = MomentsOf({base + 1, base + 3, base + 2});
        EXPECT_NEAR(m.mean, base + 2, 1e-12 * (base + 2)) << base;
        EXPECT_NEAR(m.stdDev, 1.0, 1e-12) << base;
        EXPECT_NEAR(m.skewness, 0.0, 1e-12) << base;
        EXPECT_NEAR(m.kurtosis, 1.5, 1e-12) << base;
    }
}

TEST(SampleMomentsTest, StatisticsThatDoNotExistAreMissing) {
    const SampleMoments one = MomentsOf({7});
    EXPECT_EQ(one.count, 1);
    EXPECT_DOUBLE_EQ(one.mean, 7);
    EXPECT_DOUBLE_EQ(one.variance, 0);
    EXPECT_TRUE(IsNA(one.stdDev));
    EXPECT_TRUE(IsNA(one.skewness));
    EXPECT_DOUBLE_EQ(one.minimum, 7);
    EXPECT_DOUBLE_EQ(one.median, 7);
    const SampleMoments constant = MomentsOf({3, 3, 3, 3, 3});
    EXPECT_DOUBLE_EQ(constant.variance, 0);
    EXPECT_TRUE(IsNA(constant.skewness));
    EXPECT_TRUE(IsNA(constant.kurtosis));
    EXPECT_TRUE(IsNA(constant.jarqueBera));
    const SampleMoments none = MomentsOf({NA, NA});
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(IsNA(none.sum));
    EXPECT_TRUE(IsNA(none.mean));
    EXPECT_TRUE(IsNA(none.median));
    // Missing values are skipped.
    const SampleMoments gaps = MomentsOf({1, NA, 2, 3, NA, 4});
    EXPECT_EQ(gaps.count, 4);
    EXPECT_DOUBLE_EQ(gaps.mean, 2.5);
    EXPECT_NEAR(gaps.kurtosis, 1.64, 1e-15);
}

}  // namespace
