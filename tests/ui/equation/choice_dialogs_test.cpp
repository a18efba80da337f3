// The binary views typed in the command window: PREDICT without a cutoff
// asks for it until it lies in (0, 1), TESTFIT without options asks for
// its grouping until the entries can run, Cancel shows nothing, and the
// answers give the same tables as the typed options.
#include <gtest/gtest.h>

#include <string>

#include "ui/equation/choice_dialogs.h"
#include "../typed_session.h"

namespace {

// Each test starts from a 40-observation page holding the binary equation eq1, whose PREDICT and
// TESTFIT views open the dialogs. Answers are scripted before the command is typed; the tests then
// compare the dialog's view with the one the typed options give.
class ChoiceDialogsTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate u 40");
        Type("series x = sin(@trend)");
        // The sum is compared with 0, so y holds only zeros and ones, as a binary dependent
        // variable must.
        Type("series y = cos(2.3*@trend) + x > 0");
        Type("equation eq1.binary y c x");
        // The tests count dialogs from the start and read the first status line, so nothing from
        // this setup may remain.
        frontend.ClearWindowsAndStatus();
    }
};

TEST_F(ChoiceDialogsTest, PredictAsksUntilTheCutoffLiesInTheUnitInterval) {
    // 1.5 lies outside (0, 1), so the first OK is refused and the dialog returns for the second
    // answer, 0.4.
    const std::string view = AnsweredView(
        "show eq1.predict",
        {ScriptedAnswer{"EQ_BINARYPREDICT", {ControlInput::Text(kBinaryCutoffEdit, "1.5")}, kIdOk},
         ScriptedAnswer{"EQ_BINARYPREDICT", {ControlInput::Text(kBinaryCutoffEdit, "0.4")}, kIdOk}});
    ASSERT_EQ(frontend.Transcript().size(), 2u);
    EXPECT_EQ(frontend.Transcript()[0].caption, "Prediction evaluation");
    EXPECT_EQ(frontend.Transcript()[0].TextOf(kBinaryCutoffEdit), "0.5") << "the default it offers";
    ASSERT_FALSE(frontend.StatusLines().empty());
    EXPECT_EQ(frontend.StatusLines().front(), "Threshold must be between 0 and 1");
    EXPECT_NE(view.find("Success cutoff: C = 0.4"), std::string::npos) << view;
    EXPECT_EQ(TypedView("show eq1.predict(0.4)"), view);
    EXPECT_EQ(frontend.Transcript().size(), 2u) << "a typed cutoff in (0, 1) asks nothing";
}

TEST_F(ChoiceDialogsTest, CancelShowsNoTableAndNoError) {
    frontend.Answer("EQ_BINARYPREDICT", kIdCancel);
    EXPECT_EQ(Type("show eq1.predict"), "");
    frontend.Answer("EQ_BINARYCHISQUARE", kIdCancel);
    EXPECT_EQ(Type("show eq1.testfit"), "");
    EXPECT_EQ(LastView(), "");
    // Both Cancel answers were used, so both dialogs did open; the empty results alone would not
    // prove that.
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
}

TEST_F(ChoiceDialogsTest, TestfitAsksForAValidNumberOfGroups) {
    // The second answer leaves the number of groups alone. It is accepted only because the refused
    // 0 has been put back to 10.
    const std::string view = AnsweredView(
        "show eq1.testfit",
        {ScriptedAnswer{"EQ_BINARYCHISQUARE", {ControlInput::Text(kFitGroupsEdit, "0")}, kIdOk},
         ScriptedAnswer{"EQ_BINARYCHISQUARE", {ControlInput::Value(kFitRandomizeCheck, 0)}, kIdOk}});
    ASSERT_EQ(frontend.Transcript().size(), 2u);
    EXPECT_EQ(frontend.Transcript()[0].caption, "Goodness-of-Fit Test");
    EXPECT_EQ(frontend.Transcript()[0].TextOf(kFitGroupsEdit), "10");
    EXPECT_EQ(frontend.Transcript()[1].TextOf(kFitGroupsEdit), "10") << "reset after the wrong entry";
    ASSERT_FALSE(frontend.StatusLines().empty());
    EXPECT_EQ(frontend.StatusLines().front(), "Invalid number of groups");
    EXPECT_NE(view.find("Hosmer-Lemeshow"), std::string::npos) << view;
    // The typed form names no group count, so equal views also show that its default is the
    // dialog's 10; u matches the cleared randomize box.
    EXPECT_EQ(TypedView("show eq1.testfit(h, u)"), view);
}

TEST_F(ChoiceDialogsTest, TestfitGroupsByTheSeriesTheDialogNames) {
    // The first answer chooses grouping by series but enters no name, which is refused; the second
    // supplies X and 4 groups.
    const std::string view = AnsweredView(
        "show eq1.testfit",
        {ScriptedAnswer{"EQ_BINARYCHISQUARE", {ControlInput::Value(kFitBySeriesRadio, 1)}, kIdOk},
         ScriptedAnswer{"EQ_BINARYCHISQUARE",
                        {ControlInput::Value(kFitBySeriesRadio, 1), ControlInput::Text(kFitSeriesEdit, "X"),
                         ControlInput::Text(kFitGroupsEdit, "4")},
                        kIdOk}});
    ASSERT_EQ(frontend.Transcript().size(), 2u);
    EXPECT_EQ(frontend.StatusLines().front(), "Please enter valid series name");
    EXPECT_NE(view.find("Grouping based upon X (randomize ties)"), std::string::npos) << view;
    EXPECT_EQ(view.find("H-L Statistic"), std::string::npos) << view;
    // Without u the ties are randomized, as in the dialog's view, and the lower-case x names the
    // same series as X.
    EXPECT_EQ(TypedView("show eq1.testfit(4, s=x)"), view);
}

}  // namespace
