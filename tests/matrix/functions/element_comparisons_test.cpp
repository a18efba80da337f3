// Element comparisons of matrix objects and the estimators' whole-object
// measures.
#include "matrix/functions/element_comparisons.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {

// ErrorCode() reads an error that outlives a single call, so the fixture clears it on both sides
// of each test. Without this, an error one test provokes on purpose could be read by the next.
class ElementComparisonsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// The expected value is 1 when the relation holds for the whole object and 0 as soon as one
// element breaks it. Against 2, both 3 and 4 pass ">", so the answer is 1; against 3 the first
// element fails and it is 0.
TEST_F(ElementComparisonsTest, MatrixAgainstScalar) {
    struct Case {
        std::vector<double> values;
        double x;
        int relation;
        int expected;
    } cases[] = {
        {{3, NA, 4}, 2, kRelationGreater, 1},       // a missing element never breaks ">"
        {{3, NA, 4}, 3, kRelationGreater, 0},
        {{3, NA, 4}, 3, kRelationGreaterOrEqual, 1},
        {{3, NA}, 3, kRelationEqual, 0},            // NA differs from every number
        {{3, 3}, 3, kRelationEqual, 1},
        {{NA, NA}, NA, kRelationEqual, 1},          // "=" NA holds only for all-NA
        {{NA, 1}, NA, kRelationEqual, 0},
        {{1, 2}, NA, kRelationLess, 1},             // missing scalar: ordered tests pass
        {{1, 2}, 2, kRelationLess, 0},
        {{1, 2}, 2, kRelationLessOrEqual, 1},
    };
    for (Case& c : cases) {
        MatrixElements m = MatrixElements::Full(c.values.data(), static_cast<int>(c.values.size()), 1, 42);
        EXPECT_EQ(ElementComparisons::NoElementMatches(m, c.x, c.relation), c.expected)
            << "x " << c.x << " relation " << c.relation;
    }
}

TEST_F(ElementComparisonsTest, PairwiseShapesAndSymmetricWithFull) {
    // Both objects hold the same six numbers, so neither the values nor the element count can
    // reject the pair; only the differing shape can.
    std::vector<double> a = {1, 2, 3, 4, 5, 6}, b = {1, 2, 3, 4, 5, 6};
    MatrixElements twoByThree = MatrixElements::Full(a.data(), 2, 3);
    MatrixElements threeByTwo = MatrixElements::Full(b.data(), 3, 2);
    EXPECT_EQ(ElementComparisons::NoElementPairMatches(twoByThree, threeByTwo, kRelationEqual), 0);
    EXPECT_EQ(ErrorCode(), kErrorSizesDoNotMatch);
    // The shape error was expected; it is removed so that the comparisons below start without a
    // pending one.
    ClearError();

    // [[1, 2], [2, 3]] symmetric against the same matrix stored in full.
    std::vector<double> lower = {1, 2, 3}, full = {1, 2, 2, 3}, larger = {2, 3, 3, 4};
    // Only three numbers are stored for the four elements: the 2 serves both (1, 0) and (0, 1),
    // and each must be paired with its own element of the full matrix.
    MatrixElements s = MatrixElements::Symmetric(lower.data(), 2);
    EXPECT_EQ(ElementComparisons::NoElementPairMatches(s, MatrixElements::Full(full.data(), 2, 2), kRelationEqual), 1);
    // The first argument is the left operand: 1 < 2, 2 < 3, 2 < 3 and 3 < 4 all hold. Swapping the
    // operands below starts with 2 < 1 and gives 0.
    EXPECT_EQ(ElementComparisons::NoElementPairMatches(s, MatrixElements::Full(larger.data(), 2, 2), kRelationLess),
              1);
    EXPECT_EQ(ElementComparisons::NoElementPairMatches(MatrixElements::Full(larger.data(), 2, 2), s, kRelationLess),
              0);
}

TEST_F(ElementComparisonsTest, CountsExtremesAndMagnitudes) {
    // Storage runs down the columns, so column 0 is (NA, 5, 7) and column 1 is (7, NA, -9). The 7
    // occurs at (2, 0) and (0, 1), which lets the test check how a tie is settled.
    std::vector<double> values = {NA, 5, 7, 7, NA, -9};
    MatrixElements m = MatrixElements::Full(values.data(), 3, 2);
    EXPECT_EQ(ElementComparisons::CountEqual(m, 7), 2.0);
    // Counting NA matches the missing elements themselves, although an ordinary floating-point
    // comparison with a NaN is never true.
    EXPECT_EQ(ElementComparisons::CountEqual(m, NA), 2.0);
    double value;
    int column, row;
    // Mode 0 looks for the maximum and mode 1 for the minimum. The position comes back as column
    // first, then row.
    ElementComparisons::FindExtreme(m, 0, &value, &column, &row);
    EXPECT_EQ(value, 7.0);  // the first 7: column 0, row 2
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 2);
    ElementComparisons::FindExtreme(m, 1, &value, &column, &row);
    EXPECT_EQ(value, -9.0);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(ElementComparisons::MaxAbsElement(m), 9.0);

    std::vector<double> missing = {NA, NA};
    MatrixElements allMissing = MatrixElements::Full(missing.data(), 2, 1);
    // With nothing valid to find, the value is the lowest finite double for a maximum and the
    // highest for a minimum, not NA. A caller has to recognise this case by the position -1, -1.
    ElementComparisons::FindExtreme(allMissing, 0, &value, &column, &row);
    EXPECT_EQ(value, -1.7976931348623157e308);
    EXPECT_EQ(column, -1);
    EXPECT_EQ(row, -1);
    ElementComparisons::FindExtreme(allMissing, 1, &value, &column, &row);
    EXPECT_EQ(value, 1.7976931348623157e308);
}

TEST_F(ElementComparisonsTest, RelativeDifferenceIdentityAndSymmetry) {
    // In both differing pairs the divisor is the element of b, which is also the larger one; the
    // two equal pairs contribute 0.
    std::vector<double> a = {1, 100, 0.5, 2}, b = {1.5, 110, 0.5, 2};
    MatrixElements ma = MatrixElements::Full(a.data(), 2, 2), mb = MatrixElements::Full(b.data(), 2, 2);
    // |1 - 1.5| / 1.5 = 1/3 beats |100 - 110| / 110.
    EXPECT_DOUBLE_EQ(ElementComparisons::MaxRelativeDifference(ma, mb), 0.5 / 1.5);
    // An object without elements gives -1, which cannot be confused with the 0 of two equal
    // objects.
    MatrixElements noColumns = MatrixElements::Full(a.data(), 2, 0);
    EXPECT_EQ(ElementComparisons::MaxRelativeDifference(noColumns, noColumns), -1.0);

    // The NA of holed lies at row 0, column 1, opposite a 0. It is enough to deny the identity,
    // yet the symmetry check further down accepts it.
    std::vector<double> identity = {1, 0, 0, 1}, holed = {1, 0, NA, 1};
    EXPECT_EQ(ElementComparisons::IsIdentity(MatrixElements::Full(identity.data(), 2, 2)), 1);
    EXPECT_EQ(ElementComparisons::IsIdentity(MatrixElements::Full(holed.data(), 2, 2)), 0);
    // With order 0 there is no element that could break the identity. The 1 x 4 object below reads
    // the same four numbers but fails because it is not square.
    EXPECT_EQ(ElementComparisons::IsIdentity(MatrixElements::Full(identity.data(), 0, 0)), 1);
    EXPECT_EQ(ElementComparisons::IsIdentity(MatrixElements::Full(identity.data(), 1, 4)), 0);

    // Symmetry is tested with a tolerance: 2 + 1e-11 against 2 still passes, while 2.001 against 2
    // does not.
    std::vector<double> nearly = {1, 2 + 1e-11, 2, 3}, apart = {1, 2.001, 2, 3};
    EXPECT_EQ(ElementComparisons::IsSymmetric(MatrixElements::Full(nearly.data(), 2, 2)), 1);
    EXPECT_EQ(ElementComparisons::IsSymmetric(MatrixElements::Full(apart.data(), 2, 2)), 0);
    EXPECT_EQ(ElementComparisons::IsSymmetric(MatrixElements::Full(holed.data(), 2, 2)), 1);
}

TEST_F(ElementComparisonsTest, CrossMomentsTakeNoMeans) {
    // Columns (1, 2), (3, 4), (5, 6).
    std::vector<double> values = {1, 2, 3, 4, 5, 6};
    MatrixElements m = MatrixElements::Full(values.data(), 2, 3);
    // The raw products give (15 + 48) / 2 = 31.5. Had the means been subtracted, each column would
    // be (-0.5, 0.5) and the two products would cancel to 0.
    EXPECT_DOUBLE_EQ(ElementComparisons::ThirdCrossMoment(m, 0, 1, 2), (1 * 3 * 5 + 2 * 4 * 6) / 2.0);
    // A column may be named more than once; column 0 enters squared here, giving (15 + 96) / 2 =
    // 55.5.
    EXPECT_DOUBLE_EQ(ElementComparisons::FourthCrossMoment(m, 0, 0, 1, 2), (1 * 1 * 3 * 5 + 2 * 2 * 4 * 6) / 2.0);
}

}  // namespace
