// The ML estimation options dialog through the scripted driver: the record
// it shows and gives back, and a likelihood object estimated through it
// with bad entries corrected before the run.
#include <cmath>
#include <string>

#include "core/numbers/na.h"
#include "data/series/series.h"
#include "estimation/statespace/logl_object.h"
#include "estimation/statespace/ml_options.h"
#include "estimation/statespace/state_space.h"
#include "ui/estimation/ml_options_dialog.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

// Tests the ML options dialog first on a bare MLEstOptions and then through EstimateWithDialog of
// a likelihood object and of a state space object. The dialog record works on the caller's
// options: OK writes the answers into them and Cancel leaves them as they were. The estimating
// objects keep the accepted choices as option strings, which the tests read by position.
class MLOptionsDialogTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterMLOptionsDialogWithTheKit();
    }
};

TEST_F(MLOptionsDialogTest, ShowsTheRecordAndReturnsTheAnswers) {
    MLEstOptions record;
    record.sampleText = "1 100";
    record.maxIterationsText = "500";
    record.convergenceText = "0.0001";
    driver.Answer("ML_ADVEST", kIdOk,
                  {ControlInput::Value(kMLBhhhRadio, 1), ControlInput::Text(kMLMaxIterationsEdit, "50"),
                   ControlInput::Value(kMLSpeedRadio, 1)});
    MLOptionsDialogRecord dialog(record);
    ASSERT_EQ(RunDialog("ML_ADVEST", dialog), 1);
    // This reference is read only before the second run, which shows the dialog again.
    const ShownDialog& shown = driver.Transcript().at(0);
    EXPECT_EQ(shown.caption, "Estimation");
    EXPECT_EQ(shown.TextOf(kMLSampleEdit), "1 100");
    EXPECT_EQ(shown.TextOf(kMLConvergenceEdit), "0.0001");
    EXPECT_EQ(record.bhhh, 1);
    EXPECT_EQ(record.marquardt, 0);
    EXPECT_EQ(record.speed, 1);
    EXPECT_EQ(record.accuracy, 0);
    // BHHH gives B and the typed 50 gives M=50, while the convergence was not touched and comes
    // from the record. The sample has no item in this list.
    EXPECT_EQ(record.ToOptionItems(), (std::vector<std::string>{"B", "M=50", "C=0.0001", "DERIV=F", "-SHOWOPTS"}));
    driver.Answer("ML_ADVEST", kIdCancel, {ControlInput::Text(kMLMaxIterationsEdit, "7")});
    EXPECT_EQ(RunDialog("ML_ADVEST", dialog), 0);
    EXPECT_EQ(record.maxIterationsText, "50");
}

TEST_F(MLOptionsDialogTest, LikelihoodEstimatedThroughTheDialog) {
    CreateUndatedPage(nullptr, 50, nullptr, nullptr);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    ASSERT_NE(page, nullptr);
    auto* y = new series("Y", 1, 1, kSeriesStored);
    auto* ll = new series("LL", 1, 1, kSeriesStored);
    for (int t = 0; t < 50; ++t) y->SetValue(t, std::sin(t + 1.0) + 0.1 * (t + 1));
    page->AddObject(y);
    page->AddObject(ll);
    MLEobject o;
    // C(2) starts at 1 because the formula divides by it and takes its log, neither of which works
    // at 0. With C(1) at 0 the first value of LL is simply log(@dnorm(Y)).
    o.SetText("@logl LL\r\nLL = log(@dnorm((Y - C(1))/C(2))) - log(C(2))\r\n@param C(1) 0 C(2) 1\r\n");
    // All three bad entries are reset at one OK; the second showing
    // accepts the corrected values.
    driver.Answer("ML_ADVEST", kIdOk,
                  {ControlInput::Text(kMLMaxIterationsEdit, "-5"), ControlInput::Text(kMLConvergenceEdit, "0"),
                   ControlInput::Text(kMLSampleEdit, "")});
    // The correction shows the dialog a second time within the same call, so a second answer must
    // be waiting; its empty input list accepts what is shown.
    driver.Answer("ML_ADVEST", kIdOk, {});
    EXPECT_EQ(o.EstimateWithDialog(), 1) << ErrorCode();
    ASSERT_EQ(driver.Transcript().size(), 2u);
    const ShownDialog& again = driver.Transcript()[1];
    EXPECT_EQ(again.TextOf(kMLMaxIterationsEdit), "500");
    EXPECT_EQ(again.TextOf(kMLConvergenceEdit), "0.0001");
    EXPECT_EQ(again.TextOf(kMLSampleEdit), "@ALL");
    // BHHH was not chosen, so no B leads the list: M=500 moves to position 0 and -SHOWOPTS to
    // position 3, one place earlier than with B.
    EXPECT_EQ(o.options[0], "M=500");
    EXPECT_EQ(o.options[3], "-SHOWOPTS");
    EXPECT_TRUE(o.IsEstimated());
}

}  // namespace

namespace {

TEST_F(MLOptionsDialogTest, StateSpaceEstimatedThroughTheDialog) {
    CreateUndatedPage(nullptr, 40, nullptr, nullptr);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    ASSERT_NE(page, nullptr);
    auto* y = new series("Y", 1, 1, kSeriesStored);
    for (int t = 0; t < 40; ++t) y->SetValue(t, std::sin(0.3 * t) + 0.05 * t);
    page->AddObject(y);
    StateSpace ss;
    // EXP keeps both variances positive whatever values the search tries; the starting values -2
    // and -3 give about 0.135 and 0.050.
    ss.text = "@signal Y = SV1 + [VAR = EXP(C(1))]\r\n@state SV1 = SV1(-1) + [VAR = EXP(C(2))]\r\n@param C(1) -2 C(2) -3\r\n";
    // BHHH over the first 30 observations.
    driver.Answer("ML_ADVEST", kIdOk,
                  {ControlInput::Value(kMLBhhhRadio, 1), ControlInput::Text(kMLSampleEdit, "1 30")});
    EXPECT_EQ(ss.EstimateWithDialog(), 1) << ErrorCode();
    EXPECT_EQ(ss.options[0], "B");
    EXPECT_EQ(ss.nobs, 30);
    // This step relies on the successful run above, which left the estimates that Cancel must not
    // discard.
    driver.Answer("ML_ADVEST", kIdCancel, {});
    EXPECT_EQ(ss.EstimateWithDialog(), 0);
    EXPECT_TRUE(ss.IsEstimated()) << "Cancel keeps the estimates";
}

}  // namespace
