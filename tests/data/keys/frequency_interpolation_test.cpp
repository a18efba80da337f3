// Conversion to a higher frequency: quarterly to monthly and annual to
// quarterly by the six methods, against closed forms, scipy's natural
// cubic spline and quadratics that the matching methods must reproduce.
#include "data/keys/frequency_interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/keys/columns.h"
#include "data/dates/date_calendar.h"

namespace {

// A regular calendar of the unit whose observation 0 is `before` periods
// ahead of the first period of 2001.
DateCalendar Calendar(int unit, int before) {
    DateCalendar calendar;
    calendar.Init(unit, 1, -before);
    return calendar;
}

class FrequencyInterpolationTest : public ::testing::Test {
protected:
    // Converts x from the source calendar into n destination observations
    // that start as NA (or as -1 with keep).
    std::vector<double> Convert(const std::vector<double>& x, const DateCalendar& from, const DateCalendar& to, int n,
                                int method, bool keep = false) {
        RealVector destination = Column(std::vector<double>(static_cast<size_t>(n), keep ? -1.0 : NA));
        const RealVector source = Column(x);
        ok = InterpolateToHigherFrequency(destination, {&to, n}, {&from, static_cast<int>(x.size())}, source, false,
                                          "GDP", method, keep);
        std::vector<double> out;
        for (int i = 0; i < n; ++i) out.push_back(destination[i]);
        return out;
    }
    void TearDown() override { ClearError(); }
    bool ok = false;
};

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (IsNA(expected[i])) EXPECT_TRUE(IsNA(actual[i])) << what << " at " << i;
        else EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " at " << i;
    }
}

TEST_F(FrequencyInterpolationTest, QuarterlyToMonthlyByTheClosedFormMethods) {
    const DateCalendar quarterly = Calendar(kUnitQuarter, 0), monthly = Calendar(kUnitMonth, 0);
    const double third = 1.0 / 3.0;
    struct Case {
        int method;
        std::vector<double> months;
    } cases[] = {
        {kHighConstantAverage, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}},
        {kHighConstantSum, {third, third, third, 2 * third, 2 * third, 2 * third, 1, 1, 1, 4 * third, 4 * third,
                            4 * third}},
        {kHighLinearLast, {NA, NA, 1, 1 + third, 1 + 2 * third, 2, 2 + third, 2 + 2 * third, 3, 3 + third,
                           3 + 2 * third, 4}},
        // A natural spline through points on a line is the line; the first
        // quarter's first two months lie before the first knot.
        {kHighCubicLast, {NA, NA, 1, 1 + third, 1 + 2 * third, 2, 2 + third, 2 + 2 * third, 3, 3 + third,
                          3 + 2 * third, 4}},
    };
    for (const Case& c : cases) {
        ExpectNear(Convert({1, 2, 3, 4}, quarterly, monthly, 12, c.method), c.months, HighFrequencyMethodName(c.method));
        EXPECT_TRUE(ok);
    }
}

// scipy.interpolate.CubicSpline([2, 5, 8, 11, 14, 17], [1, 4, 2, 8, 5, 7],
// bc_type="natural")(numpy.arange(2, 18)) (scipy 1.10, /usr/bin/python3).
TEST_F(FrequencyInterpolationTest, CubicMatchLastIsTheNaturalSplineOfScipy) {
    const std::vector<double> spline = {1.0, 2.6251993620414678, 3.781499202551834, 4.0, 3.0955165692007798,
                                        2.017721070352649, 2.0, 3.807549175970229, 6.332801701222753, 8.0,
                                        7.711323763955344, 6.280701754385965, 5.0, 4.865674286726919,
                                        5.692539429381536, 7.0};
    std::vector<double> expected = {NA, NA};
    expected.insert(expected.end(), spline.begin(), spline.end());
    ExpectNear(Convert({1, 4, 2, 8, 5, 7}, Calendar(kUnitQuarter, 0), Calendar(kUnitMonth, 0), 18, kHighCubicLast),
               expected, "spline");
}

// Quarterly means (sums) of the monthly values t^2, t = 0 .. 17:
// [numpy.arange(18.0)[3*i:3*i+3] ** 2 mean] = 5/3, 50/3, 149/3, 302/3,
// 509/3, 770/3. A quadratic whose three neighbouring period means match is
// unique, so the matching methods give back t^2 in every month.
TEST_F(FrequencyInterpolationTest, QuadraticMatchReproducesAQuadraticFromItsMeansAndSums) {
    const std::vector<double> means = {5.0 / 3, 50.0 / 3, 149.0 / 3, 302.0 / 3, 509.0 / 3, 770.0 / 3};
    std::vector<double> sums, squares;
    for (double m : means) sums.push_back(3 * m);
    for (int t = 0; t < 18; ++t) squares.push_back(static_cast<double>(t) * t);
    const DateCalendar quarterly = Calendar(kUnitQuarter, 0), monthly = Calendar(kUnitMonth, 0);
    ExpectNear(Convert(means, quarterly, monthly, 18, kHighQuadraticAverage), squares, "average");
    ExpectNear(Convert(sums, quarterly, monthly, 18, kHighQuadraticSum), squares, "sum");
    // A constant stays constant, also around a missing quarter.
    std::vector<double> constant(21, 5.0);
    constant[9] = constant[10] = constant[11] = NA;
    ExpectNear(Convert({5, 5, 5, NA, 5, 5, 5}, quarterly, monthly, 21, kHighQuadraticAverage), constant, "constant");
}

TEST_F(FrequencyInterpolationTest, AnnualToQuarterlyOutsideTheSourceIsNAUnlessKept) {
    // Quarters from 2000Q1 to 2003Q4; annual source 2001 and 2002.
    const DateCalendar annual = Calendar(kUnitYear, 0), quarterly = Calendar(kUnitQuarter, 4);
    ExpectNear(Convert({8, 12}, annual, quarterly, 16, kHighConstantSum),
               {NA, NA, NA, NA, 2, 2, 2, 2, 3, 3, 3, 3, NA, NA, NA, NA}, "sum");
    ExpectNear(Convert({8, 12}, annual, quarterly, 16, kHighLinearLast, true),
               {-1, -1, -1, -1, NA, NA, NA, 8, 9, 10, 11, 12, -1, -1, -1, -1}, "kept");
    // No overlap at all.
    ExpectNear(Convert({8, 12}, Calendar(kUnitYear, -10), quarterly, 4, kHighConstantAverage), {NA, NA, NA, NA},
               "apart");
}

TEST_F(FrequencyInterpolationTest, Errors) {
    const DateCalendar quarterly = Calendar(kUnitQuarter, 0), monthly = Calendar(kUnitMonth, 0);
    // Monthly into quarterly: February and March would receive nothing.
    Convert({1, 2, 3}, monthly, quarterly, 2, kHighConstantAverage);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ErrorCode(), kErrorInterpolateEmptyPeriod);
    ClearError();

    Convert({1, 2}, quarterly, monthly, 6, kHighNotAllowed);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ErrorCode(), kErrorConversionNotAllowed);
    EXPECT_EQ(std::string(CurrentError().detail.c_str()), "for the series GDP");
    ClearError();

    RealVector destination = Column({0, 0, 0});
    EXPECT_FALSE(InterpolateToHigherFrequency(destination, {&monthly, 3}, {&quarterly, 1}, Column({1}), true, "NAME",
                                              kHighConstantAverage, false));
    EXPECT_EQ(ErrorCode(), kErrorInterpolateText);
}

}  // namespace
