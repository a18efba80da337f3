// Break bytes under nested keys, placement by codes, group numbers, bin
// widths, cell statistics and contraction of numbers and texts.
#include "core/numbers/group_breaks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/numbers/contraction.h"
#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/text/current_error.h"
#include "support/scoped_hook.h"

namespace {

// Follows grouped data from sorted keys to summaries. Break bytes mark where groups end in an
// index, and the reordering and numbering routines walk those bytes; codes offer a second route,
// through counting and placement or statistics per cell. The contraction tests then reduce one
// group of numbers or texts to a single value, with missing entries either skipped or passed on.
// Random draws are replaced by a hook and errors are read from shared state, which the tests clear
// between checks.
TEST(KeyBreaksTest, EachKeyRaisesExistingBreaksAndMarksNewOnes) {
    std::vector<int> index(4);
    std::vector<unsigned char> breaks(4, 9);
    // Without a mask the index is filled in natural order. The last byte is set to 1 because the
    // data end closes a group; the old 9s must vanish.
    KeyIndexView::InitBreaks(index.data(), breaks.data(), 4, nullptr, 0, 0);
    EXPECT_EQ(breaks, (std::vector<unsigned char>{0, 0, 0, 1}));
    const double first[] = {1, 1, 2, 2};
    // The count is 3 because four elements have three boundaries. A byte stands at the element
    // before the change, so 1, 1, 2, 2 marks position 1.
    EXPECT_EQ(MarkDoubleKeyBreaks(index.data(), breaks.data(), 3, first), 1);
    EXPECT_EQ(breaks, (std::vector<unsigned char>{0, 1, 0, 1}));
    // Breaks already present rise by one even where the new key is equal, so earlier keys end up
    // with higher levels. The texts a, b, a, a turn {0, 1, 0, 1} into {1, 2, 0, 1}; the final byte
    // lies outside the count.
    EXPECT_EQ(MarkTextKeyBreaks(index.data(), breaks.data(), 3, "a\0b\0a\0a\0", 2), 1);
    EXPECT_EQ(breaks, (std::vector<unsigned char>{1, 2, 0, 1}));
    const int codes[] = {0, 0, 0, 1};
    EXPECT_EQ(MarkCodeKeyBreaks(index.data(), breaks.data(), 3, codes), 1);
    EXPECT_EQ(breaks, (std::vector<unsigned char>{2, 3, 1, 1}));
    // NaN keys compare equal to each other.
    std::vector<unsigned char> fresh = {0, 0, 1};
    const double nan[] = {NA, std::nan("1"), 1.0};
    const int order[] = {0, 1, 2};
    EXPECT_EQ(MarkDoubleKeyBreaks(order, fresh.data(), 2, nan), 1);
    EXPECT_EQ(fresh, (std::vector<unsigned char>{0, 1, 1}));

    const unsigned char mask[] = {0, 1, 1, 0, 1};
    std::vector<int> masked(3);
    std::vector<unsigned char> maskedBreaks(3);
    // With a mask, only positions with a nonzero byte enter the index, and the count of 3 matches
    // the number of such bytes.
    KeyIndexView::InitBreaks(masked.data(), maskedBreaks.data(), 3, mask, 5, 0);
    EXPECT_EQ(masked, (std::vector<int>{1, 2, 4}));
}

TEST(KeyBreaksTest, ReorderWithinGroupsAndIdentity) {
    std::vector<int> index = {0, 1, 2, 3, 4, 5};
    const unsigned char breaks[] = {0, 0, 1, 0, 1, 0};  // last run has no break
    // Any nonzero byte ends a group, so the groups are positions 0 to 2, 3 to 4 and 5; the last is
    // closed by the count alone.
    KeyIndexView::ReverseGroups(index.data(), breaks, 6);
    EXPECT_EQ(index, (std::vector<int>{2, 1, 0, 4, 3, 5}));
    RandomIntegerAccess alwaysZero;
    alwaysZero.RandomInteger = [](int) { return 0; };
    {
        ScopedHook<RegisterRandomIntegerAccess, GetRandomIntegerAccess> scopedDraws(alwaysZero);
        // In the first group {2, 1, 0}, swapping position 2 with 0 gives {0, 1, 2}, and swapping
        // position 1 with 0 then gives {1, 0, 2}.
        KeyIndexView::ShuffleGroups(index.data(), breaks, 6);
    }
    // Element i swapped with the draw 0, from the top of each group down.
    EXPECT_EQ(index, (std::vector<int>{1, 0, 2, 3, 4, 5}));
    index = {0, 1, 2, 3, 4, 5};
    KeyIndexView key;
    key.index = index.data();
    key.count = 6;
    EXPECT_TRUE(key.IsIdentityOrder());
    // The view points into the vector, so this change is seen without setting the key again.
    index[3] = 7;
    EXPECT_FALSE(key.IsIdentityOrder());
}

TEST(PlaceByCodeTest, StableCountingSort) {
    const int codes[] = {1, 0, 1, 0};
    int counts[2];
    EXPECT_EQ(CountByCode(2, counts, 4, codes, nullptr), 2);
    int out[4];
    // The output lists source positions, code 0 first and in their original order within a code.
    // The counts must still be intact afterwards.
    PlaceByCode(4, out, nullptr, codes, nullptr, 2, counts);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 2);
    int single = 0;
    // With a single cell every element belongs to it, so the count is stored without reading the
    // codes; the 7 exceeds the four codes available.
    EXPECT_EQ(CountByCode(1, &single, 7, codes, nullptr), 1);
    EXPECT_EQ(single, 7);
    EXPECT_EQ(CountByCode(0, counts, 4, codes, nullptr), 0);
}

TEST(NumberGroupsTest, ByBreaksAndBySizes) {
    const unsigned char breaks[] = {0, 1, 2, 0, 1};
    const int index[] = {4, 3, 2, 1, 0};
    int out[5] = {};
    // Position k writes to element index[k], so the first group lands in elements 4 and 3 as 10,
    // and the last in 1 and 0 as 30.
    NumberGroupsByBreaks(5, out, nullptr, breaks, index, 1, 10, 0, 0);
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{30, 30, 20, 10, 10}));
    // Here the numbers are added to the old contents: positions 0 to 2 get 0, and positions 3 and
    // 4 get 1.
    NumberGroupsByBreaks(5, out, nullptr, breaks, nullptr, 0, 1, 1, 1);  // only level-2 ends advance
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{30, 30, 20, 11, 11}));
    const int sizes[] = {2, 3};
    // Old values are multiplied by 3 before the group number is added: 20 becomes 61 and 11
    // becomes 34.
    NumberGroupsBySizes(2, out, nullptr, sizes, nullptr, 0, 1, 3);
    EXPECT_EQ(std::vector<int>(out, out + 5), (std::vector<int>{90, 90, 61, 34, 34}));
}

TEST(NiceBinWidthTest, RoundWidths) {
    struct Case {
        int maxBins;
        double low, high;
        // The bin width is multiplier times ten to the exponent. For 0 to 40 that is 0.5 * 10 = 5,
        // and 40 itself opens a ninth bin; a width of 2.5 would need 17, above the limit of 10.
        // Equal ends give multiplier 0 and one bin.
        double multiplier;
        int exponent;
        double first;
        int count;
    } cases[] = {
        {10, 0, 97, 1, 1, 0, 10},
        {10, 0, 9.7, 1, 0, 0, 10},
        {10, 0, 40, 0.5, 1, 0, 9},
        {10, 0, 22, 0.25, 1, 0, 9},
        {10, 0, 17, 2, 0, 0, 9},
        {10, 3, 3, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        int count, exponent;
        double multiplier, first;
        EXPECT_EQ(NiceBinWidth(&count, &multiplier, &exponent, &first, c.maxBins, c.low, c.high), c.count) << c.high;
        EXPECT_EQ(multiplier, c.multiplier) << c.high;
        EXPECT_EQ(exponent, c.exponent) << c.high;
        EXPECT_EQ(first, c.first) << c.high;
    }
}

TEST(CellStatisticsTest, ValidValuesPerCell) {
    // The code -1 belongs to no cell, so the 9 must not show up in any result.
    const int cells[] = {0, 0, 1, -1, 2};
    const double values[] = {NA, 5, NA, 9, 3};
    Classifier classifier{cells, 5, 3};
    double result[3];
    MinByCell(result, values, classifier);
    EXPECT_EQ(result[0], 5.0);
    EXPECT_TRUE(IsMissing(result[1]));
    MaxByCell(result, values, classifier);
    EXPECT_EQ(result[2], 3.0);
    SumByCell(result, values, classifier);
    // Missing values are skipped, but a cell with nothing valid gives NA and not a sum of 0; only
    // the counts report 0 there.
    EXPECT_EQ(result[0], 5.0);
    EXPECT_TRUE(IsMissing(result[1]));
    CountValidByCell(result, values, classifier);
    EXPECT_EQ(std::vector<double>(result, result + 3), (std::vector<double>{1, 0, 1}));
    CountMissingByCell(result, values, classifier);
    EXPECT_EQ(std::vector<double>(result, result + 3), (std::vector<double>{1, 1, 0}));
}

TEST(ContractNumbersTest, StatisticsWithAndWithoutPropagation) {
    const double group[] = {1, NA, 3};
    int scratch[8];
    struct Case {
        int code;
        // Propagation returns NA when a missing value affects the statistic. The last value is 3
        // either way, because the NA is not in last place.
        bool propagate;
        double expected;  // NaN: expected NA
    } cases[] = {
        {kContractMean, false, 2},      {kContractMean, true, NAN},     {kContractValidCount, false, 2},
        {kContractMissingCount, false, 1}, {kContractFirst, false, 1},  {kContractLast, false, 3},
        {kContractLast, true, 3},        {kContractUnique, false, NAN}, {kContractMax, false, 3},
        {kContractMin, true, NAN},       {kContractSum, false, 4},      {kContractSumSquares, false, 10},
        {kContractMedian, false, 2},     {kContractVariance, false, 1}, {kContractStdDev, false, std::sqrt(2.0)},
    };
    // Variance divides by n and standard deviation by n - 1: for 1 and 3 the squared deviations
    // sum to 2, giving 1 and the root of 2. One is therefore not the root of the other.
    for (const Case& c : cases) {
        const double result = ContractNumbers(group, 3, c.code, c.propagate, 0.5, scratch);
        if (std::isnan(c.expected)) EXPECT_TRUE(IsMissing(result)) << c.code;
        else EXPECT_DOUBLE_EQ(result, c.expected) << c.code;
    }
    const double three[] = {1, 2, 3};
    EXPECT_NEAR(ContractNumbers(three, 3, kContractSkewness, false, 0, scratch), 0.0, 1e-15);
    // Nothing is subtracted for the normal distribution: deviations -1, 0, 1 give (2/3) / (4/9) =
    // 1.5.
    EXPECT_DOUBLE_EQ(ContractNumbers(three, 3, kContractKurtosis, false, 0, scratch), 1.5);
    const double one[] = {4};
    // A single value leaves n - 1 at zero, so the standard deviation is NA while the variance is
    // 0.
    EXPECT_TRUE(IsMissing(ContractNumbers(one, 1, kContractStdDev, false, 0, scratch)));
    EXPECT_EQ(ContractNumbers(one, 1, kContractVariance, false, 0, scratch), 0.0);
    // Rankit quantile of 1..4 at 0.3: rank 1.7, between 1 and 2.
    const double four[] = {4, 2, 3, 1};
    // The rank is 4 * 0.3 + 0.5 = 1.7, counted in sorted order although the input is unsorted.
    EXPECT_DOUBLE_EQ(ContractNumbers(four, 4, kContractQuantile, false, 0.3, scratch), 1.7);
    EXPECT_DOUBLE_EQ(ContractNumbers(four, 4, kContractMedian, false, 0, scratch), 2.5);
    const int index[] = {3, 0};
    EXPECT_EQ(ContractIndexedNumbers(four, index, 2, kContractFirst, false, 0, scratch), 1.0);

    ClearError();
    EXPECT_TRUE(IsMissing(ContractNumbers(group, 3, kContractNone, false, 0, scratch)));
    EXPECT_EQ(ErrorCode(), kErrorNotContractible);
    ClearError();
    EXPECT_TRUE(IsMissing(ContractNumbers(group, 3, 17, false, 0, scratch)));
    EXPECT_EQ(ErrorCode(), kErrorBadStatistic);
    ClearError();
    EXPECT_EQ(ContractionStatCode(5), kContractMax);
    EXPECT_EQ(ContractionStatCode(0x17), kContractNone);
    // An unknown option comes back unchanged, so only the error code reveals it.
    EXPECT_EQ(ContractionStatCode(9), 9);
    EXPECT_EQ(ErrorCode(), kErrorBadOption);
    ClearError();
}

TEST(ContractTextsTest, ExtremesCountsAndErrors) {
    const char texts[] = "b\0\0\0a\0";  // 'b', empty, 'a' in slots of 2
    // An empty slot counts as missing: it is skipped here, but with propagation it makes the
    // result empty.
    EXPECT_STREQ(ContractTexts(texts, 2, 3, kContractMax, false, nullptr), "b");
    EXPECT_STREQ(ContractTexts(texts, 2, 3, kContractMax, true, nullptr), "");
    EXPECT_STREQ(ContractTexts(texts, 2, 3, kContractMin, false, nullptr), "a");
    int count = -1;
    // Counts leave through the last pointer, which may be null for statistics that yield a text.
    ContractTexts(texts, 2, 3, kContractMissingCount, false, &count);
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(ContractTexts(texts, 2, 3, kContractLast, false, nullptr), "a");
    const int index[] = {2, 0};
    EXPECT_STREQ(ContractIndexedTexts(texts, 2, index, 2, kContractFirst, false, nullptr), "a");
    const char same[] = "Ab\0Ab\0";
    EXPECT_STREQ(ContractTexts(same, 3, 2, kContractUnique, false, nullptr), "Ab");

    ClearError();
    // One text is returned as it is even for a statistic that texts do not support; with three the
    // same request is an error.
    EXPECT_STREQ(ContractTexts(texts, 2, 1, kContractMean, false, nullptr), "b");  // one text: no error
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_STREQ(ContractTexts(texts, 2, 3, kContractMean, false, nullptr), "");
    EXPECT_EQ(ErrorCode(), kErrorNotForText);
    ClearError();
    EXPECT_STREQ(ContractTexts(texts, 2, 3, kContractNone, false, nullptr), "");
    EXPECT_EQ(ErrorCode(), kErrorNotContractible);
    ClearError();
}

}  // namespace
