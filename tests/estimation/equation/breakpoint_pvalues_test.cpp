// The unknown-breakpoint p-value evaluators over coefficient tables whose
// records tell which one was read: every record is the polynomial x (c0 0,
// c1 1, higher powers 0) with df = m + b / 100, so a p-value is the
// upper-tail chi-square probability of x with the df of the record used.
// The expected values are scipy's chi2.sf(x, df) (scipy 1.10), or their
// blends as the interpolation rules give them.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "estimation/equation/breakpoint_pvalues.h"
#include "estimation/equation/breakpoint_regimes.h"
#include "numerics/sampling/test_statistic_probabilities.h"

namespace {

// The part of a table for m from firstM to 40, three floats a record, or
// one m of `floats` floats a record; c0 is the given constant.
std::vector<float> ThreeFloatPart(int firstM, float c0) {
    std::vector<float> part;
    for (int m = firstM; m <= 40; ++m)
        for (int b = 1; b <= 25; ++b) part.insert(part.end(), {c0, 1.0f, static_cast<float>(m + b / 100.0)});
    return part;
}
std::vector<float> OneMPart(int m, int floats, float c0) {
    std::vector<float> part;
    for (int b = 1; b <= 25; ++b) {
        part.push_back(c0);
        part.push_back(1.0f);
        for (int i = 2; i < floats - 1; ++i) part.push_back(0.0f);
        part.push_back(static_cast<float>(m + b / 100.0));
    }
    return part;
}

struct Tables {
    explicit Tables(float c0)
        : sup(ThreeFloatPart(1, c0)), ave(ThreeFloatPart(3, c0)), exp(ThreeFloatPart(4, c0)),
          aveOne(OneMPart(1, 5, c0)), aveTwo(OneMPart(2, 4, c0)), expOne(OneMPart(1, 5, c0)),
          expTwo(OneMPart(2, 4, c0)), expThree(OneMPart(3, 4, c0)) {
        view.sup = sup.data();
        view.ave = ave.data();
        view.exp = exp.data();
        view.aveOne = aveOne.data();
        view.aveTwo = aveTwo.data();
        view.expOne = expOne.data();
        view.expTwo = expTwo.data();
        view.expThree = expThree.data();
    }
    std::vector<float> sup, ave, exp, aveOne, aveTwo, expOne, expTwo, expThree;
    BreakTestTables view;
};

// chi2.sf(x, m + b/100) as the float record holds its df.
double Record(double x, int m, int b) { return ChiSquareCdf(x, static_cast<float>(m + b / 100.0), 1); }

TEST(BreakpointPValues, TrimmingsReadTheRightRecordsAndBlends) {
    const Tables tables(0.0f);
    const double x = 7.5;
    struct Case {
        BreakStatisticKind kind;
        int m;
        double pi;
        double expected;
        const char* what;
    };
    const Case cases[] = {
        {BreakStatisticKind::kSup, 2, 0.15, Record(x, 2, 18), "0.15 is record 18 itself"},
        {BreakStatisticKind::kSup, 2, 0.16, (Record(x, 2, 17) + Record(x, 2, 18)) / 2, "0.16 halfway 17 and 18"},
        {BreakStatisticKind::kSup, 2, 0.495, (Record(x, 2, 1) + ChiSquareCdf(x, 2, 1)) / 2, "0.495 half the limit"},
        {BreakStatisticKind::kSup, 2, 0.5, ChiSquareCdf(x, 2, 1), "0.5 the chi-square limit"},
        {BreakStatisticKind::kSup, 2, 1.0, ChiSquareCdf(x, 2, 1), "lambda 1 is 0.5"},
        {BreakStatisticKind::kSup, 2, 0.005, Record(x, 2, 25), "below 0.01 the last record"},
        // lambda 9 is pi = 1 / (1 + 3) = 0.25: record 13.
        {BreakStatisticKind::kSup, 2, 9.0, Record(x, 2, 13), "lambda 9 is 0.25"},
        {BreakStatisticKind::kSup, 45, 0.15, Record(x, 40, 25), "m above 40 the last record"},
        {BreakStatisticKind::kSup, 45, 0.45, Record(x, 40, 25), "at every trimming"},
        {BreakStatisticKind::kAve, 1, 0.15, Record(x, 1, 18), "Ave m = 1, five floats"},
        {BreakStatisticKind::kAve, 2, 0.15, Record(x, 2, 18), "Ave m = 2, four floats"},
        {BreakStatisticKind::kAve, 3, 0.15, Record(x, 3, 18), "Ave m = 3, the three-float part"},
        {BreakStatisticKind::kAve, 45, 0.05, Record(x, 40, 25), "Ave m above 40"},
        {BreakStatisticKind::kExp, 1, 0.15, Record(x, 1, 18), "Exp m = 1"},
        {BreakStatisticKind::kExp, 2, 0.15, Record(x, 2, 18), "Exp m = 2"},
        {BreakStatisticKind::kExp, 3, 0.16, (Record(x, 3, 17) + Record(x, 3, 18)) / 2, "Exp m = 3"},
        {BreakStatisticKind::kExp, 4, 0.15, Record(x, 4, 18), "Exp m = 4, the three-float part"},
        {BreakStatisticKind::kExp, 40, 0.01, Record(x, 40, 25), "Exp m = 40, b = 25"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BreakTestPValue(c.kind, x, c.m, c.pi, &tables.view), c.expected, 1e-12) << c.what;
}

TEST(BreakpointPValues, NegativePolynomialGivesOne) {
    const Tables tables(-100.0f);
    for (BreakStatisticKind kind : {BreakStatisticKind::kSup, BreakStatisticKind::kExp, BreakStatisticKind::kAve})
        for (int m : {1, 2, 3, 5})
            EXPECT_DOUBLE_EQ(BreakTestPValue(kind, 7.5, m, 0.15, &tables.view), 1.0) << "m " << m;
}

TEST(BreakpointPValues, WithoutTablesOnlyTheChiSquareLimitStands) {
    // scipy.stats.chi2.sf(7.5, 3) = 0.05755845
    EXPECT_NEAR(BreakTestPValueSup(7.5, 3, 0.5), 0.0575584520, 1e-9);
    EXPECT_TRUE(IsMissing(BreakTestPValueSup(7.5, 3, 0.15)));
    EXPECT_TRUE(IsMissing(BreakTestPValueExp(7.5, 3, 0.495)));
    EXPECT_TRUE(IsMissing(BreakTestPValueAve(NA, 3, 0.5)));
}

TEST(BreakpointPValues, StatisticOfZeroHasProbabilityOne) {
    struct Case {
        double statistic;
        int df1, df2;
        double expected;
    };
    // scipy: f.sf(2.5, 3, 100) = 0.06383296, chi2.sf(2.5, 3) = 0.47529108
    const Case cases[] = {
        {0.0, 3, 100, 1.0}, {0.0, 3, 0, 1.0}, {2.5, 3, 100, 0.0638329600}, {2.5, 3, 0, 0.4752910833},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BreakStatisticProbability(c.statistic, c.df1, c.df2), c.expected, 1e-9) << c.statistic;
    EXPECT_TRUE(IsMissing(BreakStatisticProbability(NA, 3, 100)));
    EXPECT_TRUE(IsMissing(BreakStatisticProbability(-1e-9, 3, 0)));
}

}  // namespace
