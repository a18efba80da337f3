// The special @-functions: whole-sample statistics, quantiles, statistics
// by category, cumulative statistics and ranks, each computed once when the
// formula is compiled and read at every observation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_equation.h"
#include "expr/expr_startup.h"
#include "numerics/random/rnd_gen.h"
#include "tests/expr/formula_page.h"

namespace {

struct ScalarCase {
    const char* text;
    double expected;
};

struct SeriesCase {
    const char* text;
    std::vector<double> expected;
};

// X = {1.5, -2, 0, 4, NA, 0.25, 3, 10, 2, -1, 5, 7} and
// Y = {2, 2, -1, 3, 5, 0.5, 3, -4, 1, NA, 2, 6}; values from
//   Rscript tests/expr/special_functions_reference.R
// (R's quantile types for the methods, as the script maps them).
const ScalarCase kWholeSample[] = {
    {"@OBS(X)", 11},
    {"@SUM(X)", 29.75},
    {"@MEAN(X)", 2.7045454545454546},
    {"@MIN(X)", -2},
    {"@MAX(X)", 10},
    {"@MEDIAN(X)", 2},
    {"@VAR(X)", 11.804752066115702},
    {"@VARP(X)", 11.804752066115702},
    {"@VARS(X)", 12.985227272727272},
    {"@STDEV(X)", 3.6035020844627343},
    {"@STDEVP(X)", 3.4358044278037281},
    {"@SUMSQ(X)", 210.3125},
    {"@SKEW(X)", 0.65047652973720282},
    {"@KURT(X)", 2.5926019983300344},
    {"@NAS(X)", 1},
    {"@PROD(X + 3)", 19164600},
    {"@GMEAN(X + 3)", 4.5924605322330612},
    {"@MEAN(LOG(X + 3))", 1.5244159441089875},
    {"@COV(X, Y)", -1.0462500000000001},
    {"@COVP(X, Y)", -1.0462500000000001},
    {"@COVS(X, Y)", -1.1625000000000001},
    {"@COR(X, Y)", -0.12282955488018298},
    {"@CROSS(X, Y)", 34.125},
    {"@INNER(X, Y)", 34.125},
    {"@QUANTILE(X, 0.3, \"R\")", 0.19999999999999996},
    {"@QUANTILE(X, 0.5, \"R\")", 2},
    {"@QUANTILE(X, 0.85, \"R\")", 6.6999999999999993},
    {"@QUANTILE(X, 0.3, \"O\")", 0.074999999999999956},
    {"@QUANTILE(X, 0.5, \"O\")", 1.75},
    {"@QUANTILE(X, 0.85, \"O\")", 5.6999999999999993},
    {"@QUANTILE(X, 0.3, \"V\")", 0.14999999999999991},
    {"@QUANTILE(X, 0.5, \"V\")", 2},
    {"@QUANTILE(X, 0.85, \"V\")", 7.5999999999999979},
    {"@QUANTILE(X, 0.3, \"B\")", 0.1875},
    {"@QUANTILE(X, 0.5, \"B\")", 2},
    {"@QUANTILE(X, 0.85, \"B\")", 6.875},
    {"@QUANTILE(X, 0.3, \"T\")", 0.18333333333333324},
    {"@QUANTILE(X, 0.5, \"T\")", 2},
    {"@QUANTILE(X, 0.85, \"T\")", 6.9333333333333336},
    {"@QUANTILE(X, 0.3, \"G\")", 0.25},
    {"@QUANTILE(X, 0.5, \"G\")", 2},
    {"@QUANTILE(X, 0.85, \"G\")", 6},
    {"@QUANTILE(X, 0.3, 4)", 0.1875},
    {"@QUANTILE(X, 0.3)", 0.19999999999999996},
};

// R = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, NA, 5}; R's rank with ties.method
// "average", "min", "max" and "first" for A, F, L and I (from the same
// script).
const SeriesCase kRanks[] = {
    {"@RANKS(R, \"A\", \"A\")", { 4.5,  1.5,  6.0,  1.5,  8.0, 11.0,  3.0, 10.0,  8.0,  4.5, NA,  8.0}},
    {"@RANKS(R, \"D\", \"A\")", { 7.5, 10.5,  6.0, 10.5,  4.0,  1.0,  9.0,  2.0,  4.0,  7.5, NA,  4.0}},
    {"@RANKS(R, \"A\", \"F\")", { 4,  1,  6,  1,  7, 11,  3, 10,  7,  4, NA,  7}},
    {"@RANKS(R, \"D\", \"F\")", { 7, 10,  6, 10,  3,  1,  9,  2,  3,  7, NA,  3}},
    {"@RANKS(R, \"A\", \"L\")", { 5,  2,  6,  2,  9, 11,  3, 10,  9,  5, NA,  9}},
    {"@RANKS(R, \"D\", \"L\")", { 8, 11,  6, 11,  5,  1,  9,  2,  5,  8, NA,  5}},
    {"@RANKS(R, \"A\", \"I\")", { 4,  1,  6,  2,  7, 11,  3, 10,  8,  5, NA,  9}},
    {"@RANKS(R, \"D\", \"I\")", { 7, 10,  6, 11,  3,  1,  9,  2,  4,  8, NA,  5}},
};

// G = {1, 2, 1, 2, 1, 2, 1, 2, 3, 3, 3, 1}, H = {0, 0, 1, 1, 0, 0, 1, 1, 0,
// 0, 1, 1}; values from pandas groupby, cumsum and expanding windows:
//   /usr/bin/python3 tests/expr/special_functions_reference.py
const SeriesCase kSeries[] = {
    {"@OBSBY(X, G)", {4.0, 4.0, 4.0, 4.0, 4.0, 4.0, 4.0, 4.0, 3.0, 3.0, 3.0, 4.0}},
    {"@SUMSBY(X, G)", {11.5, 12.25, 11.5, 12.25, 11.5, 12.25, 11.5, 12.25, 6.0, 6.0, 6.0, 11.5}},
    {"@MEANSBY(X, G)", {2.875, 3.0625, 2.875, 3.0625, 2.875, 3.0625, 2.875, 3.0625, 2.0, 2.0, 2.0, 2.875}},
    {"@MINSBY(X, G)", {0.0, -2.0, 0.0, -2.0, 0.0, -2.0, 0.0, -2.0, -1.0, -1.0, -1.0, 0.0}},
    {"@MAXSBY(X, G)", {7.0, 10.0, 7.0, 10.0, 7.0, 10.0, 7.0, 10.0, 5.0, 5.0, 5.0, 7.0}},
    {"@MEDIANSBY(X, G)", {2.25, 2.125, 2.25, 2.125, 2.25, 2.125, 2.25, 2.125, 2.0, 2.0, 2.0, 2.25}},
    {"@VARSBY(X, G)", {6.796875, 20.63671875, 6.796875, 20.63671875, 6.796875, 20.63671875, 6.796875, 20.63671875, 6.0, 6.0, 6.0, 6.796875}},
    {"@VARSSBY(X, G)", {9.0625, 27.515625, 9.0625, 27.515625, 9.0625, 27.515625, 9.0625, 27.515625, 9.0, 9.0, 9.0, 9.0625}},
    {"@STDEVSBY(X, G)", {3.010398644698074, 5.245533814589321, 3.010398644698074, 5.245533814589321, 3.010398644698074, 5.245533814589321, 3.010398644698074, 5.245533814589321, 3.0, 3.0, 3.0, 3.010398644698074}},
    {"@STDEVPSBY(X, G)", {2.6070817018267762, 4.542765539844644, 2.6070817018267762, 4.542765539844644, 2.6070817018267762, 4.542765539844644, 2.6070817018267762, 4.542765539844644, 2.449489742783178, 2.449489742783178, 2.449489742783178, 2.6070817018267762}},
    {"@SUMSQSBY(X, G)", {60.25, 120.0625, 60.25, 120.0625, 60.25, 120.0625, 60.25, 120.0625, 30.0, 30.0, 30.0, 60.25}},
    {"@SKEWSBY(X, G)", {0.6183423267432195, 0.4872771907880803, 0.6183423267432195, 0.4872771907880803, 0.6183423267432195, 0.4872771907880803, 0.6183423267432195, 0.4872771907880803, 0.0, 0.0, 0.0, 0.6183423267432195}},
    {"@KURTSBY(X, G)", {1.9558779231074117, 1.7825544375727358, 1.9558779231074117, 1.7825544375727358, 1.9558779231074117, 1.7825544375727358, 1.9558779231074117, 1.7825544375727358, 1.5, 1.5, 1.5, 1.9558779231074117}},
    {"@NASBY(X, G)", {1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0}},
    {"@MEANSBY(X, G, H)", {1.5, -0.875, 3.3333333333333335, 7.0, 1.5, -0.875, 3.3333333333333335, 7.0, 0.5, 0.5, 5.0, 3.3333333333333335}},
    {"@CUMSUM(X)", {1.5, -0.5, -0.5, 3.5, 3.5, 3.75, 6.75, 16.75, 18.75, 17.75, 22.75, 29.75}},
    {"@CUMMEAN(X)", {1.5, -0.25, -0.16666666666666666, 0.875, 0.875, 0.75, 1.125, 2.392857142857143, 2.34375, 1.9722222222222223, 2.275, 2.7045454545454546}},
    {"@CUMMAX(X)", {1.5, 1.5, 1.5, 4.0, 4.0, 4.0, 4.0, 10.0, 10.0, 10.0, 10.0, 10.0}},
    {"@CUMSTDEV(X)", {NA, 2.4748737341529163, 1.7559422921421233, 2.5289984842489197, 2.5289984842489197, 2.207940216581962, 2.1780151514624504, 3.899404716473675, 3.6128182015073578, 3.5585382454660293, 3.4889707173701914, 3.6035020844627343}},
    {"@CUMVAR(X)", {0.0, 3.0625, 2.055555555555556, 4.796875, 4.796875, 3.9, 3.953125, 13.033163265306124, 11.4208984375, 11.256172839506172, 10.955625000000001, 11.804752066115702}},
    {"@CUMOBS(X)", {1.0, 2.0, 3.0, 4.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0}},
    {"@CUMNAS(X)", {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
    {"@CUMPROD(X + 3)", {4.5, 4.5, 13.5, 94.5, 94.5, 307.125, 1842.75, 23955.75, 119778.75, 239557.5, 1916460.0, 19164600.0}},
    {"@CUMBSUM(X)", {29.75, 28.25, 30.25, 30.25, 26.25, 26.25, 26.0, 23.0, 13.0, 11.0, 12.0, 7.0}},
    {"@CUMBMIN(X)", {-2.0, -2.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, 5.0, 7.0}},
};

class SpecialFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        StartExpr();
        ClearError();
        page.AddSeries("X", {1.5, -2, 0, 4, NA, 0.25, 3, 10, 2, -1, 5, 7});
        page.AddSeries("Y", {2, 2, -1, 3, 5, 0.5, 3, -4, 1, NA, 2, 6});
        page.AddSeries("R", {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, NA, 5});
        page.AddSeries("G", {1, 2, 1, 2, 1, 2, 1, 2, 3, 3, 3, 1});
        page.AddSeries("H", {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1});
    }
    void TearDown() override { ClearError(); }
    // The formula's values at every observation; the compile's error code
    // in *code.
    std::vector<double> Values(const char* text, int* code) {
        ClearError();
        RPNequation eq;
        eq.Compile(text, 0);
        std::vector<double> values(12, NA);
        if (!ErrorPending() && eq.PrepareEvaluation(true)) {
            eq.SelectEvaluator(true);
            for (int t = 0; t < 12; ++t) values[t] = eq.Evaluate(t);
        }
        *code = ErrorCode();
        ClearError();
        return values;
    }
    void Expect(const char* text, const std::vector<double>& want) {
        int code = 0;
        std::vector<double> got = Values(text, &code);
        EXPECT_EQ(code, 0) << text;
        for (int t = 0; t < 12; ++t) {
            double w = want.size() == 1 ? want[0] : want[t];
            if (IsMissing(w)) EXPECT_TRUE(IsMissing(got[t])) << text << " at " << t << " gave " << got[t];
            else EXPECT_NEAR(got[t], w, 1e-12 * std::max(1.0, std::fabs(w))) << text << " at " << t;
        }
    }
    FormulaTestPage page{12};
};

TEST_F(SpecialFunctions, WholeSampleStatisticsAgainstR) {
    for (const ScalarCase& c : kWholeSample) Expect(c.text, {c.expected});
    // The statistic is a constant of the formula: it combines with data.
    int code = 0;
    std::vector<double> centred = Values("X - @MEAN(X)", &code);
    EXPECT_NEAR(centred[0], 1.5 - 2.7045454545454546, 1e-14);
}

// The formula's statistics and the series' own (those its views show) are
// one computation: they agree exactly, also where a large mean would cost
// a one-pass sum of squares its digits. The spread does not move with the
// mean: R on X without the NA, var(x) * 10 / 11 = 11.804752066115702,
// sd(x) = 3.6035020844627343, mean((x - mean(x))^3) / (var(x) * 10 / 11)^1.5
// = 0.65047652973720282
TEST_F(SpecialFunctions, MomentsAreTheSeriesOwn) {
    std::vector<double> shifted = {1.5, -2, 0, 4, NA, 0.25, 3, 10, 2, -1, 5, 7};
    for (double& x : shifted)
        if (!IsMissing(x)) x += 1e6;
    TestSeries* big = page.AddSeries("BIG", shifted);
    const struct {
        const char* text;
        double own;
        double numpy;
    } cases[] = {
        {"@MEAN(BIG)", big->GetMean(), 1e6 + 2.7045454545454546},
        {"@VAR(BIG)", big->GetVariance(1), 11.804752066115702},
        {"@STDEV(BIG)", big->GetStdev(0), 3.6035020844627343},
        {"@SKEW(BIG)", big->GetSkewness(), 0.65047652973720282},
        {"@MEDIAN(BIG)", big->GetMedian(), 1e6 + 2},
    };
    for (const auto& c : cases) {
        int code = 0;
        double got = Values(c.text, &code)[0];
        EXPECT_EQ(code, 0) << c.text;
        EXPECT_EQ(got, c.own) << c.text;
        EXPECT_NEAR(got, c.numpy, 1e-9 * std::fabs(c.numpy)) << c.text;
    }
}

TEST_F(SpecialFunctions, RanksWithEachTieRuleAgainstR) {
    for (const SeriesCase& c : kRanks) Expect(c.text, c.expected);
}

TEST_F(SpecialFunctions, ByCategoryAndCumulativeAgainstPandas) {
    for (const SeriesCase& c : kSeries) Expect(c.text, c.expected);
}

// A current sample limits the observations a statistic uses; "@ALL"
// restores the whole page.
TEST_F(SpecialFunctions, SampleOfTheStatistic) {
    page.SetSample("1 6");
    // numpy: np.mean([1.5, -2, 0, 4, 0.25]) = 0.75; the whole page's mean
    // is R's mean(x, na.rm = TRUE) above.
    Expect("@MEAN(X)", {0.75});
    Expect("@MEAN(X, \"@ALL\")", {2.7045454545454546});
    page.SetSample("@ALL");
    // A sample text of its own: date pairs and conditions. numpy:
    //   np.mean([1.5, -2, 0, 4, 0.25]); x[6:][y[6:] > 0].sum() = 3+2+5+7;
    //   np.nancumsum([0, 4, np.nan, 0.25]) for the observations 3 to 6
    Expect("@MEAN(X, \"1 6\")", {0.75});
    Expect("@SUM(X, \"7 12 IF Y>0\")", {17});
    Expect("@CUMSUM(X, \"3 6\")", {NA, NA, 0, 4, 4, 4.25, NA, NA, NA, NA, NA, NA});
    Expect("@MEANSBY(X, G, \"1 4\")", {0.75, 1, 0.75, 1, NA, NA, NA, NA, NA, NA, NA, NA});
    // A page sample built on a condition cannot serve a statistic; one of
    // its own still can.
    page.SetSample("1 12 IF X>0");
    int code = 0;
    Values("@MEAN(X)", &code);
    EXPECT_EQ(code, kErrorSampleDependsOnFunction);
    Expect("@MEAN(X, \"1 6\")", {0.75});
    page.SetSample("@ALL");
}

// A formula series that holds a statistic follows the statistic's source:
// @MEAN(H) over H = 0, 0, 1, 1, ... is 0.5, and 2/3 + ... once H(1) is 1.
TEST_F(SpecialFunctions, FormulaSeriesFollowTheSourcesOfTheirStatistics) {
    series* y = page.AddSeries("MH", {});
    y->SetFormula("@MEAN(H) + 0 * X");
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    EXPECT_EQ(y->Value(0), 0.5);
    series* h = static_cast<series*>(FindPageObject("H", 0));
    h->SetValue(0, 1.0);
    h->MarkModified();
    h->RecalculateDependents(-1, true);
    EXPECT_NEAR(y->Value(0), 7.0 / 12.0, 1e-15);

    // Made while the page's sample is 1 to 4, the statistic keeps that
    // sample when the page's sample changes: mean(1, 0, 1, 1) = 0.75.
    page.SetSample("1 4");
    series* first = page.AddSeries("MH4", {});
    first->SetFormula("@MEAN(H) + 0 * X");
    page.SetSample("@ALL");
    // The stored formula says so.
    EXPECT_NE(std::string(first->GetExpressionText().c_str()).find("@MEAN(H,\"1 4\")"), std::string::npos)
        << first->GetExpressionText().c_str();
    h->MarkModified();
    h->RecalculateDependents(-1, true);
    EXPECT_NEAR(y->Value(0), 7.0 / 12.0, 1e-15);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    EXPECT_EQ(first->Value(11), 0.75);
}

// @ELEM reads one observation, named as the page names its observations.
TEST_F(SpecialFunctions, ElementAtAnObservation) {
    Expect("@ELEM(X, 4)", {4});
    Expect("@ELEM(X, \"8\") + X", {11.5, 8, 10, 14, NA, 10.25, 13, 20, 12, 9, 15, 17});
    int code = 0;
    Values("@ELEM(X, 13)", &code);
    EXPECT_EQ(code, kErrorMessageInSubject);
    Values("@ELEM(X)", &code);
    EXPECT_EQ(code, kErrorArgumentCount);
}

// Rule R breaks ties at random: each tie group keeps its ranks, in an order
// drawn from the current generator.
TEST_F(SpecialFunctions, RandomTieRuleKeepsEachGroupsRanks) {
    int firstOrder = 0, otherOrder = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        CurrentRndGen().Seed(seed);
        int code = 0;
        std::vector<double> ranks = Values("@RANKS(R, \"A\", \"R\")", &code);
        ASSERT_EQ(code, 0);
        // R = 3 1 4 1 5 9 2 6 5 3 NA 5: the untied values keep their ranks.
        EXPECT_EQ(ranks[6], 3);
        EXPECT_EQ(ranks[2], 6);
        EXPECT_EQ(ranks[7], 10);
        EXPECT_EQ(ranks[5], 11);
        EXPECT_TRUE(IsMissing(ranks[10]));
        EXPECT_EQ(ranks[1] + ranks[3], 3);
        EXPECT_EQ(ranks[0] + ranks[9], 9);
        EXPECT_EQ(ranks[4] + ranks[8] + ranks[11], 24);
        EXPECT_NE(ranks[4], ranks[8]);
        (ranks[1] == 1 ? firstOrder : otherOrder) += 1;
    }
    EXPECT_GT(firstOrder, 0);
    EXPECT_GT(otherOrder, 0);
}

TEST_F(SpecialFunctions, BadArgumentsGiveTheirErrors) {
    struct Case {
        const char* text;
        int code;
    };
    const Case cases[] = {
        {"@MEAN()", kErrorArgumentCount},
        {"@SUMSBY(X)", kErrorArgumentCount},
        {"@QUANTILE(X, 0.5, 7)", kErrorInvalidArgument},
        {"@QUANTILE(X, 1.5)", kErrorProbabilityRange},
        {"@MEAN(\"abc\")", kErrorNumericOperatorOnString},
        {"@MEANSBY(X, G, H, G, H, G, H, G)", kErrorTooManyCategories},
        {"@MEAN(NOSUCH)", kErrorNotDefined},
        {"@MEAN(X, \"NOSUCH\")", kErrorInSample},
        // No value map is attached to X or named by the second argument.
        {"@MAP(X)", kErrorValueMapNotFound},
        {"@MAP(X, G)", kErrorValueMapNotFound},
        {"@UNMAP(X, G)", kErrorNumericToStringArgument},
    };
    for (const Case& c : cases) {
        int code = 0;
        Values(c.text, &code);
        EXPECT_EQ(code, c.code) << c.text;
    }
    // Six classifiers are accepted.
    int code = 0;
    Values("@MEANSBY(X, G, H, G, H, G, H)", &code);
    EXPECT_EQ(code, 0);
}

}  // namespace
