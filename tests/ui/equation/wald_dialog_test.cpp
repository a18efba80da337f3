// The Wald test typed in the command window: without restrictions it opens
// the restriction dialog (Cancel: no table and no error; a text that does
// not parse brings the dialog back after "Invalid specification"), and a
// restriction that reads data asks for the observation it is evaluated at.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command/program/program_executor.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"
#include "ui/kit/dialog.h"
#include "ui/kit/frontend.h"
#include "ui/kit/message_box.h"
#include "ui/shell/ostrel_startup.h"
#include "../typed_session.h"

namespace {

class WaldDialogTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate u 20");
        Type("series x = @trend");
        Type("series y = 1 + 0.5*x + sin(x)");
        Type("equation eq1.ls y c x");
        frontend.ClearWindowsAndStatus();
    }
};

TEST_F(WaldDialogTest, CancelGivesNoTableAndNoError) {
    frontend.Answer("EQ_TEST_WALD", kIdCancel);
    EXPECT_EQ(Type("eq1.wald"), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].caption, "Wald Test");
    EXPECT_EQ(LastView(), "");
}

TEST_F(WaldDialogTest, AnUnreadableTextBringsTheDialogBack) {
    frontend.Answer("EQ_TEST_WALD", kIdOk, {ControlInput::Text(kOneEditId, "c(2)=")});
    frontend.Answer("MSG_ERROR", kIdOk);
    frontend.Answer("EQ_TEST_WALD", kIdOk, {ControlInput::Text(kOneEditId, "c(2)=0.5")});
    EXPECT_EQ(Type("show eq1.wald"), "");
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    ASSERT_EQ(frontend.Transcript().size(), 3u);
    EXPECT_EQ(frontend.Transcript()[1].TextOf(101), "Invalid specification");
    const std::string view = LastView();
    EXPECT_NE(view.find("Wald Test:"), std::string::npos) << view;
    EXPECT_NE(view.find("C(2)"), std::string::npos) << view;
    // The typed form gives the same table.
    frontend.ClearWindowsAndStatus();
    EXPECT_EQ(Type("show eq1.wald c(2)=0.5"), "");
    EXPECT_EQ(LastView(), view);
}

TEST_F(WaldDialogTest, ARestrictionOnDataAsksForItsObservation) {
    // c(2)*x = 5 at observation 10, where x is 9: W = ((9 b - 5) / (9 se))^2.
    frontend.Answer("SAMPLESINGLEOBS", kIdOk, {ControlInput::Text(kOneEditId, "10")});
    EXPECT_EQ(Type("show eq1.wald c(2)*x=5"), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].caption, "Observation");
    EXPECT_EQ(frontend.Transcript()[0].TextOf(kOneEditId), "1") << "the sample's first observation";
    const std::string asked = LastView();
    EXPECT_NE(asked.find("Restrictions evaluated at observation (t = 10)"), std::string::npos) << asked;
    frontend.Answer("SAMPLESINGLEOBS", kIdCancel);
    frontend.ClearWindowsAndStatus();
    EXPECT_EQ(Type("eq1.wald c(2)*x=5"), "");
    EXPECT_EQ(LastView().find("Wald Test:"), std::string::npos) << "Cancel: no table";
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
}

}  // namespace
