// The moment family of the matrix objects: each accumulator writes only its
// own fields, a column outside the object and an index range outside the
// index are error 33, a symmetric matrix answers as its full square form,
// and equal-step quantiles of an index.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/functions/sample_moments.h"

namespace {

// Needs at least one column, and all columns of the same length: the first one sets the row count,
// while each column's own length is used as the stride.
void FillColumns(Matrix& m, const std::vector<std::vector<double>>& columns) {
    // Resize takes the column count first, then the rows. It must come before the loop, which
    // writes through Data() with no bounds check.
    m.Resize(static_cast<int>(columns.size()), static_cast<int>(columns[0].size()), 0, false);
    for (size_t c = 0; c < columns.size(); ++c)
        for (size_t r = 0; r < columns[c].size(); ++r) m.Data()[c * columns[c].size() + r] = columns[c][r];
}

// The values 1, 2, 3, 4 (R 4.2: mean, var * 3/4, sd, e1071 skewness and
// kurtosis of type 1, kurtosis + 3, n/6 (S^2 + (K-3)^2/4)).
TEST(MomentFamily, EachAccumulatorWritesItsOwnFields) {
    Matrix m;
    // Column 0 is all 9s so that reading the wrong column shows at once: the mean would be 9
    // instead of 2.5.
    FillColumns(m, {{9, 9, 9, 9}, {1, 2, 3, 4}});
    SampleMoments sums;
    m.AccumulateSums(sums, nullptr, 0, 1, false);
    EXPECT_EQ(sums.count, 4);
    EXPECT_DOUBLE_EQ(sums.sum, 10);
    EXPECT_DOUBLE_EQ(sums.mean, 2.5);
    // The record mixes two divisors: the variance is 5 / 4 = 1.25, but stdDev is the root of 5 /
    // 3, so it is not the square root of the variance field.
    EXPECT_DOUBLE_EQ(sums.variance, 1.25);
    EXPECT_DOUBLE_EQ(sums.sumOfSquares, 30);
    EXPECT_DOUBLE_EQ(sums.sumSqDev, 5);
    EXPECT_NEAR(sums.stdDev, 1.2909944487358056, 1e-15);
    // These fields belong to other accumulators; still being NA shows that AccumulateSums left
    // them alone.
    EXPECT_TRUE(IsNA(sums.skewness) && IsNA(sums.minimum) && IsNA(sums.median));

    SampleMoments all;
    m.AccumulateHigherMoments(all, nullptr, 0, 1, false);
    // The second call works on the same record and must keep what the first one stored, since the
    // checks below read fields of both.
    m.AccumulateMedian(all, nullptr, 0, 1, false);
    EXPECT_NEAR(all.skewness, 0, 1e-15);
    // The fourth moment 2.5625 over 1.25 squared is 1.64, so 3 is not subtracted here. The
    // Jarque-Bera value takes it off itself: 4 / 6 * 1.36 * 1.36 / 4 = 0.308.
    EXPECT_NEAR(all.kurtosis, 1.64, 1e-15);
    EXPECT_NEAR(all.jarqueBera, 0.30826666666666669, 1e-15);
    EXPECT_EQ(all.minimum, 1);
    EXPECT_EQ(all.maximum, 4);
    EXPECT_EQ(all.median, 2.5);

    double low = 0, high = 0;
    m.GetRange(&low, &high, nullptr, 0, 1, false);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 4);

    // Constant data: variance 0, the higher moments do not exist.
    SampleMoments constant;
    // Column 0 holds only 9s; skewness and kurtosis would divide by its zero variance.
    m.AccumulateHigherMoments(constant, nullptr, 0, 0, false);
    EXPECT_EQ(constant.variance, 0);
    EXPECT_TRUE(IsNA(constant.skewness) && IsNA(constant.kurtosis) && IsNA(constant.jarqueBera));
}

TEST(MomentFamily, NothingSelectedLeavesTheRecordCleared) {
    Matrix m;
    FillColumns(m, {{NA, NA}, {7, NA}});
    SampleMoments none;
    // A column with no valid value keeps its sums at NA with a count of 0, unlike
    // ElementStatistics::GetSum, which answers 0 for all-missing data.
    m.AccumulateMoments(none, nullptr, 0, 0, false);
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(IsNA(none.sum) && IsNA(none.sumOfSquares) && IsNA(none.sumSqDev) && IsNA(none.mean));
    m.AccumulateMedian(none, nullptr, 0, 0, false);
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(IsNA(none.median));
    // Starting from 0 shows that GetRange really writes NA to both outputs when it finds nothing.
    double low = 0, high = 0;
    m.GetRange(&low, &high, nullptr, 0, 0, false);
    EXPECT_TRUE(IsNA(low) && IsNA(high));

    // One value: no standard deviation, minimum = maximum = median.
    SampleMoments one;
    m.AccumulateHigherMoments(one, nullptr, 0, 1, false);
    m.AccumulateMedian(one, nullptr, 0, 1, false);
    EXPECT_EQ(one.count, 1);
    // The variance divides by n = 1 and is 0, while the standard deviation would divide by n - 1 =
    // 0 and stays NA.
    EXPECT_EQ(one.variance, 0);
    EXPECT_TRUE(IsNA(one.stdDev) && IsNA(one.skewness));
    EXPECT_EQ(one.minimum, 7);
    EXPECT_EQ(one.maximum, 7);
    EXPECT_EQ(one.median, 7);
}

TEST(MomentFamily, BadColumnsAndIndexRangesAreError33) {
    Matrix m;
    FillColumns(m, {{1, 2, 3}});
    const int positions[3] = {0, 1, 2};
    SampleMoments moments;
    m.AccumulateMoments(moments, nullptr, 0, 1, false);
    EXPECT_EQ(ErrorCode(), kErrorBadIndex);
    ClearError();
    // In turn: a start before the index, an empty range, a range of positions 2 and 3 where the
    // index ends at 2, and an index longer than the three rows.
    const struct {
        int positionCount, first, count;
    } bad[] = {{3, -1, 2}, {3, 0, 0}, {3, 2, 2}, {4, 0, 1}};
    for (const auto& c : bad) {
        EXPECT_TRUE(IsNA(m.IndexedMedian(positions, c.positionCount, c.first, c.count, 0)));
        EXPECT_EQ(ErrorCode(), kErrorBadIndex) << c.positionCount << " " << c.first << " " << c.count;
        ClearError();
    }
    // A valid range on the same index still works: positions 1 and 2 pick the values 2 and 3.
    EXPECT_EQ(m.IndexedMedian(positions, 3, 1, 2, 0), 2.5);
}

TEST(MomentFamily, SymmetricMatrixAnswersAsItsFullForm) {
    TriangularMatrix s(3);
    // Only the entries on and below the diagonal are copied; the zeros above it are padding.
    // Column 1 of the full form is (1, 5, 3), its first element taken from row 1, column 0.
    const double lower[3][3] = {{4, 0, 0}, {1, 5, 0}, {-2, 3, 9}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= i; ++j) *s.At(i, j) = lower[i][j];
    // The caller owns the expanded matrix, so it goes straight into a unique_ptr.
    std::unique_ptr<Matrix> full(s.ExpandToMatrix(nullptr));
    ASSERT_TRUE(full);
    const int positions[3] = {2, 0, 1};
    for (int c = 0; c < 3; ++c) {
        SampleMoments a, b;
        s.AccumulateHigherMoments(a, nullptr, 0, c, false);
        full->AccumulateHigherMoments(b, nullptr, 0, c, false);
        // The comparison is exact, so both forms must add up the elements in the same order; a
        // different order could already differ in the last bits.
        EXPECT_EQ(a.mean, b.mean) << c;
        EXPECT_EQ(a.skewness, b.skewness) << c;
        EXPECT_EQ(a.maximum, b.maximum) << c;
        EXPECT_EQ(s.IndexedQuantile(0.5, 1, positions, 3, 0, 3, c), full->IndexedQuantile(0.5, 1, positions, 3, 0, 3, c));
    }
    SampleMoments column1;
    s.AccumulateSums(column1, nullptr, 0, 1, false);
    EXPECT_DOUBLE_EQ(column1.sum, 9);  // 1 + 5 + 3
    // An order of 3 allows columns 0 to 2, so 3 is the first one outside.
    s.AccumulateSums(column1, nullptr, 0, 3, false);
    EXPECT_EQ(ErrorCode(), kErrorBadIndex);
    ClearError();
}

// numpy 1.24: np.quantile([3, 1, 4, 1, 5, 9, 2, 6], [0.25, 0.5, 0.75],
// method="weibull") for the Van der Waerden positions p (n + 1):
// 1.25, 3.5, 5.75; "interpolated_inverted_cdf" (ordinary, n p): 1, 3, 5
// (/usr/bin/python3).
TEST(MomentFamily, EqualStepQuantilesOfAnIndex) {
    Vector v(8, 0, 1);
    const double values[8] = {3, 1, 4, 1, 5, 9, 2, 6};
    for (int i = 0; i < 8; ++i) v.Data()[i] = values[i];
    const int positions[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    // The result starts with a single element; the call has to resize it to the number of
    // quantiles.
    Vector quartiles(1, 0, 1);
    // Four parts need three cut points. The sorted values are 1, 1, 2, 3, 4, 5, 6, 9, and the
    // first position, 9 * 0.25 = 2.25, gives 1 + 0.25 * (2 - 1) = 1.25.
    v.EqualStepQuantiles(quartiles, 4, 2, positions, 8, 0, 8);
    ASSERT_EQ(quartiles.GetRowCount() * quartiles.GetColumnCount(), 3);
    EXPECT_DOUBLE_EQ(quartiles.Data()[0], 1.25);
    EXPECT_DOUBLE_EQ(quartiles.Data()[1], 3.5);
    EXPECT_DOUBLE_EQ(quartiles.Data()[2], 5.75);
    // With type 1 the positions are 8 * 0.25 = 2, then 4 and 6, which fall exactly on the sorted
    // values 1, 3 and 5. The earlier quartiles are overwritten.
    v.EqualStepQuantiles(quartiles, 4, 1, positions, 8, 0, 8);
    EXPECT_DOUBLE_EQ(quartiles.Data()[0], 1);
    EXPECT_DOUBLE_EQ(quartiles.Data()[1], 3);
    EXPECT_DOUBLE_EQ(quartiles.Data()[2], 5);

    // One part has no cut point inside it, so the call is refused with a detail text for the
    // message.
    v.EqualStepQuantiles(quartiles, 1, 1, positions, 8, 0, 8);
    EXPECT_EQ(ErrorCode(), kErrorIllegalSpecification);
    EXPECT_STREQ(CurrentError().detail.c_str(), "(number of quantiles must be greater than 1)");
    ClearError();
}

}  // namespace
