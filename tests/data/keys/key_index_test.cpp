// The sorted observation index: nested keys against a stable multi-key
// sort, the order of NA and empty texts, level counts under dropping and
// subsetting, and the tie correction.
#include "data/keys/key_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {

std::vector<int> Order(const KeyIndex& index) {
    return std::vector<int>(index.Observations(), index.Observations() + index.Count());
}

std::vector<int> Breaks(const KeyIndex& index) {
    return std::vector<int>(index.Breaks(), index.Breaks() + index.Count());
}

// Five observations under an outer key 1, 1, 1, 2, 2 and an inner key
// 1, 1, 2, 3, 4.
void TwoKeyIndex(KeyIndex& index) {
    static const double a[] = {1, 1, 1, 2, 2};
    static const double b[] = {1, 1, 2, 3, 4};
    index.Init(5, 0);
    index.AddNumericKey(a, false, kTieOrderObservation);
    index.AddNumericKey(b, false, kTieOrderObservation);
}

class KeyIndexTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
};

// Eight keys of 40 rows, NAs in two ascending keys. The expected order and
// the distinct prefixes come from:
//   df.sort_values(by=["k0",...,"k7"], ascending=[T,F,T,T,F,T,F,T],
//                  kind="stable", na_position="first").index
//   [df[cols[:m]].fillna(-9).drop_duplicates().shape[0] for m in 1..8]
// (pandas 1.5, /usr/bin/python3, data from default_rng(7)).
TEST_F(KeyIndexTest, EightNestedKeysGiveTheStableSortOfPandas) {
    const double keys[8][40] = {
        {2, 1, 2, NA, 1, 2, 2, 0, 0, 0, 0, NA, 2, 0, 1, 2, 0, 2, 0, 1, 2, 0, 1, 0, 2, 0, 2, 1, 1, NA, 1, 1, 1, 2, 2, 2, 2, 1, 1, 2},
        {1, 0, 2, 0, 2, 1, 0, 0, 1, 0, 0, 1, 2, 1, 2, 2, 2, 1, 1, 1, 0, 1, 1, 0, 2, 0, 0, 0, 2, 2, 2, 0, 2, 1, 1, 0, 1, 2, 1, 0},
        {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
        {0, 0, 0, 0, 0, NA, NA, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, NA, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0},
        {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
        {0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
    };
    const bool descending[8] = {false, true, false, false, true, false, true, false};
    const std::vector<int> expected = {29, 11, 3, 16, 8, 13, 21, 18, 9, 7, 23, 25, 10, 28, 30, 4, 14, 32, 37, 38,
                                       22, 19, 1, 31, 27, 2, 15, 24, 12, 5, 0, 17, 33, 36, 34, 20, 26, 35, 6, 39};
    const int distinctPrefixes[8] = {4, 12, 16, 23, 25, 28, 29, 33};

    KeyIndex index;
    ASSERT_TRUE(index.Init(40, 0));
    for (int k = 0; k < 8; ++k) {
        ASSERT_TRUE(index.AddNumericKey(keys[k], descending[k], kTieOrderObservation));
        EXPECT_EQ(index.GroupCount(0), distinctPrefixes[k]) << "after key " << k;
    }
    EXPECT_EQ(Order(index), expected);
    // Level L groups by the outer 8 - L keys; the whole index is one group.
    for (int level = 0; level <= 8; ++level)
        EXPECT_EQ(index.GroupCount(level), level == 8 ? 1 : distinctPrefixes[7 - level]) << "level " << level;
    EXPECT_EQ(index.Break(39), 9);

    // A ninth key is refused and changes nothing.
    EXPECT_FALSE(index.AddNumericKey(keys[0], false, kTieOrderObservation));
    EXPECT_EQ(ErrorCode(), kErrorTooManySortKeys);
    EXPECT_EQ(index.KeyCount(), 8);
    EXPECT_EQ(Order(index), expected);
}

TEST_F(KeyIndexTest, MissingValuesFormOneGroupFirstAscendingAndLastDescending) {
    const double keys[] = {3, NA, 1, NA};
    KeyIndex up;
    up.Init(4, 0);
    up.AddNumericKey(keys, false, kTieOrderObservation);
    EXPECT_EQ(Order(up), (std::vector<int>{1, 3, 2, 0}));
    EXPECT_EQ(Breaks(up), (std::vector<int>{0, 1, 1, 2}));
    KeyIndex down;
    down.Init(4, 0);
    down.AddNumericKey(keys, true, kTieOrderObservation);
    EXPECT_EQ(Order(down), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(down.GroupCount(0), 3);
}

TEST_F(KeyIndexTest, EmptyTextsStandWhereMissingNumbersStand) {
    // Cells of width 3; "bca" fills its cell without a terminating zero.
    const char texts[] = {'b', 0, 0, 0, 0, 0, 'a', 0, 0, 'b', 'c', 'a', 'a', 0, 0};
    KeyIndex up;
    up.Init(5, 0);
    up.AddTextKey(texts, 3, false, kTieOrderObservation);
    EXPECT_EQ(Order(up), (std::vector<int>{1, 2, 4, 0, 3}));
    EXPECT_EQ(up.GroupCount(0), 4);
    KeyIndex down;
    down.Init(5, 0);
    down.AddTextKey(texts, 3, true, kTieOrderObservation);
    EXPECT_EQ(Order(down).back(), 1);
    EXPECT_EQ(Order(down).front(), 3);
}

TEST_F(KeyIndexTest, DroppingAndSubsettingKeepTheLevelCountsTrue) {
    KeyIndex index;
    TwoKeyIndex(index);
    EXPECT_EQ(Breaks(index), (std::vector<int>{0, 1, 2, 1, 3}));

    // Observation 2 is the whole inner group (1, 2): dropping it removes a
    // level-0 group and nothing above.
    const unsigned char include[] = {1, 1, 0, 1, 1};
    KeyIndex subset;
    ASSERT_TRUE(subset.SubsetByMask(index, include, 0, 4));
    EXPECT_EQ(Order(subset), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(Breaks(subset), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(subset.GroupCount(0), 3);
    EXPECT_EQ(subset.GroupCount(1), 2);
    EXPECT_EQ(subset.GroupCount(2), 1);
    // Dropping all of the outer group 2 removes a group at both levels.
    const unsigned char firstOnly[] = {1, 1, 1, 0, 0};
    ASSERT_TRUE(subset.SubsetByMask(index, firstOnly, 0, 4));
    EXPECT_EQ(Breaks(subset), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(subset.GroupCount(0), 2);
    EXPECT_EQ(subset.GroupCount(1), 1);

    // Three keys to one: bytes 0, 1, 2, 3, 4 become 0, 0, 0, 1, 2.
    const double c[] = {5, 6, 7, 8, 9};
    index.AddNumericKey(c, false, kTieOrderObservation);
    EXPECT_EQ(Breaks(index), (std::vector<int>{1, 2, 3, 2, 4}));
    index.DropKeys(1);
    EXPECT_EQ(Breaks(index), (std::vector<int>{0, 0, 1, 0, 2}));
    EXPECT_EQ(index.GroupCount(0), 2);
    EXPECT_EQ(index.GroupCount(1), 1);
}

TEST_F(KeyIndexTest, NavigationCountsGroupsOfALevel) {
    KeyIndex index;
    TwoKeyIndex(index);
    struct Case {
        int level, g, end, start;
    } cases[] = {{0, 0, 1, 0}, {0, 1, 2, 2}, {0, 3, 4, 4}, {0, 4, -1, 5}, {1, 1, 4, 3}, {1, 2, -1, 5}, {1, 3, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(index.FindGroupEnd(c.level, c.g), c.end) << c.level << " " << c.g;
        EXPECT_EQ(index.FindGroupStart(c.level, c.g), c.start) << c.level << " " << c.g;
    }
    EXPECT_EQ(index.NextGroupStart(0, 0, 1), 3);
    EXPECT_EQ(index.NextGroupEnd(1, 1, 0), 2);
    EXPECT_EQ(index.NextGroupEnd(2, 1, 0), 4);
    IntVector sizes;
    ASSERT_TRUE(index.GetGroupSizes(sizes, 1));
    ASSERT_EQ(sizes.length, 2);
    EXPECT_EQ(sizes[0], 3);
    EXPECT_EQ(sizes[1], 2);
}

TEST_F(KeyIndexTest, TieCorrectionCountsIntegerPartsOfWeights) {
    const double keys[] = {4, 4, 9};
    const double weights[] = {2.7, 1.2, 5.0};
    KeyIndex index;
    index.Init(3, 0);
    index.AddNumericKey(keys, false, kTieOrderObservation);
    // Group {4, 4}: t = 2 + 1 = 3, 27 - 3 = 24; group {9}: t = 5, 120.
    EXPECT_DOUBLE_EQ(index.TieCorrection(weights), 144.0);
    EXPECT_DOUBLE_EQ(index.TieCorrection(nullptr), 6.0);
    KeyIndex distinct;
    distinct.Init(3, 1);
    EXPECT_DOUBLE_EQ(distinct.TieCorrection(nullptr), 0.0);
}

TEST_F(KeyIndexTest, ShuffledTiesKeepTheMembersOfEachGroup) {
    const int keys[] = {2, 1, 2, 1, 2, 1, 2};
    KeyIndex index;
    index.Init(7, 0);
    ASSERT_TRUE(index.AddIntegerKey(keys, false, kTieOrderShuffled));
    std::vector<int> order = Order(index);
    std::sort(order.begin(), order.begin() + 3);
    std::sort(order.begin() + 3, order.end());
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 0, 2, 4, 6}));
    EXPECT_EQ(Breaks(index), (std::vector<int>{0, 0, 1, 0, 0, 0, 2}));
}

}  // namespace

namespace {

// Sorted by (B, A), then merged on A keeping B's runs: the order of a
// stable sort by (A, B) (pandas sort_values(["A", "B"], kind="stable")),
// here checked on a fixture small enough to read: A = 2, NA, 1, 2, 1, 3,
// B = 0, 0, 1, 1, 2, 2 gives observations 1, 2, 4, 0, 3, 5.
TEST_F(KeyIndexTest, MergingRunsOfTheInnerKeyGivesTheOrderOfBothKeys) {
    const double a[] = {2, NA, 1, 2, 1, 3};
    const double b[] = {0, 0, 1, 1, 2, 2};
    KeyIndex byBThenA;
    byBThenA.Init(6, 0);
    byBThenA.AddNumericKey(b, false, kTieOrderObservation);
    byBThenA.AddNumericKey(a, false, kTieOrderObservation);
    KeyIndex merged;
    ASSERT_TRUE(merged.InitByMergingRuns(byBThenA, 1, a, true));
    EXPECT_EQ(Order(merged), (std::vector<int>{1, 2, 4, 0, 3, 5}));
    EXPECT_EQ(Breaks(merged), (std::vector<int>{2, 1, 2, 1, 2, 3}));
    EXPECT_EQ(merged.GroupCount(0), 6);
    EXPECT_EQ(merged.GroupCount(1), 4);
    ASSERT_TRUE(merged.InitByMergingRuns(byBThenA, 1, a, false));
    EXPECT_EQ(Breaks(merged), (std::vector<int>{1, 0, 1, 0, 1, 2}));
}

// Many runs push the queue past its switch from an ordered list to a heap
// and back: 30 runs of B, each holding A = B mod 7 and B mod 5 + 10.
TEST_F(KeyIndexTest, MergingManyRunsAgreesWithSortingAgain) {
    std::vector<double> a, b;
    for (int run = 0; run < 30; ++run) {
        a.push_back(run % 7);
        b.push_back(run);
        a.push_back(run % 5 + 10);
        b.push_back(run);
    }
    const int n = static_cast<int>(a.size());
    KeyIndex byBThenA, byAThenB, merged;
    byBThenA.Init(n, 0);
    byBThenA.AddNumericKey(b.data(), false, kTieOrderObservation);
    byBThenA.AddNumericKey(a.data(), false, kTieOrderObservation);
    byAThenB.Init(n, 0);
    byAThenB.AddNumericKey(a.data(), false, kTieOrderObservation);
    byAThenB.AddNumericKey(b.data(), false, kTieOrderObservation);
    ASSERT_TRUE(merged.InitByMergingRuns(byBThenA, 1, a.data(), true));
    EXPECT_EQ(Order(merged), Order(byAThenB));
    EXPECT_EQ(Breaks(merged), Breaks(byAThenB));
}

TEST_F(KeyIndexTest, SiegelTukeyOrderAlternatesTheEnds) {
    KeyIndex index, order;
    index.Init(7, 0);
    ASSERT_TRUE(index.SiegelTukeyOrder(order));
    EXPECT_EQ(Order(order), (std::vector<int>{0, 6, 5, 1, 2, 4, 3}));
    EXPECT_EQ(order.GroupCount(0), 7);
}

}  // namespace

namespace {

// Two dimensions of 2 and 3 categories: cell c has categories c mod 2 and
// c / 2. Observation 3 has no cell.
TEST_F(KeyIndexTest, CellDimensionsOrderByCategoryKeepingObservationOrder) {
    const int counts[] = {2, 3};
    const int cells[] = {5, 0, 2, -1, 3, 4, 1, 2};
    const CellCoding coding{counts, 2, cells, 8};
    const int outerFirst[] = {1, 0};
    KeyIndex index;
    ASSERT_TRUE(index.InitFromCellDimensions(coding, outerFirst, 2));
    // Dimension 1: {1, 6} {2, 4, 7} {0, 5}; then dimension 0 within each.
    EXPECT_EQ(Order(index), (std::vector<int>{1, 6, 2, 7, 4, 5, 0}));
    EXPECT_EQ(Breaks(index), (std::vector<int>{1, 2, 0, 1, 2, 1, 3}));
    EXPECT_EQ(index.GroupCount(0), 6);
    EXPECT_EQ(index.GroupCount(1), 3);
}

// Cells (1, -1, 0, 1) of 2: grouped by cell the positions hold observations
// 2, 0, 3 with breaks 1, 0, 2 (two groups); unsorted, the classified ones in
// observation order as one group. With more cells than observations the
// grouping goes through a sort and must come out the same; with no
// classified observation the index is empty.
TEST_F(KeyIndexTest, IndexFromCellCodes) {
    const int cells[] = {1, -1, 0, 1};
    KeyIndex index;
    ASSERT_TRUE(index.InitFromCellCodes(cells, 4, 2, true));
    EXPECT_EQ(Order(index), (std::vector<int>{2, 0, 3}));
    EXPECT_EQ(Breaks(index), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(index.KeyCount(), 1);
    EXPECT_EQ(index.GroupCount(0), 2);
    ASSERT_TRUE(index.InitFromCellCodes(cells, 4, 2, false));
    EXPECT_EQ(Order(index), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Breaks(index), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(index.GroupCount(0), 1);
    const int sparse[] = {7, 2, -1, 7, 0, 2};
    ASSERT_TRUE(index.InitFromCellCodes(sparse, 6, 9, true));
    EXPECT_EQ(Order(index), (std::vector<int>{4, 1, 5, 0, 3}));
    EXPECT_EQ(Breaks(index), (std::vector<int>{1, 0, 1, 0, 2}));
    EXPECT_EQ(index.GroupCount(0), 3);
    const int none[] = {-1, -1};
    ASSERT_TRUE(index.InitFromCellCodes(none, 2, 1, true));
    EXPECT_EQ(index.Count(), 0);
    EXPECT_EQ(index.GroupCount(0), 0);
}

}  // namespace

namespace {

// Values 2, 1, 2, 3: rankit probabilities 0.125, 0.625, 0.875 at 1, 2, 3;
// scipy.stats norm, expon, gumbel_l (at p and 1 - p) and logistic .ppf
// (scipy 1.10).
TEST_F(KeyIndexTest, ScoresAreQuantilesOfTheEmpiricalProbabilities) {
    const double values[] = {2, 1, 2, 3};
    KeyIndex index;
    index.Init(4, 0);
    index.AddNumericKey(values, false, kTieOrderObservation);
    struct Case {
        int type;
        double scores[3];
    } cases[] = {
        {kScoreNormal, {-1.1503493803760079, 0.31863936396437514, 1.1503493803760079}},
        {kScoreProbability, {0.125, 0.625, 0.875}},
        {kScoreExponential, {0.13353139262452263, 0.9808292530117262, 2.0794415416798357}},
        {kScoreExtremeValue, {-2.013418678039948, -0.0193568885804821, 0.7320993680864453}},
        {kScoreExtremeValueUpper, {0.7320993680864453, -0.7550148625084083, -2.013418678039948}},
        {kScoreLogistic, {-1.9459101490553135, 0.5108256237659907, 1.9459101490553132}},
    };
    RealVector result;
    result.Allocate(3);
    for (const Case& c : cases) {
        ASSERT_TRUE(index.AssignScores(result, 0, c.type, nullptr));
        for (int g = 0; g < 3; ++g) EXPECT_NEAR(result[g], c.scores[g], 1e-14) << c.type << " " << g;
    }
    EXPECT_FALSE(index.AssignScores(result, 0, 6, nullptr));
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    EXPECT_TRUE(IsNA(result[0]));
}

// Per observation the highest rank of the tie: 10, 20, 20, 30 by rankit
// (i - 0.5) / n give 0.125, 0.625, 0.625, 0.875; weights 1, 2, 1, 1 under the
// ordinary i / n take ranks 1, 4, 4, 5 of 5 (scipy.stats.rankdata(
// np.repeat(x, w), "max") / 5: 0.2, 0.8, 0.8, 1.0).
TEST_F(KeyIndexTest, PlottingPositionsPerObservation) {
    const double values[] = {10, 20, 20, 30};
    const double weights[] = {1, 2, 1, 1};
    KeyIndex index;
    index.Init(4, 0);
    index.AddNumericKey(values, false, kTieOrderObservation);
    RealVector result;
    result.Allocate(4);
    ASSERT_TRUE(index.AssignPlottingPositions(result, 0, nullptr, NA));
    const double rankit[] = {0.125, 0.625, 0.625, 0.875};
    for (int t = 0; t < 4; ++t) EXPECT_DOUBLE_EQ(result[t], rankit[t]) << t;
    ASSERT_TRUE(index.AssignPlottingPositions(result, 1, weights, NA));
    const double ordinary[] = {0.2, 0.8, 0.8, 1.0};
    for (int t = 0; t < 4; ++t) EXPECT_DOUBLE_EQ(result[t], ordinary[t]) << t;
    // Gumbel's (i - 1) / (n - 1) has no positive divisor for one unit: NA,
    // and no error.
    const double one[] = {5};
    KeyIndex single;
    single.Init(1, 0);
    single.AddNumericKey(one, false, kTieOrderObservation);
    ASSERT_TRUE(single.AssignPlottingPositions(result, 5, nullptr, NA));
    EXPECT_TRUE(IsNA(result[0]));
    EXPECT_EQ(ErrorCode(), 0);

    EXPECT_EQ(DistributionScore(kScoreProbability, 0.3), 0.3);
    EXPECT_EQ(DistributionScore(kScoreNormal, 0.5), 0);
    EXPECT_TRUE(IsNA(DistributionScore(kScoreNormal, 1.5)));
    EXPECT_EQ(ErrorCode(), kErrorProbabilityRange);
    ClearError();
    EXPECT_TRUE(IsNA(DistributionScore(9, 0.5)));
    EXPECT_EQ(ErrorCode(), kErrorInternal);
}

// Siegel-Tukey ranks of 1..6 in order are 1, 4, 5, 6, 3, 2; the tie of the
// values at positions 2 and 3 shares (5 + 6) / 2.
TEST_F(KeyIndexTest, SiegelTukeyRanksAverageOverTies) {
    const double values[] = {10, 20, 30, 30, 50, 60};
    KeyIndex index;
    index.Init(6, 0);
    index.AddNumericKey(values, false, kTieOrderObservation);
    RealVector ranks;
    ranks.Allocate(6);
    ASSERT_TRUE(index.AssignSiegelTukeyRanks(ranks, nullptr));
    const double expected[] = {1, 4, 5.5, 5.5, 3, 2};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(ranks[i], expected[i]) << i;
    const double weights[] = {1, 1, 0.5, 0.2, 1, 1};
    EXPECT_FALSE(index.AssignSiegelTukeyRanks(ranks, weights));
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations);
}


// Frequency weights count as repeated observations: the ranks of 10, 20,
// 20, 30 with weights 1, 2, 1, 1 are those of the expanded sample, R:
// rank(c(10, 20, 20, 20, 30), ties.method = "min" / "max" / "average")
// gives 1 2 2 2 5, 1 4 4 4 5 and 1 3 3 3 5.
TEST_F(KeyIndexTest, WeightedRanksAreThoseOfTheExpandedSample) {
    const double values[] = {10, 20, 20, 30};
    const double weights[] = {1, 2, 1, 1};
    KeyIndex index;
    index.Init(4, 0);
    index.AddNumericKey(values, false, kTieOrderObservation);
    const struct {
        int rule;
        double ranks[4];
    } cases[] = {{kRankTieLowest, {1, 2, 2, 5}}, {kRankTieHighest, {1, 4, 4, 5}}, {kRankTieAverage, {1, 3, 3, 5}}};
    RealVector ranks;
    ranks.Allocate(4);
    for (const auto& c : cases) {
        ASSERT_TRUE(index.AssignRanks(ranks, c.rule, weights)) << c.rule;
        for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(ranks[i], c.ranks[i]) << c.rule << " " << i;
    }
}

// Siegel-Tukey ranks of 1, 2, 3, 4, 5 are 1, 4, 5, 3, 2. With weights, each
// observation's units occupy consecutive ranks along the alternating order
// and a tie group gets the average of all ranks its units occupy: for 10,
// 20, 20, 30 with weights 1, 2, 1, 1 the alternating order is 10, 30, the
// second 20, the first 20, so the 20s' units hold ranks 3, 4 and 5 (average
// 4); with a weight of 100000 in place of the 2 they hold 3 and 4 ..
// 100003, whose average is (3 + 100000 (4 + 100003) / 2) / 100001 = 50003;
// the half-products F (F - 1) / 2 of such a weight do not fit a 32-bit
// integer.
TEST_F(KeyIndexTest, WeightedSiegelTukeyRanksAverageTheRanksOfEveryUnit) {
    const double plain[] = {1, 2, 3, 4, 5};
    KeyIndex index;
    index.Init(5, 0);
    index.AddNumericKey(plain, false, kTieOrderObservation);
    RealVector ranks;
    ranks.Allocate(5);
    ASSERT_TRUE(index.AssignSiegelTukeyRanks(ranks, nullptr));
    const double expected[] = {1, 4, 5, 3, 2};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(ranks[i], expected[i]) << i;

    const double values[] = {10, 20, 20, 30};
    const struct {
        double weights[4];
        double ranks[4];
    } cases[] = {{{1, 2, 1, 1}, {1, 4, 4, 2}}, {{1, 100000, 1, 1}, {1, 50003, 50003, 2}}};
    KeyIndex tied;
    tied.Init(4, 0);
    tied.AddNumericKey(values, false, kTieOrderObservation);
    for (const auto& c : cases) {
        ASSERT_TRUE(tied.AssignSiegelTukeyRanks(ranks, c.weights));
        for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(ranks[i], c.ranks[i]) << c.weights[1] << " " << i;
    }
}
}  // namespace

namespace {

// Group means over a sample written back to the whole page: with
// df.loc[sample].groupby("g")["v"].mean() mapped onto df["g"] (pandas 1.5),
// g = 1, 2, 1, 3, 2, 1, v = 4, 6, 8, 5, NA, 3 and the sample leaving out
// observation 2: means 3.5 (g 1), 6 (g 2), and g 3 has no sampled value.
TEST_F(KeyIndexTest, GroupStatisticsOfASampleFillTheWholePage) {
    const double g[] = {1, 2, 1, 3, 2, 1};
    const double v[] = {4, 6, 8, 5, NA, 3};
    KeyIndex page, sampled;
    page.Init(6, 0);
    page.AddNumericKey(g, false, kTieOrderObservation);
    const unsigned char include[] = {1, 1, 0, 0, 1, 1};
    ASSERT_TRUE(sampled.SubsetByMask(page, include, 0, 5));
    double out[6] = {-1, -1, -1, -1, -1, -1};
    ASSERT_TRUE(page.FillGroupStatistic(out, v, sampled, 0, 0.5, false));
    const double means[] = {3.5, 6, 3.5, -1, 6, 3.5};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(out[i], means[i]) << i;
    ASSERT_TRUE(page.NumberGroups(out, sampled, true));
    const double numbers[] = {1, 2, 1, -1, 2, 1};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(out[i], numbers[i]) << i;
}

}  // namespace
