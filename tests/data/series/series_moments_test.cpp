// The moment family of series: the sample and the offset select the
// values, an offset never reaches across the page's end or a
// cross-section, and the median of an empty sample clears the record.
#include <gtest/gtest.h>

#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "matrix/functions/sample_moments.h"
#include "support/series_test_page.h"

namespace {

TEST(SeriesMoments, OffsetsStayInsideThePageAndTheCrossSection) {
    struct Case {
        int sectionLength;
        int offset;
        int count;
        double sum, minimum, maximum, median;
    } cases[] = {
        // Values 0 .. 9 over the whole page.
        {0, 0, 10, 45, 0, 9, 4.5},
        // At offset -1 observation 0 contributes nothing: 0 .. 8.
        {0, -1, 9, 36, 0, 8, 4},
        // Two cross-sections of five: the first of each contributes nothing
        // at -1 (0 1 2 3 and 5 6 7 8), the last of each at +2 is gone too.
        {5, -1, 8, 32, 0, 8, 4},
        {5, 2, 6, 33, 2, 9, 5.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sections " << c.sectionLength << " offset " << c.offset);
        SeriesTestPage page(10);
        page.SetSectionLength(c.sectionLength);
        series x(kSeriesStored);
        for (int t = 0; t < 10; ++t) x.SetValue(t, t);
        SampleMoments moments;
        x.AccumulateHigherMoments(moments, nullptr, c.offset, 0, true);
        x.AccumulateMedian(moments, nullptr, c.offset, 0, true);
        EXPECT_EQ(moments.count, c.count);
        EXPECT_DOUBLE_EQ(moments.sum, c.sum);
        EXPECT_EQ(moments.minimum, c.minimum);
        EXPECT_EQ(moments.maximum, c.maximum);
        EXPECT_EQ(moments.median, c.median);
        double low = 0, high = 0;
        x.GetRange(&low, &high, nullptr, c.offset, 0, false);
        EXPECT_EQ(low, c.minimum);
        EXPECT_EQ(high, c.maximum);
    }
}

TEST(SeriesMoments, TheMedianCountsWhatTheSumsLeftAtZero) {
    SeriesTestPage page(6);
    page.SetSample(1, 4);
    series x(kSeriesStored);
    const double values[6] = {100, 2, NA, 8, 4, 100};
    for (int t = 0; t < 6; ++t) x.SetValue(t, values[t]);
    SampleMoments moments;
    x.AccumulateMedian(moments, nullptr, 0, 0, false);
    EXPECT_EQ(moments.count, 3);
    EXPECT_EQ(moments.median, 4);
    EXPECT_TRUE(IsNA(moments.mean)) << "the median writes no sums";

    // A sample with no observation clears the whole record.
    page.SetSample(3, 2);
    moments.sum = 5;
    x.AccumulateMedian(moments, nullptr, 0, 0, false);
    EXPECT_EQ(moments.count, 0);
    EXPECT_TRUE(IsNA(moments.sum) && IsNA(moments.median));
}

}  // namespace
