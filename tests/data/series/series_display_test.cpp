// Series in transformed units: the values each code shows, edits stored
// back as levels, observation texts and the spreadsheet sort key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/display_format.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/series/alpha_series.h"
#include "data/series/series.h"
#include "data/series/series_display.h"
#include "support/series_test_page.h"

namespace {

// Checks series shown in transformed units, such as differences, rates and logs, in both
// directions: levels go out as transformed values or texts, and an edit typed in those units comes
// back as levels. A test that holds a series first sets up a page, since its frequency, length and
// section length decide which lags exist. Fill then writes levels from observation 0, so the page
// must hold at least as many observations as there are values. Missing results are checked with
// IsNA and not compared with NA.
void Fill(series& s, const std::vector<double>& values) {
    for (size_t i = 0; i < values.size(); ++i) s.SetValue(static_cast<int>(i), values[i]);
}

std::vector<double> Values(series& s) {
    std::vector<double> out;
    for (int i = 0; i < s.Count(); ++i) out.push_back(s.Value(i));
    return out;
}

TEST(SeriesDisplay, TransformedValuesOfAQuarterlySeries) {
    SeriesTestPage page(kFrequencyQuarterly, "1990Q1", 4);
    series x(kSeriesStored);
    Fill(x, {100, 102, 105, 0});
    struct Case {
        int obs;
        int code;
        double expected;  // NA: missing
    };
    // /usr/bin/python3 -c "import math; print((1.02**4-1)*100, math.log(100), math.log(105/102))"
    const Case cases[] = {
        {1, kTransformLevel, 102},
        {1, kTransformDifference, 2},
        {1, kTransformPercentChange, 2.0000000000000018},
        {1, kTransformYearDifference, NA},  // no observation four quarters back
        {1, kTransformAnnualRate, 8.243215999999997},
        {0, kTransformLog, 4.605170185988092},
        {2, kTransformLogDifference, 0.028987536873252187},
        {0, kTransformDifference, NA},  // before the page
        {3, kTransformLog, NA},         // log of 0
        {3, kTransformDifference, -105},
        {3, kTransformValueMap, 0},
    };
    for (const Case& c : cases) {
        double value = GetTransformedValue(x, c.obs, 0, c.code);
        if (IsNA(c.expected)) {
            EXPECT_TRUE(IsNA(value)) << c.obs << " code " << c.code;
        } else {
            EXPECT_NEAR(value, c.expected, 1e-12 * std::fabs(c.expected)) << c.obs << " code " << c.code;
        }
    }
    // A zero one period back leaves the ratios undefined.
    series z(kSeriesStored);
    Fill(z, {0, 5, -1, 2});
    for (int code : {kTransformPercentChange, kTransformAnnualRate, kTransformLogDifference})
        EXPECT_TRUE(IsNA(GetTransformedValue(z, 1, 0, code))) << code;
    // Here the previous value is -1, so the ratio is 2/-1 = -2 and has no logarithm.
    EXPECT_TRUE(IsNA(GetTransformedValue(z, 3, 0, kTransformLogDifference)));
    // Code 127 is the series' own code.
    x.cellFormat.kind = kTransformDifference;
    EXPECT_EQ(GetTransformedValue(x, 2, 0, kTransformOwn), 3);
    // Lags stay inside the cross-section.
    page.SetSectionLength(2);
    EXPECT_TRUE(IsNA(GetTransformedValue(x, 2, 0, kTransformDifference)));
    EXPECT_EQ(GetTransformedValue(x, 1, 0, kTransformDifference), 2);
}

TEST(SeriesDisplay, FillingFromATransformHoldsWhatEachObservationShows) {
    SeriesTestPage page(kFrequencyQuarterly, "1990Q1", 4);
    series x(kSeriesStored);
    Fill(x, {100, 102, 105, 0});
    // /usr/bin/python3 -c "print([(b/a)**4*100-100 for a, b in [(100,102),(102,105)]])"
    struct Case {
        int code;
        std::vector<double> expected;  // NA: missing
    } const cases[] = {
        {kTransformAnnualRate, {NA, 8.243216000000004, 12.293988936914019, -100}},
        {kTransformDifference, {NA, 2, 3, -105}},
        {kTransformLevel, {100, 102, 105, 0}},
    };
    for (const Case& c : cases) {
        series target(kSeriesStored);
        // The sevens show that every observation is overwritten, including the first, which has no
        // lag and must become NA.
        Fill(target, {7, 7, 7, 7});
        FillFromTransform(target, x, c.code);
        ASSERT_EQ(ErrorCode(), 0);
        const std::vector<double> got = Values(target);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            // The 1 added below keeps the tolerance above zero where the expected value is 0, as
            // in the last level.
            if (IsNA(c.expected[i])) EXPECT_TRUE(IsNA(got[i])) << c.code << " " << i;
            else EXPECT_NEAR(got[i], c.expected[i], 1e-12 * (1 + std::fabs(c.expected[i]))) << c.code << " " << i;
        }
    }
    // A pending error stops it before the first observation.
    series untouched(kSeriesStored);
    Fill(untouched, {7, 7, 7, 7});
    SetError(kErrorSyntax);
    FillFromTransform(untouched, x, kTransformDifference);
    ClearError();
    EXPECT_EQ(Values(untouched), (std::vector<double>{7, 7, 7, 7}));
}

// An edit in one-period units moves the edited level and also the observation after it, so that
// the next step stays what it was; an edit of a log, or of a year difference on a quarterly page,
// changes one observation. A percent change of 20 in 100, 110, 121 gives 120, then 120*1.1 = 132.
TEST(SeriesDisplay, EditsInTransformedUnitsStoreLevels) {
    struct Case {
        const char* what;
        int frequency;
        std::vector<double> before;
        int obs;
        int code;
        double entry;
        std::vector<double> after;
    };
    // Some entries yield no level: a missing entry or a log above 350 stores NA in that
    // observation alone, while an edit with no earlier level to build on, at the start of the page
    // or after NA, changes nothing.
    const Case cases[] = {
        // The following observation keeps its difference of 3.
        {"difference", kFrequencyQuarterly, {100, 102, 105}, 1, kTransformDifference, 5, {100, 105, 108}},
        // On an annual page the year difference lags one period.
        {"annual year difference", kFrequencyAnnual, {100, 102, 105}, 1, kTransformYearDifference, 5,
         {100, 105, 108}},
        // A year's lag: the level four quarters back plus 10, the rest unchanged.
        {"year difference", kFrequencyQuarterly, {100, 101, 102, 103, 104, 105, 106, 107}, 5,
         kTransformYearDifference, 10, {100, 101, 102, 103, 104, 111, 106, 107}},
        // The following observation keeps its ratio of 1.1.
        {"percent change", kFrequencyQuarterly, {100, 110, 121}, 1, kTransformPercentChange, 20, {100, 120, 132}},
        {"log above 350", kFrequencyQuarterly, {100, 102, 105}, 1, kTransformLog, 351, {100, NA, 105}},
        {"log", kFrequencyQuarterly, {100, 102, 105}, 0, kTransformLog, 0, {1, 102, 105}},
        // log(1.1) after 100 is 110; the next level difference (10) is kept.
        {"log difference", kFrequencyQuarterly, {100, 120, 130}, 1, kTransformLogDifference, std::log(1.1),
         {100, 110, 120}},
        {"log difference after NA", kFrequencyQuarterly, {NA, 120, 130}, 1, kTransformLogDifference, 0.1,
         {NA, 120, 130}},
        {"missing entry", kFrequencyQuarterly, {100, 102, 105}, 1, kTransformDifference, NA, {100, NA, 105}},
        {"no lag at the start", kFrequencyQuarterly, {100, 102, 105}, 0, kTransformDifference, 1, {100, 102, 105}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The start date is written in the form of the page's frequency, and the page is exactly
        // as long as the case's values, because Values returns the whole page.
        SeriesTestPage page(c.frequency, c.frequency == kFrequencyAnnual ? "1990" : "1990Q1",
                            static_cast<int>(c.before.size()));
        series x(kSeriesStored);
        Fill(x, c.before);
        SetTransformedValue(x, c.entry, c.obs, 0, c.code);
        std::vector<double> after = Values(x);
        ASSERT_EQ(after.size(), c.after.size());
        for (size_t i = 0; i < after.size(); ++i) {
            if (IsNA(c.after[i])) EXPECT_TRUE(IsNA(after[i])) << i;
            else EXPECT_NEAR(after[i], c.after[i], 1e-9) << i;
        }
        EXPECT_EQ(ErrorCode(), 0);
    }
}

TEST(SeriesDisplay, ObservationTextsShowAndReadTransforms) {
    SeriesTestPage page(kFrequencyQuarterly, "1990Q1", 3);
    series x(kSeriesStored);
    Fill(x, {100, 102, 105});
    DisplayFormat fixed;
    fixed.Parse("F.2");
    int mapped = -1;
    EXPECT_EQ(std::string(GetObservationText(x, &mapped, 1, 0, kTransformDifference, fixed).c_str()), " 2.00");  // a blank for the sign
    EXPECT_EQ(mapped, 0);
    // An offset of 1 from observation 2 falls past the end of the three-observation page, so the
    // text is empty.
    EXPECT_EQ(std::string(GetObservationText(x, &mapped, 2, 1, kTransformLevel, fixed).c_str()), "");
    CellFormat format(-9);
    // The text is read as a difference: 100 + 5 = 105, and the following observation moves to 108
    // to keep its step of 3.
    SetObservationText(x, "5", 1, 0, kTransformDifference, format);
    EXPECT_EQ(x.Value(1), 105);
    EXPECT_EQ(x.Value(2), 108);

    seriesAlpha a(3);
    // An alpha series keeps the text as typed, with no number read from it.
    SetObservationText(a, "typed text", 0, 0, kTransformOwn, format);
    EXPECT_EQ(std::string(GetObservationText(a, &mapped, 0, 0, kTransformOwn, fixed).c_str()), "typed text");
}

TEST(SeriesDisplay, SortKeys) {
    SeriesTestPage page(2);
    series x(kSeriesStored);
    struct Case {
        const char* key;
        int order;  // -1: error 1595, order unchanged
    };
    // A leading minus adds 1 to the order; obs or 0 counts as 0, while 1 or an empty key counts as
    // 2. So a minus alone is 2 + 1 = 3 and -0 is 1. Surrounding blanks, quotes and letter case
    // make no difference.
    const Case cases[] = {{"-obs", 1}, {"obs", 0}, {"1", 2}, {"-", 3}, {"", 2}, {" \"OBS\" ", 0},
                          {"+1", 2},   {"-0", 1},  {"2", -1}, {"abc", -1}};
    for (const Case& c : cases) {
        // Puts back a known order, so that a refused key can be seen to leave 0 and not the order
        // of the case before.
        x.SetSortOrder(0);
        SetSortOrderFromKey(x, c.key);
        if (c.order < 0) {
            EXPECT_EQ(ErrorCode(), kErrorInvalidSortKey) << c.key;
            EXPECT_EQ(x.SortOrder(), 0) << c.key;
            ClearError();
        } else {
            EXPECT_EQ(ErrorCode(), 0) << c.key;
            EXPECT_EQ(x.SortOrder(), c.order) << c.key;
        }
    }
}

TEST(SeriesDisplay, NamesAndSuffixes) {
    EXPECT_STREQ(GetDisplayTransformName(kTransformAnnualRate), "% Change (Annual Rate)");
    // Codes without a name give an empty string and not a null pointer, which EXPECT_STREQ would
    // tell apart.
    EXPECT_STREQ(GetDisplayTransformName(kTransformValueMap), "");
    EXPECT_STREQ(GetDisplayTransformName(kTransformOwn), "");
    EXPECT_STREQ(GetDisplayTransformSuffix(16), " (% ch. a.r.)");
    EXPECT_STREQ(GetDisplayTransformSuffix(128), " (year dif)");
    EXPECT_STREQ(GetDisplayTransformSuffix(2), "");
}

}  // namespace
