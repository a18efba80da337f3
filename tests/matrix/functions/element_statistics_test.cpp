// Whole-object statistics of matrix objects: missing values skipped, the
// symmetric counting rules, variance divisors, quantiles, determinants of
// full and symmetric (also indefinite) matrices, norms, rank and trace.
#include "matrix/functions/element_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/dense/dense_views.h"

namespace {

// A pending error makes the statistics return NA or 0 without computing, so one left over from an
// earlier test would spoil the next.
class ElementStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// The object refers to the vector's own storage, so the vector must outlive it. The non-const
// reference also keeps a temporary from being passed.
MatrixElements Full(std::vector<double>& values, int rows, int columns, int type = 41) {
    return MatrixElements::Full(values.data(), rows, columns, type);
}

// With no valid value, whatever needs at least one is NA, including the product, while sums and
// counts are 0. Missing data alone raises no error.
TEST_F(ElementStatisticsTest, AllMissingGivesNAButZeroSumsAndCount) {
    std::vector<double> values = {NA, NA, NA, NA};
    MatrixElements m = Full(values, 2, 2);
    EXPECT_TRUE(IsMissing(ElementStatistics::GetMax(m)));
    EXPECT_TRUE(IsMissing(ElementStatistics::GetMin(m)));
    EXPECT_TRUE(IsMissing(ElementStatistics::GetMean(m)));
    EXPECT_TRUE(IsMissing(ElementStatistics::GetMedian(m)));
    EXPECT_TRUE(IsMissing(ElementStatistics::GetProduct(m)));
    EXPECT_TRUE(IsMissing(ElementStatistics::GetGeometricMean(m)));
    EXPECT_TRUE(IsMissing(ElementStatistics::GetVariance(m, 1)));
    EXPECT_EQ(ElementStatistics::GetSum(m), 0.0);
    EXPECT_EQ(ElementStatistics::GetSumSq(m), 0.0);
    EXPECT_EQ(ElementStatistics::CountValid(m), 0.0);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(ElementStatisticsTest, MissingValuesAreSkipped) {
    // Column (NA, 5) and (5, 3): the maximum is the first 5.
    std::vector<double> values = {NA, 5, 5, 3};
    // Three values remain: 5, 5, 3. The mean therefore divides 13 by 3 rather than 4, and the
    // median is the middle of 3, 5, 5.
    MatrixElements m = Full(values, 2, 2);
    EXPECT_EQ(ElementStatistics::GetMax(m), 5.0);
    EXPECT_EQ(ElementStatistics::GetMin(m), 3.0);
    EXPECT_EQ(ElementStatistics::GetSum(m), 13.0);
    EXPECT_EQ(ElementStatistics::CountValid(m), 3.0);
    EXPECT_DOUBLE_EQ(ElementStatistics::GetMean(m), 13.0 / 3.0);
    EXPECT_EQ(ElementStatistics::GetMedian(m), 5.0);
    EXPECT_EQ(ElementStatistics::GetProduct(m), 75.0);
}

TEST_F(ElementStatisticsTest, VarianceDivisorsAndOneValue) {
    std::vector<double> one = {NA, 4.0};
    MatrixElements single = Full(one, 2, 1);
    // The second argument chooses the divisor: 0 takes n - 1, which is zero for one valid value
    // and gives NA; 1 takes n and gives 0.
    EXPECT_TRUE(IsMissing(ElementStatistics::GetVariance(single, 0)));
    EXPECT_EQ(ElementStatistics::GetVariance(single, 1), 0.0);

    // R: var(c(1,5,2,8,3,4)) = 6.166666666666667; population = that * 5/6.
    std::vector<double> values = {1, 5, 2, 8, 3, 4};
    MatrixElements m = Full(values, 2, 3);
    // The squared deviations add up to 119 - 23 * 23 / 6 = 30.83; divided by 5 this is 6.17,
    // divided by 6 it is 5.14.
    EXPECT_NEAR(ElementStatistics::GetVariance(m, 0), 6.166666666666667, 1e-14);
    EXPECT_NEAR(ElementStatistics::GetVariance(m, 1), 6.166666666666667 * 5.0 / 6.0, 1e-14);
    EXPECT_NEAR(ElementStatistics::GetStdev(m, 0), std::sqrt(6.166666666666667), 1e-14);
    // R: moment ratios with divisor n of the same values.
    EXPECT_NEAR(ElementStatistics::GetSkewness(m), 0.63586129478383324, 1e-13);
    // This is the plain ratio of the fourth moment to the squared second one; 3 is not subtracted,
    // so a normal distribution would be near 3 and not 0.
    EXPECT_NEAR(ElementStatistics::GetKurtosis(m), 2.39500365230094880, 1e-13);
}

TEST_F(ElementStatisticsTest, GeometricMean) {
    // A zero makes the whole mean 0, while a negative value makes it NA. A missing one is left out
    // of both the product and the count: the square root of 2 * 8 is 4.
    struct Case {
        std::vector<double> values;
        double expected;  // NaN: NA expected
    } cases[] = {
        {{2, 0, 8}, 0.0},
        {{2, -1, 8}, NA},
        {{2, NA, 8}, 4.0},
    };
    for (Case& c : cases) {
        MatrixElements m = Full(c.values, 3, 1, 42);
        double result = ElementStatistics::GetGeometricMean(m);
        // NA needs its own branch, because a NaN is not near anything, not even another NaN, and
        // EXPECT_NEAR would fail.
        if (IsMissing(c.expected)) EXPECT_TRUE(IsMissing(result));
        else EXPECT_NEAR(result, c.expected, 1e-14);
    }
}

TEST_F(ElementStatisticsTest, QuantilesAndTheirProbabilityCheck) {
    std::vector<double> values = {1, 5, NA, 2, 8, 3, 4};
    MatrixElements m = Full(values, 7, 1, 42);
    // R: quantile(c(1,5,2,8,3,4), 0.3, type = 6) = 2.1 (rank (n + 1) p).
    EXPECT_NEAR(ElementStatistics::GetQuantile(m, 0.3, 2), 2.1, 1e-14);
    // A missing probability passes through as NA without an error; only a number outside the
    // allowed range, such as 1.5 below, sets one.
    EXPECT_TRUE(IsMissing(ElementStatistics::GetQuantile(m, NA, 2)));
    EXPECT_FALSE(ErrorPending());
    EXPECT_TRUE(IsMissing(ElementStatistics::GetQuantile(m, 1.5, 2)));
    EXPECT_EQ(ErrorCode(), kErrorProbabilityRange);
}

TEST_F(ElementStatisticsTest, SymmetricMatrixCountsOffDiagonalTwice) {
    // [[1, 2], [2, 3]] stored as its lower triangle 1, 2, 3.
    std::vector<double> lower = {1, 2, 3};
    // The single stored 2 stands for two elements, so the sum is 1 + 2 + 2 + 3 = 8 and the sum of
    // squares 1 + 4 + 4 + 9 = 18. The trace takes only the diagonal, 1 + 3.
    MatrixElements s = MatrixElements::Symmetric(lower.data(), 2);
    EXPECT_EQ(ElementStatistics::GetSum(s), 8.0);
    EXPECT_EQ(ElementStatistics::CountValid(s), 4.0);
    EXPECT_EQ(ElementStatistics::GetMean(s), 2.0);
    EXPECT_EQ(ElementStatistics::GetSumSq(s), 18.0);
    EXPECT_EQ(ElementStatistics::GetDeterminant(s), -1.0);
    EXPECT_EQ(ElementStatistics::GetMedian(s), 2.0);
    EXPECT_EQ(ElementStatistics::GetTrace(s), 4.0);
}

TEST_F(ElementStatisticsTest, DeterminantsOfSymmetricMatricesAreTrue) {
    struct Case {
        // The triangle is packed column by column: 4, 1, 2, then 3, 0, then 5. Read row by row,
        // the same numbers would form another matrix, with determinant 17.
        std::vector<double> lower;  // packed lower triangle of order 3
        double expected;
    } cases[] = {
        // R: det(matrix(c(4,1,2,1,3,0,2,0,5),3)) = 43 (positive definite).
        {{4, 1, 2, 3, 0, 5}, 43.0},
        // R: det(matrix(c(1,2,3,2,1,4,3,4,1),3)) = 20; eigenvalues 7.07,
        // -0.89, -3.19: indefinite, so Cholesky fails.
        {{1, 2, 3, 1, 4, 1}, 20.0},
        // Singular: third variable the sum of the first two.
        {{1, 0, 1, 1, 1, 2}, 0.0},
    };
    for (Case& c : cases) {
        MatrixElements s = MatrixElements::Symmetric(c.lower.data(), 3);
        EXPECT_NEAR(ElementStatistics::GetDeterminant(s), c.expected, 1e-12);
        // The work matrix is passed in without a size; the call gives it the order of the input
        // and must return the same determinant as the plain form.
        PackedSymMatrix work;
        EXPECT_NEAR(ElementStatistics::GetDeterminantWithWork(s, work), c.expected, 1e-12);
        EXPECT_EQ(work.order, 3);
        // Neither a failed Cholesky step nor a singular matrix may leave an error behind: 0 is a
        // proper determinant.
        EXPECT_FALSE(ErrorPending());
    }
}

TEST_F(ElementStatisticsTest, GeneralDeterminantAndNonSquare) {
    // R: det(matrix(c(2,1,1,3),2)) = 5.
    std::vector<double> square = {2, 1, 1, 3};
    EXPECT_NEAR(ElementStatistics::GetDeterminant(Full(square, 2, 2)), 5.0, 1e-14);
    std::vector<double> wide = {1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(IsMissing(ElementStatistics::GetDeterminant(Full(wide, 2, 3))));
    EXPECT_EQ(ErrorCode(), kErrorNotSquare);
}

TEST_F(ElementStatisticsTest, ConditionNumbersByNormType) {
    // R: norm(C, type) * norm(solve(C), type) for C = matrix(c(2,1,1,3),2).
    std::vector<double> values = {2, 1, 1, 3};
    MatrixElements m = Full(values, 2, 2);
    struct Case {
        int type;
        double expected;
    } cases[] = {{1, 3.2}, {-1, 3.2}, {0, 3.0}, {2, 2.6180339887498953}};
    for (const Case& c : cases) EXPECT_NEAR(ElementStatistics::GetCondition(m, c.type), c.expected, 1e-12) << c.type;
    // The second column is twice the first, so there is no inverse to take a norm of.
    std::vector<double> singular = {1, 2, 2, 4};
    EXPECT_TRUE(IsMissing(ElementStatistics::GetCondition(Full(singular, 2, 2), 1)));
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
}

TEST_F(ElementStatisticsTest, VectorNormsAndErrors) {
    std::vector<double> values = {3, -4};
    MatrixElements v = Full(values, 2, 1, 42);
    struct Case {
        int type;
        double expected;
    } cases[] = {{0, 5}, {2, 5}, {1, 7}, {-1, 4}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ElementStatistics::GetNorm(v, c.type), c.expected) << c.type;
    // A type that is not accepted returns 0 and not NA. As 0 is also the norm of a zero vector,
    // only the error code tells the two apart.
    EXPECT_EQ(ElementStatistics::GetNorm(v, -2), 0.0);
    EXPECT_EQ(ErrorCode(), kErrorIterations);
    ClearError();
    MatrixElements asMatrix = Full(values, 2, 1, 41);
    EXPECT_EQ(ElementStatistics::GetNorm(asMatrix, 3), 0.0);
    EXPECT_EQ(ErrorCode(), kErrorIterations);
}

TEST_F(ElementStatisticsTest, RankAndTrace) {
    // Third column the sum of the first two.
    std::vector<double> values = {1, 2, 3, 4, 5, 7, 5, 7, 10};
    EXPECT_EQ(ElementStatistics::GetRank(Full(values, 3, 3), -1.0), 2.0);
    std::vector<double> zeros = {0, 0, 0};
    // For a vector that has elements the rank is 1, even when they are all zero.
    EXPECT_EQ(ElementStatistics::GetRank(Full(zeros, 3, 1, 42), -1.0), 1.0);
    std::vector<double> empty;
    // Without rows the result is 0 together with an error, so the number alone does not show the
    // failure.
    EXPECT_EQ(ElementStatistics::GetRank(Full(empty, 0, 1, 42), -1.0), 0.0);
    EXPECT_EQ(ErrorCode(), kErrorInvalidMatrix);
    ClearError();
    EXPECT_EQ(ElementStatistics::GetTrace(Full(empty, 0, 1, 43)), 0.0);
    EXPECT_EQ(ErrorCode(), kErrorInvalidMatrix);
    ClearError();
    // 2 x 3: elements (0, 0) and (1, 1).
    std::vector<double> wide = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ElementStatistics::GetTrace(Full(wide, 2, 3)), 5.0);
    std::vector<double> holed = {1, 2, 3, NA};
    // Unlike the sums, the trace does not skip a missing value: one NA on the diagonal makes the
    // whole result NA.
    EXPECT_TRUE(IsMissing(ElementStatistics::GetTrace(Full(holed, 2, 2))));
    // A 6 x 1 object has only (0, 0) on its diagonal.
    EXPECT_EQ(ElementStatistics::GetTrace(Full(wide, 6, 1, 42)), 1.0);
}

TEST_F(ElementStatisticsTest, PendingErrorStopsEveryStatistic) {
    std::vector<double> values = {1, 2, 3, 4};
    MatrixElements m = Full(values, 2, 2);
    // The error is set by hand, after the object is built. GetSum then gives NA instead of 10,
    // GetRank gives 0, and the first error must survive all three calls.
    SetError(kErrorSizeMismatch);
    EXPECT_TRUE(IsMissing(ElementStatistics::GetSum(m)));
    EXPECT_TRUE(IsMissing(ElementStatistics::GetMax(m)));
    EXPECT_EQ(ElementStatistics::GetRank(m, -1.0), 0.0);
    EXPECT_EQ(ErrorCode(), kErrorSizeMismatch);
}

}  // namespace
