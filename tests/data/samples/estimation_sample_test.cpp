// Estimation samples: missing values at lags and leads, the AR window, the
// residual lags of an equation, continuity, and the header lines of
// estimation output.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/lists/var_list.h"
#include "data/samples/estimation_terms.h"
#include "data/samples/sample.h"
#include "data/series/alpha_series.h"
#include "../lists/list_test_page.h"

namespace {

// An annual page 1980-2000 with Y and X present everywhere.
class EstimationSample : public ::testing::Test {
protected:
    // Observation 0 is 1980 and observation 20 is 2000; the tests below use these indexes and
    // years interchangeably.
    EstimationSample() : page_(kFrequencyAnnual, "1980", 21) {
        y_ = page_.Counting("Y", 100);
        x_ = page_.Counting("X");
    }
    // The error state is not part of the fixture, so an error left by one test would still be set
    // in the next.
    ~EstimationSample() override { ClearError(); }

    // Each call makes a fresh sample of all 21 observations, so exclusions made for one case do
    // not carry into the next.
    std::unique_ptr<sample> All() {
        auto s = std::make_unique<sample>(page_.Page(), -1, nullptr);
        s->SetFromText("@ALL", 0, true);
        return s;
    }

    ListTestPage page_;
    series* y_ = nullptr;
    series* x_ = nullptr;
};

TEST_F(EstimationSample, LagsAndTheArWindowTrimTheStart) {
    struct Case {
        const char* list;
        int arOrder;
        int excluded, first, last;
    };
    // The longest lag trims the start and the longest lead the end. X(-2) loses observations 0 and
    // 1, and an AR order of 1 loses one more because the residual before the first usable
    // observation is needed too. In the last row lag 3 and lead 2 drop 3 + 2 = 5, leaving 3 to 18.
    const Case cases[] = {
        {"Y X(-2)", 0, 2, 2, 20},
        {"Y X(-2)", 1, 3, 3, 20},
        {"Y X(1)", 0, 1, 0, 19},
        {"Y X(-1 TO -3) X(2)", 0, 5, 3, 18},
    };
    for (const Case& row : cases) {
        auto s = All();
        var_list list(kListKindSeries, 10);
        list.AddItems(row.list, false, false, kItemExpressions, false, nullptr);
        EXPECT_EQ(s->ExcludeMissing(list, nullptr, row.arOrder), row.excluded) << row.list << " " << row.arOrder;
        EXPECT_EQ(s->first, row.first) << row.list;
        EXPECT_EQ(s->last, row.last) << row.list;
        // Both series are complete, so nothing is missing between the bounds and the count equals
        // the span.
        EXPECT_EQ(s->included, row.last - row.first + 1) << row.list;
    }
}

TEST_F(EstimationSample, HeaderLinesSayTheSampleWasAdjusted) {
    auto s = All();
    var_list list(kListKindSeries, 10);
    list.AddItems("Y X(-2)", false, false, kItemExpressions, false, nullptr);
    s->ExcludeMissing(list, nullptr, 0);
    std::vector<std::string> lines;
    EXPECT_TRUE(s->DescribeForOutput(&lines, false));
    ASSERT_EQ(lines.size(), 2u);
    // X(-2) moves the start from 1980 to 1982 and leaves 21 - 2 = 19 observations.
    EXPECT_EQ(lines[0], "Sample (adjusted): 1982 2000");
    EXPECT_EQ(lines[1], "Included observations: 19 after adjustments");

    auto unadjusted = All();
    // The second argument switches the wording from observations to cases. The same vector is
    // passed again, and its old lines are replaced rather than added to.
    EXPECT_FALSE(unadjusted->DescribeForOutput(&lines, true));
    EXPECT_EQ(lines[0], "Sample: 1980 2000");
    EXPECT_EQ(lines[1], "Included cases: 21");
}

TEST_F(EstimationSample, DatedPanelHeaderSpansTheIncludedObservationsOfAllCrossSections) {
    // Three cross-sections of 1980-1986 (observations 0-6, 7-13, 14-20).
    page_.SetSectionLength(7);
    struct Case {
        std::vector<int> excluded;
        const char* sampleLine;
    };
    // The header takes the earliest start and the latest end over the cross-sections, so one that
    // is trimmed alone does not change it. In the last row all three lose 1980, 1981 and 1986,
    // which gives 1982 1985 and 21 - 9 = 12 observations.
    const Case cases[] = {
        {{}, "Sample: 1980 1986"},
        // The second cross-section still starts in 1980, the third ends in 1986.
        {{0, 6, 13}, "Sample: 1980 1986"},
        // Every cross-section loses 1980; the latest end stays 1986.
        {{0, 7, 14, 6}, "Sample (adjusted): 1981 1986"},
        {{0, 1, 7, 8, 14, 15, 6, 13, 20}, "Sample (adjusted): 1982 1985"},
    };
    for (const Case& row : cases) {
        auto s = All();
        for (int t : row.excluded) s->Mask()[t] = 0;
        // Writing to the mask leaves the bounds and the count as they were; they have to be
        // recomputed before the sample is described.
        s->UpdateBounds();
        std::vector<std::string> lines;
        const bool adjusted = s->DescribeForOutput(&lines, false);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], row.sampleLine);
        EXPECT_EQ(adjusted, lines[0].find("adjusted") != std::string::npos) << row.sampleLine;
        // Exclusions that leave the header dates alone still lower the count: the second row
        // reports 18 without the adjustment wording.
        EXPECT_EQ(lines[1], "Included observations: " + std::to_string(21 - row.excluded.size()) +
                                (adjusted ? " after adjustments" : ""));
    }
}

TEST_F(EstimationSample, AMissingValueExcludesTheObservationsThatReadIt) {
    x_->SetValue(10, NA);  // 1990
    struct Case {
        const char* list;
        int arOrder;
        std::vector<int> excludedObs;  // besides the trimmed start
    };
    // X is missing at 10, so X(-1) is missing at 11, and a list with both loses both. With AR
    // order 2, observations 11 and 12 also go because their lagged residuals would need X at 10,
    // while 0 and 1 have too few observations before them.
    const Case cases[] = {
        {"Y X(-1)", 0, {0, 11}},
        {"Y X X(-1)", 0, {0, 10, 11}},
        {"Y X", 2, {0, 1, 10, 11, 12}},
    };
    for (const Case& row : cases) {
        auto s = All();
        var_list list(kListKindSeries, 10);
        list.AddItems(row.list, false, false, kItemExpressions, false, nullptr);
        s->ExcludeMissing(list, nullptr, row.arOrder);
        std::vector<int> excluded;
        for (int t = 0; t < 21; ++t)
            if (!s->IsIncluded(t)) excluded.push_back(t);
        EXPECT_EQ(excluded, row.excludedObs) << row.list;
    }
}

TEST_F(EstimationSample, LeadsExcludeTheLastObservationOfEveryCrossSection) {
    // The panel is a new page: its series are made again on it.
    page_.SetSectionLength(7);
    y_ = page_.Counting("Y", 100);
    x_ = page_.Counting("X");
    auto s = std::make_unique<sample>(page_.Page(), -1, nullptr);
    var_list list(kListKindSeries, 10);
    list.AddItems("Y X(1)", false, false, kItemExpressions, false, nullptr);
    // A lead must not read across into the next cross-section: X(1) at observation 6 would
    // otherwise take observation 7, the first of the second one. Each of the three sections loses
    // its last observation, leaving 21 - 3 = 18.
    EXPECT_EQ(s->ExcludeMissing(list, nullptr, 0), 3);
    for (int t : {6, 13, 20}) EXPECT_FALSE(s->IsIncluded(t)) << t;
    EXPECT_EQ(s->included, 18);
}

TEST_F(EstimationSample, TextMembersAreMissingWhenEmptyAndAllMissingNeedsEveryMember) {
    y_->SetValue(5, NA);
    x_->SetValue(5, NA);
    x_->SetValue(6, NA);
    auto s = All();
    var_list list(kListKindSeries, 10);
    list.AddItems("Y X", false, false, kItemExpressions, false, nullptr);
    // An observation goes only when all members are missing there: at 5 both are, at 6 Y is still
    // present.
    EXPECT_EQ(s->ExcludeAllMissing(list, 0), 1);
    EXPECT_FALSE(s->IsIncluded(5));
    EXPECT_TRUE(s->IsIncluded(6));
    var_list empty(kListKindSeries, 1);
    auto none = All();
    // With no members there is no value present anywhere, so an empty list excludes the whole
    // sample.
    EXPECT_EQ(none->ExcludeAllMissing(empty, 0), 21);
    EXPECT_EQ(none->included, 0);
}

TEST_F(EstimationSample, EmptyTextsAreMissingAndTheSmallestValidCountIsReported) {
    auto* names = new seriesAlpha(8, "NAMES", 1, 1);
    for (int t = 0; t < 21; ++t) names->SetText(t, t == 5 ? "" : "A", 1);
    x_->SetValue(7, NA);
    x_->SetValue(8, NA);
    var_list list(kListKindSeries, 10);
    list.AddItems("NAMES X Y", false, false, kItemExpressions, false, nullptr);
    auto s = All();
    // The empty text at 5 and the missing X at 7 and 8 are three different observations.
    EXPECT_EQ(s->ExcludeMissingWithText(list, 0), 3);
    EXPECT_FALSE(s->IsIncluded(5));
    // NAMES misses one observation, X two, Y none.
    EXPECT_EQ(list.GetMinValidCount(), 19);
}

TEST_F(EstimationSample, MakeContinuousKeepsTheLastRun) {
    auto s = All();
    s->SetFromText("1980 1985 1990 2000", 0, true);
    // Stop here if the text was not accepted, since the bounds checked below depend on its two
    // ranges, observations 0-5 and 10-20.
    ASSERT_EQ(ErrorCode(), 0);
    // The result tells whether anything was dropped. The first call removes 1980 1985 and rewrites
    // the text to match; the second finds a single run and changes nothing.
    EXPECT_TRUE(s->MakeContinuous(true));
    EXPECT_EQ(s->first, 10);
    EXPECT_EQ(s->last, 20);
    EXPECT_STREQ(s->text.c_str(), "1990 2000");
    EXPECT_FALSE(s->MakeContinuous(true));
}

TEST_F(EstimationSample, AConditionKeepsItsTextAndIsNeverAdjusted) {
    auto s = All();
    // The text is assigned without being parsed, so the condition is not evaluated. Dropping
    // observation 0 moves the start to 1981, yet the line still shows the text as written.
    s->text = vstring("1980 2000 IF X>3");
    s->Mask()[0] = 0;
    s->UpdateBounds();
    std::vector<std::string> lines;
    EXPECT_FALSE(s->DescribeForOutput(&lines, false));
    EXPECT_EQ(lines[0], "Sample: 1980 2000 IF X>3");
}

// An equation Y = f(X) whose residual is missing where the formula is.
class FakeEquation : public EstimationEquation {
public:
    // The list is held by reference and must outlive the equation.
    FakeEquation(var_list& variables, std::function<double(int)> formula, int arOrder)
        : variables_(variables), formula_(std::move(formula)), arma_(arOrder) {}
    var_list& Variables() override { return variables_; }
    // An order of 0 is reported as null, meaning no ARMA terms at all.
    ARMAstruct* Arma() override { return arma_.order > 0 ? &arma_ : nullptr; }
    // The counter is back at 0 only if each begin was matched by an end.
    void BeginEvaluation() override { ++begun; }
    void EndEvaluation() override { --begun; }
    double EvaluateAt(int t) override {
        ++evaluations;
        return formula_(t);
    }
    int begun = 0;
    int evaluations = 0;

private:
    // One AR term whose single lag equals the order: order 2 would mean lag 2 alone, not lags 1
    // and 2.
    struct Ar : ARMAstruct {
        explicit Ar(int p) : order(p), lags{p} {}
        bool ExpandSeasonalLags() override { return true; }
        int ArTermCount() const override { return order > 0 ? 1 : 0; }
        int MaTermCount() const override { return 0; }
        const int* ArLags() const override { return lags; }
        int ArLagCount() const override { return order > 0 ? 1 : 0; }
        int MaxArLag() const override { return order; }
        int MaInitStart() const override { return 0; }
        int MaInitEnd() const override { return 0; }
        int order;
        int lags[1];
    };
    var_list& variables_;
    std::function<double(int)> formula_;
    Ar arma_;
};

TEST_F(EstimationSample, ArTermsNeedTheResidualsOfTheirLags) {
    var_list variables(kListKindSeries, 10);
    variables.AddItems("Y X", false, false, kItemExpressions, false, nullptr);
    FakeEquation equation(variables, [](int t) { return t == 10 ? NA : 1.0; }, 1);
    auto s = All();
    // Both series are complete, so the formula alone decides. Observation 10 has no residual, 11
    // needs the one at 10, and 0 has none before it.
    EXPECT_EQ(s->AdjustForEquation(equation, true), 3);
    for (int t : {0, 10, 11}) EXPECT_FALSE(s->IsIncluded(t)) << t;
    EXPECT_EQ(equation.begun, 0);
    // Observation t is needed both for itself and as the lag of t + 1; the limit of 21 holds only
    // if its value is kept and reused. It has to be checked before the second adjustment, which
    // adds to the same counter.
    EXPECT_LE(equation.evaluations, 21);  // once per observation

    auto plain = All();
    // With the flag off the AR lag is ignored and only the missing residual itself counts.
    EXPECT_EQ(plain->AdjustForEquation(equation, false), 1);
    EXPECT_FALSE(plain->IsIncluded(10));
    EXPECT_TRUE(plain->IsIncluded(11));
}

TEST_F(EstimationSample, TrimAndPresampleForLags) {
    auto s = All();
    // Offsets -2 and 1 drop observations 0, 1 and 20.
    EXPECT_EQ(s->TrimToRange(-2, 1), 3);
    EXPECT_EQ(s->first, 2);
    EXPECT_EQ(s->last, 19);
    auto later = All();
    later->SetFromText("1990 1995", 0, true);
    var_list list(kListKindSeries, 10);
    list.AddItems("Y X(-1)", false, false, kItemExpressions, false, nullptr);
    // 1990 1995 is observations 10 to 15. The start moves back by the larger of 2 and the list's
    // lag of 1, not by their sum, so it becomes 8; the end stays.
    later->ExtendForLags(2, &list, nullptr);
    EXPECT_EQ(later->first, 8);
    EXPECT_EQ(later->last, 15);
}

}  // namespace
