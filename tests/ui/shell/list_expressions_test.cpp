// List items on a real page with the whole runtime started: expressions in
// a regressor list become automatic series computed by the formula engine,
// C is the page's coefficient vector, and the estimation sample of Y X(-2)
// on an annual page prints the adjusted header lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/lists/var_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "support/scoped_home.h"
#include "ui/shell/ostrel_startup.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

class ListsOnAPage : public ::testing::Test {
protected:
    void SetUp() override {
        StartOstrel(OstrelStartOptions{});
        page_ = ActivePageOf(CreatePage(nullptr, kFrequencyAnnual, "1980", "2000", 1, "ANNUAL", nullptr));
        ASSERT_NE(page_, nullptr);
        SetCurrentWorkfile(page_->parent ? static_cast<workfile*>(page_->parent) : page_);
        x_ = new series("X", 1, 1, kSeriesStored);
        y_ = new series("Y", 1, 1, kSeriesStored);
        for (int t = 0; t < 21; ++t) {
            x_->SetValue(t, t + 1.0);
            y_->SetValue(t, 2.0 * t);
        }
        ASSERT_EQ(ErrorCode(), 0);
    }
    void TearDown() override { ClearError(); }

    ScopedHome home;
    workfile* page_ = nullptr;
    series* x_ = nullptr;
    series* y_ = nullptr;
};

TEST_F(ListsOnAPage, ExpressionsAreComputedByTheFormulaEngine) {
    var_list list(kListKindSeries, 10);
    list.AddItems("Y C LOG(X) X*Y(-1)", false, false, kItemExpressions, false, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << CurrentError().subject.c_str();
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetMember(1), page_->C);
    EXPECT_EQ(list.FindConstant(), 1);
    for (int t = 1; t < 21; ++t) {
        EXPECT_DOUBLE_EQ(*list.ElementAt(2, t), std::log(t + 1.0)) << t;
        EXPECT_DOUBLE_EQ(*list.ElementAt(3, t), (t + 1.0) * 2.0 * (t - 1)) << t;
    }
    EXPECT_TRUE(IsMissing(*list.ElementAt(3, 0)));
}

TEST_F(ListsOnAPage, EstimationSampleHeaderOfLaggedRegressors) {
    var_list list(kListKindSeries, 10);
    // C holds parameters: its elements are no observations to test.
    page_->C->Fill(NA);
    list.AddItems("Y C X(-2)", false, false, kItemExpressions, false, nullptr);
    sample used(*page_->pageSample);
    EXPECT_EQ(used.ExcludeMissing(list, nullptr, 0), 2);
    std::vector<std::string> lines;
    EXPECT_TRUE(used.DescribeForOutput(&lines, false));
    EXPECT_EQ(lines, (std::vector<std::string>{"Sample (adjusted): 1982 2000",
                                               "Included observations: 19 after adjustments"}));
}

}  // namespace
