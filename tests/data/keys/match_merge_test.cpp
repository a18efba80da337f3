// The match-merge engine: every contraction by identifier against pandas
// groupby plus a left merge, missing identifiers with and without their
// own category, text sources, dates of different frequencies, and errors.
#include "data/keys/match_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numbers/contraction.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/keys/frequency_interpolation.h"

namespace {

void ExpectSame(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (IsNA(expected[i])) EXPECT_TRUE(IsNA(actual[i])) << what << " at " << i << ": " << actual[i];
        else EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " at " << i;
    }
}

// The fixture of the pandas table below: destination identifiers (7 has
// no source row, 5 only missing values, one is NA) and source rows.
struct IdentifierPages {
    std::vector<double> destinationIds = {3, 1, 7, 2, NA, 5, 1, 9};
    std::vector<double> sourceIds = {1, 2, 1, 3, 2, 1, NA, 5, 3, 2, 5, 1, 9, 9};
    std::vector<double> sourceValues = {4.0, 2.5, NA, 7.0, -1.0, 10.0, 99.0, NA, 3.0, 6.5, NA, 1.5, 4.0, 4.0};
    KeyColumn destinationKey, sourceKey;
    KeyIndex destinationIndex, sourceIndex;
    std::vector<double> result;

    IdentifierPages() {
        destinationKey.values = destinationIds.data();
        sourceKey.values = sourceIds.data();
        BuildMatchIndex(destinationIndex, 8, &destinationKey, 1, nullptr);
        BuildMatchIndex(sourceIndex, 14, &sourceKey, 1, nullptr);
    }
    MatchRequest Request(int method) {
        result.assign(8, -7.0);
        MatchRequest request;
        request.source = {14, &sourceKey, &sourceIndex};
        request.destination = {8, &destinationKey, &destinationIndex};
        request.keyCount = 1;
        request.sourceValues.values = sourceValues.data();
        request.destinationValues.values = result.data();
        request.method = method;
        request.probability = 0.3;
        return request;
    }
};

class MatchMergeTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
};

// /usr/bin/python3 (pandas 1.5, scipy 1.10), with src and dst the fixture:
//   g = src.groupby("id")["v"].agg(f); dst.merge(g, left_on="id",
//   right_index=True, how="left"), the NA identifier then set to NaN, the
//   unmatched counts to 0; f: mean, median, max, min, sum(min_count=1),
//   (s**2).sum(min_count=1), var(ddof=0), std(ddof=1),
//   scipy.stats.skew(bias=True), kurtosis(fisher=False, bias=True) (NaN
//   when the deviation is 0), np.quantile(method="hazen") at 0.3, count,
//   isna().sum(), first, last, and the one common value.
TEST_F(MatchMergeTest, EveryContractionAgreesWithGroupbyAndMerge) {
    struct Case {
        int method;
        std::vector<double> expected;
    } cases[] = {
        {kContractMean, {5.0, 5.166666666666667, NA, 2.6666666666666665, NA, NA, 5.166666666666667, 4.0}},
        {kContractMedian, {5.0, 4.0, NA, 2.5, NA, NA, 4.0, 4.0}},
        {kContractMax, {7.0, 10.0, NA, 6.5, NA, NA, 10.0, 4.0}},
        {kContractMin, {3.0, 1.5, NA, -1.0, NA, NA, 1.5, 4.0}},
        {kContractSum, {10.0, 15.5, NA, 8.0, NA, NA, 15.5, 8.0}},
        {kContractSumSquares, {58.0, 118.25, NA, 49.5, NA, NA, 118.25, 32.0}},
        {kContractVariance, {4.0, 12.722222222222221, NA, 9.38888888888889, NA, NA, 12.722222222222221, 0.0}},
        {kContractStdDev,
         {2.8284271247461903, 4.368447474027052, NA, 3.7527767497325675, NA, NA, 4.368447474027052, 0.0}},
        {kContractSkewness, {0.0, 0.4556385926118875, NA, 0.08142831845252484, NA, NA, 0.4556385926118875, NA}},
        {kContractKurtosis, {1.0, 1.5, NA, 1.4999999999999998, NA, NA, 1.5, NA}},
        {kContractQuantile, {3.4000000000000004, 2.5, NA, 0.3999999999999997, NA, NA, 2.5, 4.0}},
        {kContractValidCount, {2.0, 3.0, 0.0, 3.0, NA, 0.0, 3.0, 2.0}},
        {kContractMissingCount, {0.0, 1.0, 0.0, 0.0, NA, 2.0, 1.0, 0.0}},
        {kContractFirst, {7.0, 4.0, NA, 2.5, NA, NA, 4.0, 4.0}},
        {kContractLast, {3.0, 1.5, NA, 6.5, NA, NA, 1.5, 4.0}},
        {kContractUnique, {NA, NA, NA, NA, NA, NA, NA, 4.0}},
    };
    for (const Case& c : cases) {
        IdentifierPages pages;
        int matched = 0;
        ASSERT_TRUE(MatchByKeys(pages.Request(c.method), &matched)) << c.method;
        EXPECT_EQ(matched, 1);
        ExpectSame(pages.result, c.expected, "method " + std::to_string(c.method));
    }
}

TEST_F(MatchMergeTest, MissingIdentifiersMatchOnlyAsACategoryOfTheirOwn) {
    IdentifierPages pages;
    MatchRequest request = pages.Request(kContractMean);
    request.naCategory = true;
    int matched = 0;
    ASSERT_TRUE(MatchByKeys(request, &matched));
    // src.groupby("id", dropna=False)["v"].mean() merged the same way.
    ExpectSame(pages.result, {5.0, 5.166666666666667, NA, 2.6666666666666665, 99.0, NA, 5.166666666666667, 4.0},
               "nacat");

    // Propagation makes a group with a missing value NA; FIRST then takes
    // the literal first value; keep leaves unmatched observations alone.
    request = pages.Request(kContractFirst);
    request.propagateNA = true;
    request.keep = true;
    ASSERT_TRUE(MatchByKeys(request, &matched));
    ExpectSame(pages.result, {7.0, 4.0, -7.0, 2.5, -7.0, -7.0, 4.0, 4.0}, "first, propagated, kept");
}

TEST_F(MatchMergeTest, NoneWithTwoSourceValuesIsAnErrorAfterTheWholeMatch) {
    // The group with two values is left missing, the others are written,
    // and the error is pending when the match returns.
    IdentifierPages pages;
    int matched = 0;
    EXPECT_TRUE(MatchByKeys(pages.Request(kContractNone), &matched));
    EXPECT_EQ(ErrorCode(), kErrorNotContractible);
}

TEST_F(MatchMergeTest, TextIdentifiersAndTextValues) {
    // Width 4 cells; the destination key "bb" meets two source rows.
    const char destinationKeys[] = "bb\0\0aa\0\0zz\0\0";
    const char sourceKeys[] = "aa\0\0bb\0\0bb\0\0";
    const char sourceTexts[] = "x\0\0\0pear" "fig\0";
    char destinationTexts[12] = {};
    KeyColumn destinationKey{nullptr, destinationKeys, 4}, sourceKey{nullptr, sourceKeys, 4};
    KeyIndex destinationIndex, sourceIndex;
    ASSERT_TRUE(BuildMatchIndex(destinationIndex, 3, &destinationKey, 1, nullptr));
    ASSERT_TRUE(BuildMatchIndex(sourceIndex, 3, &sourceKey, 1, nullptr));
    MatchRequest request;
    request.source = {3, &sourceKey, &sourceIndex};
    request.destination = {3, &destinationKey, &destinationIndex};
    request.keyCount = 1;
    request.sourceValues.texts = const_cast<char*>(sourceTexts);
    request.sourceValues.width = 4;
    request.destinationValues.texts = destinationTexts;
    request.destinationValues.width = 4;
    request.method = kContractMax;
    int matched = 0;
    ASSERT_TRUE(MatchByKeys(request, &matched));
    EXPECT_EQ(std::string(destinationTexts, 4), "pear");
    EXPECT_STREQ(destinationTexts + 4, "x");
    EXPECT_STREQ(destinationTexts + 8, "");

    // A count of texts is a number.
    double counts[3] = {};
    request.destinationValues = {counts, nullptr, 0};
    request.method = kContractValidCount;
    ASSERT_TRUE(MatchByKeys(request, &matched));
    EXPECT_EQ(counts[0], 2.0);
    EXPECT_EQ(counts[1], 1.0);
    EXPECT_EQ(counts[2], 0.0);

    // A numeric statistic of two texts: that group is left empty, the
    // single texts still match, and the error is pending at the end.
    request.destinationValues = {nullptr, destinationTexts, 4};
    request.method = kContractMean;
    EXPECT_TRUE(MatchByKeys(request, &matched));
    EXPECT_EQ(ErrorCode(), kErrorNotForText);
    EXPECT_STREQ(destinationTexts, "");
    EXPECT_STREQ(destinationTexts + 4, "x");
}

// pandas: Series(1..12, date_range("2001-01-01", periods=12, freq="MS"))
// .resample("QS").mean() = 2, 5, 8, 11, and from February 2.5, 5, 8, 11;
// weekly 1..13 from Monday 2001-01-01 grouped by index.to_period("M"),
// summed: 15, 30, 46.
TEST_F(MatchMergeTest, DatedPagesOfLowerFrequencyContractByPeriod) {
    DateCalendar monthly, quarterly, weekly, monthlyFromFebruary;
    monthly.Init(kUnitMonth, 1, 0);
    quarterly.Init(kUnitQuarter, 1, 0);
    weekly.Init(kUnitWeek, 1, 0);
    monthlyFromFebruary.Init(kUnitMonth, 1, 1);
    RealVector months, weeks, quarters;
    months.Allocate(12);
    weeks.Allocate(13);
    quarters.Allocate(4);
    for (int i = 0; i < 12; ++i) months[i] = i + 1;
    for (int i = 0; i < 13; ++i) weeks[i] = i + 1;
    int matched = 0;
    ASSERT_TRUE(MatchByDate(quarters, {&quarterly, 4}, {&monthly, 12}, months, "M", kContractMean, false, 0.5,
                            kHighConstantAverage, false, &matched));
    ExpectSame({quarters[0], quarters[1], quarters[2], quarters[3]}, {2, 5, 8, 11}, "months to quarters");

    const RealVector fromFebruary = months.Slice(IndexRange(1, 11));
    ASSERT_TRUE(MatchByDate(quarters, {&quarterly, 4}, {&monthlyFromFebruary, 11}, fromFebruary, "M", kContractMean,
                            false, 0.5, kHighConstantAverage, false, &matched));
    ExpectSame({quarters[0], quarters[1], quarters[2], quarters[3]}, {2.5, 5, 8, 11}, "partial first quarter");
    // With propagation the quarter the source covers only in part is left out.
    ASSERT_TRUE(MatchByDate(quarters, {&quarterly, 4}, {&monthlyFromFebruary, 11}, fromFebruary, "M", kContractMean,
                            true, 0.5, kHighConstantAverage, false, &matched));
    ExpectSame({quarters[0], quarters[1], quarters[2], quarters[3]}, {NA, 5, 8, 11}, "propagated");

    RealVector firstMonths;
    firstMonths.Allocate(3);
    ASSERT_TRUE(MatchByDate(firstMonths, {&monthly, 3}, {&weekly, 13}, weeks, "W", kContractSum, false, 0.5,
                            kHighConstantAverage, false, &matched));
    ExpectSame({firstMonths[0], firstMonths[1], firstMonths[2]}, {15, 30, 46}, "weeks to months");

    // To a finer frequency the conversion methods take over.
    RealVector sixMonths;
    sixMonths.Allocate(6);
    ASSERT_TRUE(MatchByDate(sixMonths, {&monthly, 6}, {&quarterly, 2}, quarters.Slice(IndexRange(1, 2)), "Q",
                            kContractMean, false, 0.5, kHighConstantAverage, false, &matched));
    ExpectSame({sixMonths[0], sixMonths[2], sixMonths[3], sixMonths[5]}, {5, 5, 8, 8}, "quarters to months");
}

TEST_F(MatchMergeTest, MatchingByDatesRepeatsACoarserPeriodInEachFinerOne) {
    DateCalendar monthly, quarterly;
    monthly.Init(kUnitMonth, 1, 0);
    quarterly.Init(kUnitQuarter, 1, 0);
    std::vector<DateValue> qs, qe, ms, me;
    for (int i = 0; i < 2; ++i) qs.push_back(quarterly.IndexToDate(i, false)), qe.push_back(quarterly.IndexToDate(i, true));
    for (int i = 0; i < 6; ++i) ms.push_back(monthly.IndexToDate(i, false)), me.push_back(monthly.IndexToDate(i, true));
    double source[] = {10, 20};
    double result[6] = {};
    MatchRequest request;
    request.source.count = 2;
    request.source.starts = qs.data();
    request.source.ends = qe.data();
    request.source.byPageDates = true;
    request.source.dateUnit = kUnitQuarter;
    request.destination.count = 6;
    request.destination.starts = ms.data();
    request.destination.ends = me.data();
    request.destination.byPageDates = true;
    request.destination.dateUnit = kUnitMonth;
    request.sourceValues.values = source;
    request.destinationValues.values = result;
    request.method = kContractMean;
    int matched = 0;
    ASSERT_TRUE(MatchByKeys(request, &matched));
    ExpectSame(std::vector<double>(result, result + 6), {10, 10, 10, 20, 20, 20}, "repeated");

    request.source.dateUnit = kUnitUndated;
    EXPECT_FALSE(MatchByKeys(request, &matched));
    EXPECT_EQ(ErrorCode(), kErrorDateIdentifierMixed);
    ClearError();
    request.source.dateUnit = kUnitQuarter;
    request.destination.undatedIdentifiers = true;
    EXPECT_FALSE(MatchByKeys(request, &matched));
    EXPECT_EQ(ErrorCode(), kErrorDateIdentifierUndated);
}

}  // namespace
