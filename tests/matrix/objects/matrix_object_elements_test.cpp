// The element handles of matrix objects and the object forms of column
// statistics, covariances, ranks and sorting.
#include "matrix/objects/matrix_object_elements.h"

#include <gtest/gtest.h>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "matrix/functions/element_statistics.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"

namespace {

// Each test runs with a cleared current error, because a refused target shows up as nullptr
// together with an error code.
class MatrixObjectElementsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(MatrixObjectElementsTest, HandlesSeeTheObjectsOwnDoubles) {
    Matrix m(3, 2);  // 3 columns, 2 rows
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 2; ++row) *m.ElementAt(column, row) = 10 * column + row;
    MatrixElements elements = ElementsOf(m);
    EXPECT_EQ(elements.rows, 2);
    EXPECT_EQ(elements.columns, 3);
    // The handle takes the row first, whereas ElementAt of the object takes the column first. Row
    // 1 of column 2 was set to 10 * 2 + 1.
    EXPECT_EQ(elements.At(1, 2), 21.0);
    // The matrix is not square: the trace runs over the two diagonal elements that exist.
    EXPECT_EQ(ElementStatistics::GetTrace(elements), 0.0 + 11.0);

    TriangularMatrix s(2);
    *s.At(0, 0) = 1;
    *s.At(1, 0) = 2;
    *s.At(1, 1) = 3;
    MatrixElements symmetric = ElementsOf(s);
    EXPECT_TRUE(symmetric.IsSymmetric());
    // The stored off-diagonal 2 counts for both of its places: 1 + 2 + 2 + 3 = 8. The determinant
    // is 1 * 3 - 2 * 2 = -1.
    EXPECT_EQ(ElementStatistics::GetSum(symmetric), 8.0);
    EXPECT_EQ(ElementStatistics::GetDeterminant(symmetric), -1.0);
}

TEST_F(MatrixObjectElementsTest, ColumnStatisticsAndCovariancesAsObjects) {
    Matrix m(2, 3);
    const double values[2][3] = {{1, 2, 4}, {2, 3, 7}};
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 3; ++row) *m.ElementAt(column, row) = values[column][row];
    // Code 0 gives the column sums, one element per column: 1 + 2 + 4 and 2 + 3 + 7. Without a
    // target the result is a new object, which the caller deletes.
    Vector* sums = ColumnStatisticOf(m, 0, 0, nullptr);
    ASSERT_NE(sums, nullptr);
    EXPECT_EQ(sums->GetRowCount(), 2);
    EXPECT_EQ(*sums->ElementAt(0, 0), 7.0);
    EXPECT_EQ(*sums->ElementAt(0, 1), 12.0);
    delete sums;
    TriangularMatrix* covariance = CovarianceOf(m, 0);
    ASSERT_NE(covariance, nullptr);
    EXPECT_NEAR(*covariance->At(1, 0), 4.0, 1e-14);  // R: cov(c(1,2,4), c(2,3,7))
    delete covariance;
    // One element cannot take two column sums. The target is refused and not enlarged.
    Vector small(1, 0, 1);
    EXPECT_EQ(ColumnStatisticOf(m, 0, 0, &small), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorSizeMismatch);
}

TEST_F(MatrixObjectElementsTest, RanksInPlaceAndIntoATarget) {
    Vector v(3, 0, 1);
    *v.ElementAt(0, 0) = 10;
    *v.ElementAt(0, 1) = 20;
    *v.ElementAt(0, 2) = 20;
    Vector target(3, 0, 1);
    nvMatrix* result = RanksOf(v, 0, 3, &target);
    ASSERT_EQ(result, &target);
    // With 3 as the third argument the two equal values share the mean of ranks 2 and 3.
    EXPECT_EQ(*target.ElementAt(0, 1), 2.5);
    EXPECT_EQ(*v.ElementAt(0, 1), 20.0);  // the source is left alone
    // Passing the source as its own target ranks in place. With 0 as the third argument, ties get
    // successive ranks in order of position, so the last element becomes 3.
    EXPECT_EQ(RanksOf(v, 0, 0, &v), &v);
    EXPECT_EQ(*v.ElementAt(0, 2), 3.0);
    TriangularMatrix s(2);
    *s.At(0, 0) = 4;
    *s.At(1, 0) = 1;
    *s.At(1, 1) = 3;
    nvMatrix* sorted = SortOf(s, 0, 0, nullptr);
    ASSERT_NE(sorted, nullptr);
    // Sorted elements no longer form a symmetric matrix, so the result is a full one. Its four
    // elements 1, 1, 3, 4 fill it column after column.
    EXPECT_EQ(sorted->GetTypeCode(), 41);
    EXPECT_EQ(*static_cast<Matrix*>(sorted)->ElementAt(0, 1), 1.0);
    EXPECT_EQ(*static_cast<Matrix*>(sorted)->ElementAt(1, 1), 4.0);
    delete sorted;
}

}  // namespace
