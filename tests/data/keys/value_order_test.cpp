// Ranks, group numbers, distinct values and sorts of a column against R
// and pandas, in the vector form (NAs take part) and the sample form (NAs
// left out).
#include "data/keys/value_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/keys/columns.h"
#include "data/keys/key_index.h"

namespace {

// NA never equals NA as a double; compare by text.
void ExpectSame(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (IsNA(expected[i])) EXPECT_TRUE(IsNA(actual[i])) << what << " at " << i;
        else EXPECT_DOUBLE_EQ(actual[i], expected[i]) << what << " at " << i;
    }
}

IntVector AllObservations(int n) { return IntVector::FromRange(IndexRange(0, n - 1)); }

class ValueOrderTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
};

TEST_F(ValueOrderTest, RanksOfThreeOneThree) {
    const RealVector x = Column({3, 1, 3});
    struct Case {
        int rule;
        std::vector<double> ranks;
    } cases[] = {{kRankTieAverage, {2.5, 1, 2.5}}, {kRankTieLowest, {2, 1, 2}}, {kRankTieHighest, {3, 1, 3}},
                 {kRankTieAppearance, {2, 1, 3}}};
    for (const Case& c : cases) {
        RealVector result = Column({0, 0, 0});
        EXPECT_EQ(RankValues(result, x, nullptr, c.rule, false, nullptr), 2);
        ExpectSame(Values(result), c.ranks, "rule");
    }
}

// x <- c(2, NA, 5, 2, 7, 5, NA, 2, 1, 5)
// rank(x, ties.method = m, na.last = "keep") for m in first, min, max,
// average; rank(-x, ...) for the descending rows (Rscript, R 4.2).
TEST_F(ValueOrderTest, TieRulesAgreeWithRankOfR) {
    const RealVector x = Column({2, NA, 5, 2, 7, 5, NA, 2, 1, 5});
    const IntVector sample = AllObservations(10);
    struct Case {
        int rule;
        bool descending;
        std::vector<double> ranks;
    } cases[] = {
        {kRankTieAppearance, false, {2, NA, 5, 3, 8, 6, NA, 4, 1, 7}},
        {kRankTieLowest, false, {2, NA, 5, 2, 8, 5, NA, 2, 1, 5}},
        {kRankTieHighest, false, {4, NA, 7, 4, 8, 7, NA, 4, 1, 7}},
        {kRankTieAverage, false, {3, NA, 6, 3, 8, 6, NA, 3, 1, 6}},
        {kRankTieAverage, true, {6, NA, 3, 6, 1, 3, NA, 6, 8, 3}},
        {kRankTieAppearance, true, {5, NA, 2, 6, 1, 3, NA, 7, 8, 4}},
    };
    for (const Case& c : cases) {
        // The NA observations take no part and keep what they held.
        RealVector result = Column(std::vector<double>(10, NA));
        EXPECT_EQ(RankValues(result, x, &sample, c.rule, c.descending, nullptr), 4);
        ExpectSame(Values(result), c.ranks, c.descending ? "descending" : "ascending");
    }
    // Random order within ties: each tie group takes its rank range.
    RealVector shuffled = Column(std::vector<double>(10, NA));
    RankValues(shuffled, x, &sample, kRankTieRandom, false, nullptr);
    std::vector<double> twos = {shuffled[0], shuffled[3], shuffled[7]};
    std::sort(twos.begin(), twos.end());
    ExpectSame(twos, {2, 3, 4}, "random");
}

// pd.factorize(x, sort=True) gives codes [1, -1, 2, 1, 3, 2, -1, 1, 0, 2]
// and uniques [1, 2, 5, 7] (pandas 1.5, same x as above).
TEST_F(ValueOrderTest, GroupNumbersAndDistinctValuesAgreeWithFactorize) {
    const RealVector x = Column({2, NA, 5, 2, 7, 5, NA, 2, 1, 5});
    const IntVector sample = AllObservations(10);
    RealVector codes = Column(std::vector<double>(10, -1));
    EXPECT_EQ(GroupNumberValues(codes, x, &sample, false, false), 4);
    ExpectSame(Values(codes), {1, -1, 2, 1, 3, 2, -1, 1, 0, 2}, "codes");
    RealVector uniques;
    ASSERT_TRUE(DistinctValues(uniques, x, &sample, false));
    ExpectSame(Values(uniques), {1, 2, 5, 7}, "uniques");

    // The vector form counts NA as the lowest value.
    ASSERT_TRUE(DistinctValues(uniques, x, nullptr, true));
    ExpectSame(Values(uniques), {7, 5, 2, 1, NA}, "vector, descending");
    RealVector numbers = Column({0, 0, 0});
    EXPECT_EQ(GroupNumberValues(numbers, Column({5, 7, 5}), nullptr, false, true), 2);
    ExpectSame(Values(numbers), {1, 2, 1}, "from one");
}

TEST_F(ValueOrderTest, SortingASampleLeavesTheOtherObservationsInPlace) {
    RealVector x = Column({9, 1, 7, 2, 5, 3, NA, 4});
    IntVector odd;
    odd.Allocate(4);
    for (int i = 0; i < 4; ++i) odd[i] = 2 * i;
    ASSERT_TRUE(SortValues(x, &odd, false));
    ExpectSame(Values(x), {NA, 1, 5, 2, 7, 3, 9, 4}, "odd observations");

    RealVector y = Column({10, 20, 30});
    ASSERT_TRUE(SortByKey(y, Column({2, 3, 1}), nullptr, true));
    ExpectSame(Values(y), {20, 10, 30}, "by key, descending");
    EXPECT_FALSE(SortByKey(y, Column({1, 2}), nullptr, false));
    EXPECT_EQ(ErrorCode(), kErrorSizeError);
}

// Quantile groups and the distribution function with the rankit positions
// (rank - 1/2) / n: for 1..8, g = 4 gives ceil(4 (r - 0.5) / 8).
TEST_F(ValueOrderTest, QuantileGroupsAndEmpiricalDistribution) {
    const RealVector x = Column({8, 3, 5, 1, 7, 2, 6, 4});
    RealVector groups = Column(std::vector<double>(8, 0));
    ASSERT_TRUE(QuantileGroupValues(groups, 4, x, nullptr, kRankTieAverage, 0, nullptr));
    ExpectSame(Values(groups), {4, 2, 3, 1, 4, 1, 3, 2}, "quartile groups");
    RealVector untouched = Column(std::vector<double>(8, -1));
    ASSERT_TRUE(QuantileGroupValues(untouched, 1, x, nullptr, kRankTieAverage, 0, nullptr));
    ExpectSame(Values(untouched), std::vector<double>(8, -1), "one group");

    RealVector cdf;
    ASSERT_TRUE(EmpiricalCdfValues(cdf, Column({2, 1, 2, 3}), nullptr, 0, false, nullptr));
    ExpectSame(Values(cdf), {0.125, 0.625, 0.875}, "cdf");
}

}  // namespace
