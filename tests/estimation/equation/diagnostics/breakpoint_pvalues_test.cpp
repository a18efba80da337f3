// The unknown-breakpoint p-value evaluators over coefficient tables whose
// records tell which one was read: every record is the polynomial x (c0 0,
// c1 1, higher powers 0) with df = m + b / 100, so a p-value is the
// upper-tail chi-square probability of x with the df of the record used.
// The expected values are scipy's chi2.sf(x, df) (scipy 1.10), or their
// blends as the interpolation rules give them. Then the built-in surfaces
// against the published ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "estimation/equation/diagnostics/breakpoint_pvalues.h"
#include "estimation/equation/diagnostics/breakpoint_regimes.h"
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
    EXPECT_NEAR(BreakTestPValue(BreakStatisticKind::kSup, 7.5, 3, 0.5, nullptr), 0.0575584520, 1e-9);
    EXPECT_TRUE(IsMissing(BreakTestPValue(BreakStatisticKind::kSup, 7.5, 3, 0.15, nullptr)));
    EXPECT_TRUE(IsMissing(BreakTestPValue(BreakStatisticKind::kExp, 7.5, 3, 0.495, nullptr)));
    EXPECT_TRUE(IsMissing(BreakTestPValueAve(NA, 3, 0.5)));
}

// The built-in surfaces are our own fit to simulated limiting
// distributions; Hansen's (1997) published surfaces, as R's strucchange
// 1.5-3 carries them, are the independent check. Expected values:
//   strucchange:::pvalue.Fstats(x, type, k = m, lambda = pi)
// (a lambda below 1 is the trimming itself). The two approximations agree
// to within 0.003 + 0.1 p; the statistics x are our simulated 1%, 5%, 10%
// and 25% points of the record, and trimmings between records.
TEST(BreakpointPValues, BuiltInSurfacesAgreeWithHansensPublishedOnes) {
    struct Case {
        BreakStatisticKind kind;
        int m;
        double pi, x, hansen;
    };
    const Case cases[] = {
        {BreakStatisticKind::kSup, 1, 0.150, 12.30329, 0.00897602},
        {BreakStatisticKind::kSup, 1, 0.150, 8.675208, 0.04849912},
        {BreakStatisticKind::kSup, 1, 0.150, 5.017116, 0.24552934},
        {BreakStatisticKind::kSup, 3, 0.150, 14.08638, 0.04603836},
        {BreakStatisticKind::kSup, 10, 0.150, 32.26623, 0.00902025},
        {BreakStatisticKind::kSup, 40, 0.150, 70.21986, 0.04690097},
        {BreakStatisticKind::kSup, 3, 0.160, 13.5554, 0.05522115},
        {BreakStatisticKind::kExp, 1, 0.050, 3.401876, 0.00771563},
        {BreakStatisticKind::kExp, 1, 0.050, 1.506061, 0.10239900},
        {BreakStatisticKind::kExp, 2, 0.310, 4.713993, 0.01000686},
        {BreakStatisticKind::kExp, 5, 0.050, 5.340082, 0.09988297},
        {BreakStatisticKind::kExp, 4, 0.495, 6.5, 0.08816448},
        {BreakStatisticKind::kAve, 1, 0.490, 3.820094, 0.04974446},
        {BreakStatisticKind::kAve, 1, 0.250, 1.27425, 0.24811662},
        {BreakStatisticKind::kAve, 2, 0.250, 4.928239, 0.05061237},
        {BreakStatisticKind::kAve, 2, 0.160, 5, 0.03849864},
        {BreakStatisticKind::kAve, 20, 0.490, 31.21407, 0.05205895},
    };
    for (const Case& c : cases) {
        const double p = BreakTestPValue(c.kind, c.x, c.m, c.pi, BuiltInBreakTestTables());
        EXPECT_NEAR(p, c.hansen, 0.003 + 0.1 * c.hansen)
            << static_cast<int>(c.kind) << " m " << c.m << " pi " << c.pi << " x " << c.x;
    }
}

// The Sup lookup of the chi-square form: gretl's qlrtest on greene5_1
// (maximum F 4.51848 with 3 restrictions at 15% trimming) reports the
// p-value 0.056736 of 3 F = 13.5554; strucchange's surfaces give
// 0.05690036. A larger statistic never has a larger p-value, however far
// out it lies (a surface whose polynomial turned down would give 1 there).
TEST(BreakpointPValues, SupLookupOfTheChiSquareFormAndFarStatistics) {
    EXPECT_NEAR(BreakTestPValueSup(13.5554, 3, 0.15), 0.056736, 0.003 + 0.1 * 0.056736);
    for (BreakStatisticKind kind : {BreakStatisticKind::kSup, BreakStatisticKind::kExp, BreakStatisticKind::kAve})
        for (int m : {1, 2, 3, 4, 40})
            for (double pi : {0.01, 0.15, 0.3, 0.49}) {
                double previous = 1;
                for (double x = 0.5; x < 600; x *= 1.5) {
                    const double p = BreakTestPValue(kind, x, m, pi, BuiltInBreakTestTables());
                    ASSERT_LE(p, previous) << static_cast<int>(kind) << " m " << m << " pi " << pi << " x " << x;
                    previous = p;
                }
                EXPECT_LT(previous, 1e-6) << static_cast<int>(kind) << " m " << m << " pi " << pi;
            }
}

// The records the published surfaces are known by, at their own trimming:
// the p-value each implies for a statistic near the record's 5% point
// (upper-tail chi-square of the record's polynomial, scipy chi2.sf), and
// ours, within the same tolerance.
TEST(BreakpointPValues, TellingRecordsOfThePublishedSurfaces) {
    struct Case {
        BreakStatisticKind kind;
        int m, b;
        double x;
        std::vector<double> record;  // c0, c1, ..., df
    };
    const Case cases[] = {
        {BreakStatisticKind::kSup, 1, 1, 4.0, {-0.0648467, 0.9967116, 1.257324}},
        {BreakStatisticKind::kSup, 1, 25, 14.0, {-1.787386, 1.172209, 4.47267}},
        {BreakStatisticKind::kSup, 2, 1, 6.0, {-0.03933112, 0.9952579, 2.442393}},
        {BreakStatisticKind::kSup, 40, 25, 80.0, {-34.24072, 0.9713489, 24.79985}},
        {BreakStatisticKind::kAve, 1, 1, 3.8, {-0.0183718, 0.9862497, 0.00540622, -0.00073801, 0.9746366}},
        {BreakStatisticKind::kAve, 1, 25, 2.5, {-1.018141, 5.390019, -0.9509877, 0.1054108, 3.249212}},
        {BreakStatisticKind::kAve, 2, 1, 6.0, {-0.03220343, 0.9514032, 0.00628734, 1.921514}},
        {BreakStatisticKind::kAve, 3, 1, 7.8, {0.01425507, 1.019883, 3.054016}},
        {BreakStatisticKind::kExp, 1, 1, 1.9, {-0.00205601, 2.368599, -0.2330546, 0.04504892, 1.098492}},
        {BreakStatisticKind::kExp, 2, 1, 3.0, {-0.06077391, 1.981529, 0.00108896, 1.949473}},
        {BreakStatisticKind::kExp, 3, 1, 3.9, {0.1014018, 2.250638, -0.03168921, 3.406731}},
        {BreakStatisticKind::kExp, 4, 1, 4.7, {-0.03699697, 2.003774, 4.0221}},
        {BreakStatisticKind::kExp, 40, 25, 29.0, {-27.28806, 1.838612, 19.90272}},
    };
    for (const Case& c : cases) {
        double argument = 0, power = 1;
        for (size_t i = 0; i + 1 < c.record.size(); ++i, power *= c.x) argument += c.record[i] * power;
        const double published = ChiSquareCdf(std::max(argument, 0.0), c.record.back(), 1);
        EXPECT_NEAR(BreakTestTable(c.kind, c.x, c.m, c.b, *BuiltInBreakTestTables()), published,
                    0.003 + 0.1 * published)
            << static_cast<int>(c.kind) << " m " << c.m << " b " << c.b << " published " << published;
    }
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
