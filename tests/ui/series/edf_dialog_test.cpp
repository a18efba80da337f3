// The EDF test view typed in the command window opens its dialog: Cancel
// gives no window and no error, OK runs the test the dialog describes.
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
#include "ui/shell/ostrel_startup.h"
#include "../typed_session.h"

namespace {

class EdfDialogTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate u 12");
        Type("series y = 1 + @trend + @trend^2 / 10");
        frontend.ClearWindowsAndStatus();
    }
};

TEST_F(EdfDialogTest, CancelGivesNoTableAndNoError) {
    frontend.Answer("EDF_Test", kIdCancel);
    EXPECT_EQ(Type("y.edftest"), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(LastView(), "");
}

TEST_F(EdfDialogTest, OkRunsTheChosenTest) {
    // The dialog opens on the typed type; choosing Uniform (8) with a = 0
    // tests that instead.
    frontend.Answer("EDF_Test", kIdOk, {ControlInput::Value(2506, 8), ControlInput::Text(2501, "0")});
    EXPECT_EQ(Type("show y.edftest(type=logistic)"), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    int shownChoice = -1;
    for (const ShownDialog::Page& page : frontend.Transcript()[0].pages)
        for (const DialogControl& control : page.controls)
            if (control.id == 2506) shownChoice = control.value;
    EXPECT_EQ(shownChoice, 6);
    const std::string view = LastView();
    EXPECT_NE(view.find("Hypothesis: Uniform"), std::string::npos) << view;
    EXPECT_NE(view.find("* Fixed parameter value"), std::string::npos) << view;
}

}  // namespace
