// Series reference text: reading lags and differences apart, writing them
// back, the values they stand for, and trend references.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/text/current_error.h"
#include "data/series/series.h"
#include "data/series/series_reference.h"
#include "support/series_test_page.h"

namespace {

// The requested lag and order are added to those already in the text: lag -1 on D(X(-2)) gives -3,
// and one more difference on D(X,2) gives order 3. A lag that sums to 0 loses its parentheses, so
// x(-1) moved by 1 is plain x, with the letter case of the input kept.
TEST(SeriesReference, TextWithLagsAndDifferences) {
    struct Case {
        const char* text;
        int lag, order, span;
        const char* expected;
    } cases[] = {
        {"X", -1, 1, 0, "D(X(-1))"},
        {"X", -1, 2, 12, "D(X(-1),2,12)"},
        {"X", 0, 0, 4, "D(X,0,4)"},
        {"X", 2, 0, 0, "X(2)"},
        {"D(X(-2))", -1, 0, 0, "D(X(-3))"},
        {"D(X,2)", 0, 1, 0, "D(X,3)"},
        {"D(X(-1),2,12)", 0, 0, 0, "D(X(-1),2,12)"},
        {"x(-1)", 1, 0, 0, "x"},
        // An expression is not split at its inner calls.
        {"LOG(X)", 0, 1, 0, "D(LOG(X))"},
        {"X(1)+Y(2)", 0, 0, 0, "X(1)+Y(2)"},
    };
    SeriesTestPage page(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(MakeReferenceText(c.text, c.lag, c.order, c.span).c_str(), c.expected);
    }
}

// Splitting and writing must be inverses, so the four parts taken from the text have to rebuild
// exactly the same text.
TEST(SeriesReference, ReadsApartWhatItWrites) {
    SeriesReference reference = SplitDifferenceReference("D(X(-1),2,12)");
    EXPECT_STREQ(reference.base.c_str(), "X");
    EXPECT_EQ(reference.lag, -1);
    EXPECT_EQ(reference.order, 2);
    EXPECT_EQ(reference.span, 12);
    // Without numbers D means one difference, while a written 0 stays 0 and leaves only the
    // difference over the span of 4.
    EXPECT_EQ(SplitDifferenceReference("D(X)").order, 1);
    EXPECT_EQ(SplitDifferenceReference("D(X,0,4)").order, 0);
    EXPECT_STREQ(MakeReferenceText(reference.base.c_str(), reference.lag, reference.order, reference.span).c_str(),
                 "D(X(-1),2,12)");
}

TEST(SeriesReference, ConstantPrintsAsCAtAnyLag) {
    SeriesTestPage page(4);
    // The page made its constant series with itself.
    series* constant = page.Store()->constant;
    // A named series enters the page's store, so the test holds a plain pointer and does not
    // delete it.
    auto* x = new series("X", 1, 1, kSeriesStored);
    EXPECT_STREQ(GetReferenceText(constant, -3, 1, false).c_str(), "C");
    EXPECT_STREQ(GetReferenceText(x, -1, 1, false).c_str(), "D(X(-1))");
    EXPECT_STREQ(x->GetDisplayNameOrName().c_str(), "X");
}

// The data and the expected values:
//   /usr/bin/python3 -c "
//   import numpy as np
//   x=np.array([float((t*t*7)%23) for t in range(20)])
//   def sh(v,k):
//       r=np.full_like(v,np.nan); r[k:]=v[:-k]; return r
//   y=sh(x,1); y=np.diff(y,prepend=np.nan); y=np.diff(y,prepend=np.nan); y=y-sh(y,12)
//   print(list(y)); print(list(x-sh(x,4)))"
TEST(SeriesReference, ValuesEqualTheDifferencesOfTheData) {
    // NAN only marks where a missing value is expected; the loop below turns it into an IsNA
    // check, since NaN compares unequal even to itself.
    const double nan = NAN;
    struct Case {
        const char* text;
        std::vector<double> expected;
    } cases[] = {
        {"D(X(-1),2,12)", {nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, 23.0, -23.0,
                           23.0, 0.0, -23.0}},
        {"D(X,0,4)", {nan, nan, nan, nan, 20.0, 7.0, 17.0, 4.0, -9.0, 1.0, -12.0, -2.0, 8.0, -5.0, 5.0, -8.0, 2.0,
                      12.0, -1.0, 9.0}},
    };
    SeriesTestPage page(20);
    auto* x = new series("X", 1, 1, kSeriesStored);
    // The values start 0, 7, 5, 17, 20, 14. D(X,0,4) therefore first exists at observation 4, as
    // 20 - 0 = 20, followed by 14 - 7 = 7. D(X(-1),2,12) loses 1 + 2 + 12 observations and starts
    // at 15.
    for (int t = 0; t < 20; ++t) x->SetValue(t, (t * t * 7) % 23);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<double> values;
        ASSERT_TRUE(EvaluateReference(c.text, &values));
        // The sizes must agree before the loop, which indexes both vectors by the same t.
        ASSERT_EQ(values.size(), c.expected.size());
        for (size_t t = 0; t < values.size(); ++t) {
            if (std::isnan(c.expected[t])) EXPECT_TRUE(IsNA(values[t])) << t;
            else EXPECT_EQ(values[t], c.expected[t]) << t;
        }
    }
    std::vector<double> values;
    EXPECT_FALSE(EvaluateReference("D(NOSUCH)", &values));
    EXPECT_EQ(ErrorCode(), kErrorNotDefined);
    // The error state outlives the call, so it is cleared to keep it out of later tests.
    ClearError();
}

TEST(SeriesReference, DifferencesStopAtCrossSections) {
    SeriesTestPage page(6);
    // Observations 0 to 2 and 3 to 5 become separate sections. Observation 3 is then NA instead of
    // 10 - 4 = 6, while observation 5 still gives 40 - 20 = 20.
    page.SetSectionLength(3);
    std::vector<double> values;
    ApplyLagAndDifferences({1, 2, 4, 10, 20, 40}, 0, 1, 0, &values);
    EXPECT_TRUE(IsNA(values[0]));
    EXPECT_EQ(values[2], 2.0);
    EXPECT_TRUE(IsNA(values[3]));
    EXPECT_EQ(values[5], 20.0);
}

TEST(SeriesReference, TrendKeepsItsBaseDate) {
    SeriesTestPage page(kFrequencyAnnual, "1980", 20);
    struct Case {
        const char* text;
        int lag;
        const char* expected;
    } cases[] = {
        {"@TREND(1990)", 2, "@TREND(1992)"},
        {"@TREND", 0, "@TREND(1980)"},
        // A trend from another base date keeps it when no lag moves it.
        {"@TREND(1990)", 0, "@TREND(1990)"},
        {"@TREND(1990)", -1, "@TREND(1989)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Trends are never differenced.
        EXPECT_STREQ(MakeReferenceText(c.text, c.lag, 1, 0).c_str(), c.expected);
    }
}

TEST(SeriesReference, TrendSeriesCountsObservations) {
    SeriesTestPage page(kFrequencyAnnual, "1980", 5);
    // This series is held by the test itself, and being declared after the page it is destroyed
    // before it.
    std::unique_ptr<series> trend(MakeTrendSeries());
    ASSERT_NE(trend, nullptr);
    // The count starts at 0 on the page's first date, so 1980 reads 0 and 1984 reads 4.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(trend->Value(i), i);
    EXPECT_STREQ(trend->GetNameText().c_str(), "@TREND(1980)");
}

}  // namespace
