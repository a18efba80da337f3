// Ranks, group numbers and sorts of series over a sample: missing values
// and observations outside the sample keep what the result held.
#include "data/keys/series_order.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "support/series_test_page.h"
#include "data/keys/key_index.h"

namespace {

void Fill(series& s, const std::vector<double>& values) {
    for (size_t i = 0; i < values.size(); ++i) s.SetValue(static_cast<int>(i), values[i]);
}

std::vector<double> Values(series& s) {
    std::vector<double> out;
    for (int i = 0; i < s.Count(); ++i) out.push_back(s.Value(i));
    return out;
}

void ExpectSame(const std::vector<double>& actual, const std::vector<double>& expected) {
    // A failed ASSERT returns from this helper alone, which is enough to keep the loop from
    // indexing past the shorter vector; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        if (IsNA(expected[i])) EXPECT_TRUE(IsNA(actual[i])) << "at " << i;
        else EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "at " << i;
    }
}

class SeriesOrderTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
};

// Sample: observations 0 to 6 without 5. Over it x is 4, NA, 4, 1, 9, -, 2:
// R's rank(c(4, 4, 1, 9, 2)) = 3.5, 3.5, 1, 5, 2 at observations 0, 2, 3,
// 4, 6 (Rscript, ties "average").
TEST_F(SeriesOrderTest, RanksLeaveOutMissingValuesAndUnsampledObservations) {
    SeriesTestPage page(8);
    series x(kSeriesStored), ranks(kSeriesStored);
    Fill(x, {4, NA, 4, 1, 9, 7, 2, 0});
    // No rank is negative, so a -1 left behind marks an observation that was not written.
    Fill(ranks, std::vector<double>(8, -1));
    sample range(page.Page(), 8, nullptr);
    range.SetFromObsIndices({0, 1, 2, 3, 4, 6});
    EXPECT_EQ(RanksOfSeries(ranks, x, &range, kRankTieAverage, false), 4);
    ExpectSame(Values(ranks), {3.5, -1, 3.5, 1, 5, -1, 2, -1});

    series numbers(kSeriesStored);
    Fill(numbers, std::vector<double>(8, -1));
    // Descending and numbered from one: 9, 4, 2, 1 become 1, 2, 3, 4, and the two 4s share number
    // 2. The return value counts distinct values, not observations.
    EXPECT_EQ(GroupNumbersOfSeries(numbers, x, &range, true, true), 4);
    ExpectSame(Values(numbers), {2, -1, 2, 4, 1, -1, 3, -1});

    // A null sample is refused: the result is 0 and the error stays pending until TearDown.
    EXPECT_EQ(RanksOfSeries(ranks, x, nullptr, kRankTieAverage, false), 0);
    EXPECT_EQ(ErrorCode(), kErrorIllegalSample);
}

TEST_F(SeriesOrderTest, SortingTheEvenObservationsLeavesTheOddInPlace) {
    SeriesTestPage page(8);
    series x(kSeriesStored);
    Fill(x, {9, 1, 7, 2, NA, 3, 5, 4});
    sample even(page.Page(), 8, nullptr);
    even.SetFromObsIndices({0, 2, 4, 6});
    ASSERT_TRUE(SortSeriesValues(x, &even, false));
    // The even slots held 9, 7, NA, 5; ascending order puts NA first, then 5, 7, 9.
    ExpectSame(Values(x), {NA, 1, 5, 2, 7, 3, 9, 4});

    series key(kSeriesStored);
    Fill(key, {0, 0, 3, 0, 1, 0, 2, 0});
    // x starts here as the last sort left it: NA, 5, 7, 9 with the keys 0, 3, 1, 2. Descending
    // keys 3, 2, 1, 0 give 5, 9, 7, NA.
    ASSERT_TRUE(SortSeriesByKey(x, key, &even, true));
    ExpectSame(Values(x), {5, 1, 9, 2, 7, 3, NA, 4});
}

}  // namespace
