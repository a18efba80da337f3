// Matching between real pages: identifiers and dates read from the pages
// and their series, and the road a copy takes between dated pages, panels
// and integer-dated pages. Expected values are pandas computations on the
// same data, each written beside its numbers.
#include "workfile/matching/page_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/numbers/na.h"
#include "data/dates/date_calendar.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "../../workfile/page_fixture.h"

namespace {

constexpr int kMean = 0, kSum = 4, kObs = 11, kFirst = 13, kNone = 16;

class PageMatchTest : public WorkfileTest {
protected:
    // A page in a workbook of its own; it stays current until the next.
    workfile* Page(int frequency, const char* start, const char* end, int crossSections = 1) {
        NewWorkfile(frequency, start, end, crossSections);
        return Active();
    }
    // A numeric series of the current page holding the values.
    series* Numbers(const std::vector<double>& values) {
        owned_.emplace_back(new series(0));
        series* made = static_cast<series*>(owned_.back().get());
        EXPECT_EQ(made->Count(), static_cast<int>(values.size()));
        for (size_t i = 0; i < values.size(); ++i) made->SetValue(static_cast<int>(i), values[i]);
        return made;
    }
    seriesAlpha* Texts(const std::vector<const char*>& texts, int width) {
        owned_.emplace_back(new seriesAlpha(width));
        seriesAlpha* made = static_cast<seriesAlpha*>(owned_.back().get());
        for (size_t i = 0; i < texts.size(); ++i) made->SetString(static_cast<int>(i), texts[i], 0);
        return made;
    }
    static std::vector<double> Values(series& s) {
        std::vector<double> out;
        for (int i = 0; i < s.Count(); ++i) out.push_back(s.Value(i));
        return out;
    }
    static void ExpectValues(series& s, const std::vector<double>& expected) {
        std::vector<double> actual = Values(s);
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            if (IsMissing(expected[i])) EXPECT_TRUE(IsMissing(actual[i])) << "at " << i;
            else EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "at " << i;
        }
    }

    std::vector<std::unique_ptr<nobject>> owned_;
    void TearDown() override {
        owned_.clear();
        WorkfileTest::TearDown();
    }
};

// pandas: src = pd.DataFrame({"id": [2, 1, 2, 3, 3, 4], "v": [10, 20, 30, 40, np.nan, 60]})
//         g = src.groupby("id")["v"]; dst ids [1, 2, 3, 5] reindexed from
//         g.mean() -> 20, 20, 40, NaN; g.sum(min_count=1) -> 20, 40, 40, NaN;
//         g.count() -> 1, 2, 1, 0 (an id without source rows counts 0).
TEST_F(PageMatchTest, IdentifiersPairObservationsAndContractTheirValues) {
    struct Case {
        int method;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {kMean, {20, 20, 40, NA}},
        {kSum, {20, 40, 40, NA}},
        {kObs, {1, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        workfile* source = Page(kFrequencyUndated, "1", "6");
        series* sourceIds = Numbers({2, 1, 2, 3, 3, 4});
        series* values = Numbers({10, 20, 30, 40, NA, 60});
        workfile* destination = Page(kFrequencyUndated, "1", "4");
        series* destinationIds = Numbers({1, 2, 3, 5});
        series* result = Numbers({-1, -1, -1, -1});
        PageMatchOptions options;
        options.method = c.method;
        int matched = 0;
        ASSERT_TRUE(MatchPagesByKeys(*result, {destination, {destinationIds}, false}, *values,
                                     {source, {sourceIds}, false}, 1, options, &matched))
            << ErrorCode();
        EXPECT_EQ(matched & 1, 1);
        ExpectValues(*result, c.expected);
    }
}

TEST_F(PageMatchTest, KeepLeavesUnmatchedValuesAndNoneRefusesSeveralValues) {
    workfile* source = Page(kFrequencyUndated, "1", "3");
    series* sourceIds = Numbers({1, 1, 2});
    series* values = Numbers({5, 6, 7});
    workfile* destination = Page(kFrequencyUndated, "1", "3");
    series* destinationIds = Numbers({2, 9, 1});
    series* result = Numbers({-1, -1, -1});
    PageMatchOptions options;
    options.method = kNone;
    options.keep = true;
    int matched = 0;
    // Id 1 has two source values: NONE raises 1068 but the rest is written.
    EXPECT_TRUE(MatchPagesByKeys(*result, {destination, {destinationIds}, false}, *values,
                                 {source, {sourceIds}, false}, 1, options, &matched));
    EXPECT_EQ(ErrorCode(), kErrorNotContractible);
    ClearError();
    EXPECT_DOUBLE_EQ(Values(*result)[0], 7);
    EXPECT_DOUBLE_EQ(Values(*result)[1], -1);  // kept: id 9 has no source
}

// A text source into a narrower text destination: widened first, the first
// text of each id taken.
TEST_F(PageMatchTest, TextsMatchAndWidenTheDestination) {
    workfile* source = Page(kFrequencyUndated, "1", "3");
    series* sourceIds = Numbers({1, 2, 1});
    seriesAlpha* names = Texts({"Luxembourg", "Malta", "Belgium"}, 12);
    workfile* destination = Page(kFrequencyUndated, "1", "2");
    series* destinationIds = Numbers({2, 1});
    seriesAlpha* result = Texts({"", ""}, 3);
    PageMatchOptions options;
    options.method = kFirst;
    int matched = 0;
    ASSERT_TRUE(MatchPagesByKeys(*result, {destination, {destinationIds}, false}, *names,
                                 {source, {sourceIds}, false}, 1, options, &matched));
    EXPECT_STREQ(result->GetString(0).c_str(), "Malta");
    EXPECT_STREQ(result->GetString(1).c_str(), "Luxembourg");
}

// An alpha series of width 0 (every text empty, as a stored record may
// hold it) has no text block: as a source it gives empty texts and as a
// destination it widens for the source's texts. It was taken for a
// column of numbers without values and read through a null pointer.
TEST_F(PageMatchTest, TextsOfWidthZeroAreEmptyTextsAndNotNumbers) {
    workfile* source = Page(kFrequencyUndated, "1", "3");
    series* sourceIds = Numbers({1, 2, 1});
    seriesAlpha* blank = Texts({}, 0);
    seriesAlpha* names = Texts({"Luxembourg", "Malta", "Belgium"}, 12);
    workfile* destination = Page(kFrequencyUndated, "1", "2");
    series* destinationIds = Numbers({2, 1});
    seriesAlpha* filled = Texts({"x", "y"}, 3);
    seriesAlpha* empty = Texts({}, 0);
    PageMatchOptions options;
    options.method = kFirst;
    int matched = 0;
    ASSERT_TRUE(MatchPagesByKeys(*filled, {destination, {destinationIds}, false}, *blank,
                                 {source, {sourceIds}, false}, 1, options, &matched))
        << ErrorCode();
    EXPECT_STREQ(filled->GetString(0).c_str(), "");
    EXPECT_STREQ(filled->GetString(1).c_str(), "");
    ASSERT_TRUE(MatchPagesByKeys(*empty, {destination, {destinationIds}, false}, *names,
                                 {source, {sourceIds}, false}, 1, options, &matched))
        << ErrorCode();
    EXPECT_STREQ(empty->GetString(0).c_str(), "Malta");
    EXPECT_STREQ(empty->GetString(1).c_str(), "Luxembourg");
}

TEST_F(PageMatchTest, DatesBetweenCalendarAndIntegerPagesAreRefusedBeforeWriting) {
    workfile* source = Page(kFrequencyUndated, "1", "3");
    series* values = Numbers({1, 2, 3});
    workfile* destination = Page(kFrequencyAnnual, "2001", "2003");
    series* result = Numbers({9, 9, 9});
    int matched = 0;
    EXPECT_FALSE(MatchPagesByKeys(*result, {destination, {}, true}, *values, {source, {}, true}, 0,
                                  PageMatchOptions(), &matched));
    EXPECT_EQ(ErrorCode(), kErrorDateIdentifierMixed);
    ClearError();
    ExpectValues(*result, {9, 9, 9});
}

// pandas: s = pd.Series(range(1, 13), pd.period_range("1990-01", periods=12, freq="M"))
//         s.groupby(s.index.asfreq("Q")).mean() -> 2, 5, 8, 11; .sum() -> 6, 15, 24, 33
TEST_F(PageMatchTest, CopyConvertsMonthsToQuarters) {
    workfile* monthly = Page(kFrequencyMonthly, "1990m1", "1990m12");
    series* values = Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    workfile* quarterly = Page(kFrequencyQuarterly, "1990q1", "1990q4");
    for (const auto& [method, expected] :
         std::vector<std::pair<int, std::vector<double>>>{{kMean, {2, 5, 8, 11}}, {kSum, {6, 15, 24, 33}}}) {
        series* result = Numbers({NA, NA, NA, NA});
        PageMatchOptions options;
        options.method = method;
        int matched = 0;
        ASSERT_TRUE(CopyBetweenPages(*result, *quarterly, *values, *monthly, options, &matched)) << ErrorCode();
        ExpectValues(*result, expected);
    }
}

// An annual panel of two cross-sections, 1990-1992, observations in
// cross-section order. pandas: df.groupby("year")["v"].mean() over
// v = [1, 2, 3, 11, 12, 13] with years 1990-1992 twice -> 6, 7, 8.
TEST_F(PageMatchTest, CopyFromAPanelAveragesItsCrossSectionsByDate) {
    workfile* panel = Page(kFrequencyAnnual, "1990", "1992", 2);
    ASSERT_TRUE(panel->IsPanel());
    series* values = Numbers({1, 2, 3, 11, 12, 13});
    workfile* annual = Page(kFrequencyAnnual, "1990", "1992");
    series* result = Numbers({NA, NA, NA});
    PageMatchOptions options;
    options.method = kMean;
    int matched = 0;
    ASSERT_TRUE(CopyBetweenPages(*result, *annual, *values, *panel, options, &matched)) << ErrorCode();
    ExpectValues(*result, {6, 7, 8});
}

// Quarterly values into an annual panel: every cross-section gets its
// year's mean. pandas: quarters 1..8 of 1990-1991 -> annual means 2.5, 6.5.
TEST_F(PageMatchTest, CopyIntoAPanelGivesEveryCrossSectionItsDate) {
    workfile* quarterly = Page(kFrequencyQuarterly, "1990q1", "1991q4");
    series* values = Numbers({1, 2, 3, 4, 5, 6, 7, 8});
    workfile* panel = Page(kFrequencyAnnual, "1990", "1991", 3);
    series* result = Numbers({NA, NA, NA, NA, NA, NA});
    PageMatchOptions options;
    options.method = kMean;
    int matched = 0;
    ASSERT_TRUE(CopyBetweenPages(*result, *panel, *values, *quarterly, options, &matched)) << ErrorCode();
    ExpectValues(*result, {2.5, 6.5, 2.5, 6.5, 2.5, 6.5});
}

TEST_F(PageMatchTest, CopyBetweenCalendarAndIntegerPagesIsPositional) {
    workfile* undated = Page(kFrequencyUndated, "1", "3");
    series* values = Numbers({4, 5, 6});
    workfile* annual = Page(kFrequencyAnnual, "2001", "2004");
    series* result = Numbers({NA, NA, NA, NA});
    int matched = 0;
    ASSERT_TRUE(CopyBetweenPages(*result, *annual, *values, *undated, PageMatchOptions(), &matched));
    ExpectValues(*result, {4, 5, 6, NA});
}

}  // namespace
