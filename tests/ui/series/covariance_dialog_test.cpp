// The covariance analysis dialog: its state on opening, the relabelling for
// Kendall's measures, the layout choices that follow the number of
// statistics, the balanced rows of a partial analysis, and the matrix
// view run through the scripted driver (OK computes, Cancel gives nothing);
// the covariance page of the specification sheets: its statistic type
// choosing between the data controls and the user-matrix form.
#include "ui/series/covariance_dialog.h"

#include <memory>
#include <string>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"
#include "stats/covariance/covariance_spec.h"
#include "stats/covariance/covariance_view.h"
#include "ui/kit/property_sheet.h"
#include "ui/series/principal_components_dialogs.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

class CovarianceDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterCovarianceDialogWithTheKit();
    }
    std::vector<std::string> Items(const TDialog& dialog, int id) { return dialog.Control(id).items; }
};

TEST_F(CovarianceDialogTest, ARecordWithoutStatisticsOpensWithTheCovariance) {
    CovarMultiSpecTran record("", nullptr);
    CovarMultiSpecDialog dialog("STAT_COV_GROUP", &record);
    ASSERT_EQ(dialog.Initialise(), 1);
    EXPECT_EQ(dialog.Control(kCovCovarianceCheck).value, 1);
    EXPECT_EQ(Items(dialog, kCovLayoutCombo).size(), 4u);
    EXPECT_EQ(dialog.Control(kCovLayoutCombo).value, CovarMultiSpecTran::kLayoutSheet);
    EXPECT_FALSE(dialog.Control(kCovMultipleCombo).enabled) << "no probability asked";
    EXPECT_FALSE(dialog.Control(kCovWeightEdit).enabled) << "no weighting";
}

TEST_F(CovarianceDialogTest, KendallRelabelsTheStatistics) {
    CovarMultiSpecTran record("cov corr", nullptr);
    record.weighting = kCovarWeightVariance;
    CovarMultiSpecDialog dialog("STAT_COV_GROUP", &record);
    ASSERT_EQ(dialog.Initialise(), 1);
    EXPECT_EQ(Items(dialog, kCovWeightingCombo).size(), 6u);
    // The method combo lists ordinary, uncentered, rank and Kendall.
    ASSERT_EQ(Items(dialog, kCovMethodCombo).size(), 4u);
    ASSERT_TRUE(dialog.SelectValue(kCovMethodCombo, 3));
    EXPECT_EQ(record.method, kCovarMethodKendall);
    EXPECT_EQ(dialog.Control(kCovCovarianceCheck).text, "Kendall's tau-&b");
    EXPECT_EQ(dialog.Control(kCovCorrelationCheck).text, "Kendall's tau-&a");
    EXPECT_EQ(dialog.Control(kCovStatisticCheck).text, "Kendall's &Score S");
    EXPECT_EQ(dialog.Control(kCovProbabilityCheck).text, "&Probability | S | = 0");
    EXPECT_FALSE(dialog.Control(kCovSscpCheck).visible);
    EXPECT_TRUE(dialog.Control(kCovKendallCDCheck).visible);
    EXPECT_FALSE(dialog.Control(kCovDfCheck).enabled);
    EXPECT_EQ(Items(dialog, kCovWeightingCombo), (std::vector<std::string>{"None", "Frequency"}));
    EXPECT_EQ(record.weighting, kCovarWeightNone) << "variance weights are not offered with Kendall";
}

TEST_F(CovarianceDialogTest, TheLayoutChoicesFollowTheNumberOfStatistics) {
    CovarMultiSpecTran record("cov corr", nullptr);
    CovarMultiSpecDialog dialog("STAT_COV_GROUP", &record);
    ASSERT_EQ(dialog.Initialise(), 1);
    EXPECT_EQ(Items(dialog, kCovLayoutCombo).size(), 3u);
    ASSERT_TRUE(dialog.Click(kCovCorrelationCheck));  // one statistic left
    EXPECT_EQ(Items(dialog, kCovLayoutCombo).size(), 4u);
    EXPECT_EQ(dialog.Control(kCovLayoutCombo).value, CovarMultiSpecTran::kLayoutSheet);
    ASSERT_TRUE(dialog.Click(kCovProbabilityCheck));  // a second one
    EXPECT_EQ(Items(dialog, kCovLayoutCombo).size(), 3u);
    EXPECT_EQ(dialog.Control(kCovLayoutCombo).value, CovarMultiSpecTran::kLayoutSingle);
    EXPECT_TRUE(dialog.Control(kCovMultipleCombo).enabled);
}

TEST_F(CovarianceDialogTest, AConditioningListMakesTheSampleBalanced) {
    const OptionList pairwise = [] {
        OptionList list;
        list.Add("pairwise");
        return list;
    }();
    CovarMultiSpecTran record("cov", &pairwise);
    ASSERT_EQ(record.balanced, 0);
    CovarMultiSpecDialog dialog("STAT_COV_GROUP", &record);
    ASSERT_EQ(dialog.Initialise(), 1);
    EXPECT_EQ(dialog.Control(kCovBalancedCheck).value, 0);
    ASSERT_TRUE(dialog.TypeText(kCovConditioningEdit, "z"));
    dialog.DoDataExchange(true);
    EXPECT_EQ(record.balanced, 1);
    EXPECT_EQ(record.conditioningText, "z");
}

// The matrix view with no arguments opens the matrix template; OK with the
// covariance it opened with shows the spreadsheet, Cancel shows nothing.
TEST_F(CovarianceDialogTest, TheMatrixViewRunsTheDialog) {
    MakeBook("covariance");
    Matrix data(2, 3);
    const double values[2][3] = {{1, 2, 4}, {2, 1, 5}};
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r) *data.ElementAt(c, r) = values[c][r];
    driver.Answer("STAT_COV_MATRIX", kIdOk, {ControlInput::Value(kCovCorrelationCheck, 1)});
    std::unique_ptr<viewObject> view(ViewMatrixCovarianceAnalysis(data, "", OptionList()));
    EXPECT_TRUE(view) << ErrorCode();
    ASSERT_EQ(driver.Transcript().size(), 1u);
    EXPECT_EQ(driver.Transcript()[0].templateName, "STAT_COV_MATRIX");
    driver.Answer("STAT_COV_MATRIX", kIdCancel);
    std::unique_ptr<viewObject> none(ViewMatrixCovarianceAnalysis(data, "", OptionList()));
    EXPECT_FALSE(none);
    EXPECT_FALSE(ErrorPending());
}

// The page over a record that allows a user matrix (as the factor sheet's
// does), on the principal-components calculation template.
class CovariancePageTest : public CovarianceDialogTest {
protected:
    void SetUp() override {
        CovarianceDialogTest::SetUp();
        RegisterPrincipalComponentsDialogsWithTheKit();
    }
};

TEST_F(CovariancePageTest, TheUserMatrixTypeSwapsTheDataControlsForTheMatrixForm) {
    CovarSpecTran record("", nullptr, 1, "cov", false);
    record.sampleBuffer = record.sampleText = "1 50";
    TPropertySheet sheet(nullptr, "Covariance");
    auto* page = new CovarCompPage(&sheet, "STAT_PRCOMP_COVAR", record);
    sheet.AddPage(page);
    ASSERT_EQ(page->Initialise(), 1);
    ASSERT_TRUE(page->OnSetActive());
    EXPECT_EQ(Items(*page, kCovTypeCombo), (std::vector<std::string>{"Correlation", "Covariance", "User-matrix"}));
    const int data[] = {kCovMethodCombo, kCovSampleEdit, kCovConditioningEdit, kCovWeightingCombo, kCovBalancedCheck};
    const int user[] = {kCovUserMatrixEdit, kCovUserObservationsEdit, kCovDfAdjustmentEdit, kCovColumnNamesEdit};
    for (int id : data) EXPECT_TRUE(page->Control(id).visible) << id;
    for (int id : user) EXPECT_FALSE(page->Control(id).visible) << id;
    EXPECT_EQ(page->ControlText(kCovSampleEdit), "1 50");

    ASSERT_TRUE(page->SelectValue(kCovTypeCombo, 2));
    EXPECT_EQ(record.statistic, CovarSpecTran::kUserMatrix);
    for (int id : data) EXPECT_FALSE(page->Control(id).visible) << id;
    for (int id : user) EXPECT_TRUE(page->Control(id).visible) << id;
    ASSERT_TRUE(page->TypeText(kCovUserMatrixEdit, "s1"));
    ASSERT_TRUE(page->TypeText(kCovUserObservationsEdit, "120"));
    ASSERT_TRUE(page->TypeText(kCovDfAdjustmentEdit, "2"));
    ASSERT_TRUE(page->TypeText(kCovColumnNamesEdit, "a b c"));
    ASSERT_TRUE(page->DoDataExchange(true));
    EXPECT_EQ(record.userMatrix, "s1");
    EXPECT_EQ(record.observationsText, "120");
    EXPECT_EQ(record.dfAdjustment, "2");
    EXPECT_EQ(record.columnNamesText, "a b c");
    EXPECT_EQ(record.sampleText, "1 50") << "the hidden sample is kept";
    std::string arguments;
    record.PrintArguments(&arguments, nullptr);
    EXPECT_EQ(arguments, "s1 120 2 @ a b c");

    ASSERT_TRUE(page->SelectValue(kCovTypeCombo, 1));
    EXPECT_EQ(record.statistic, CovarSpecTran::kCovariance);
    for (int id : data) EXPECT_TRUE(page->Control(id).visible) << id;
}

TEST_F(CovariancePageTest, KendallAndAConditioningListOnThePage) {
    CovarSpecTran record("", nullptr, 1, "cov", false);
    record.weighting = kCovarWeightVariance;
    TPropertySheet sheet(nullptr, "Covariance");
    auto* page = new CovarCompPage(&sheet, "STAT_PRCOMP_COVAR", record);
    sheet.AddPage(page);
    ASSERT_EQ(page->Initialise(), 1);
    ASSERT_TRUE(page->OnSetActive());
    EXPECT_EQ(Items(*page, kCovWeightingCombo).size(), 6u);
    EXPECT_TRUE(page->Control(kCovWeightEdit).enabled);
    // The one-statistic record offers Kendall's tau-b.
    const std::vector<std::string> methods = Items(*page, kCovMethodCombo);
    int kendall = -1;
    for (size_t i = 0; i < methods.size(); ++i)
        if (methods[i] == record.methodLabels[kCovarMethodKendallB]) kendall = static_cast<int>(i);
    ASSERT_GE(kendall, 0);
    ASSERT_TRUE(page->SelectValue(kCovMethodCombo, kendall));
    EXPECT_EQ(record.method, kCovarMethodKendallB);
    EXPECT_FALSE(page->Control(kCovTypeCombo).enabled);
    EXPECT_FALSE(page->Control(kCovDfCheck).enabled);
    EXPECT_EQ(Items(*page, kCovWeightingCombo), (std::vector<std::string>{"None", "Frequency"}));
    EXPECT_EQ(record.weighting, kCovarWeightNone) << "variance weights do not rank";
    EXPECT_FALSE(page->Control(kCovWeightEdit).enabled);

    ASSERT_TRUE(page->SelectValue(kCovBalancedCheck, 0));
    ASSERT_TRUE(page->TypeText(kCovConditioningEdit, "z"));
    ASSERT_TRUE(page->DoDataExchange(true));
    EXPECT_EQ(record.conditioningText, "z");
    EXPECT_EQ(record.balanced, 1);
}

}  // namespace
}  // namespace uitest
