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
#include "ui/dialog.h"
#include "ui/frontend.h"
#include "ui/message_box.h"
#include "ui/ostrel_startup.h"

namespace {

// Runs Wald tests on a small regression and answers their dialogs from a script. A test queues its
// answers with the frontend first, then types the command; the dialogs take the answers in order,
// and the transcript keeps what they showed. Error messages take another path: the display hook
// set in SetUp appends them to this static list, which Type empties before each line and reads
// afterwards.
std::vector<std::string>& Shown() {
    static std::vector<std::string> shown;
    return shown;
}

class WaldDialogTest : public ::testing::Test {
protected:
    // Startup comes first, because the display is copied and only its message function replaced.
    // The hook and the frontend are both in place before the first line is typed.
    void SetUp() override {
        StartOstrel(OstrelStartOptions{});
        ErrorDisplay display = GetErrorDisplay();
        display.ShowMessageDialog = [](void*, const char*, const char* text) { Shown().push_back(text); };
        display_.emplace(display);
        SetFrontend(&frontend);
        Shown().clear();
        ClearError();
        Type("wfcreate u 20");
        Type("series x = @trend");
        // The sine keeps the fit from being exact. On a perfect line the standard error of C(2)
        // would be practically zero, and the Wald statistic divides by it.
        Type("series y = 1 + 0.5*x + sin(x)");
        Type("equation eq1.ls y c x");
        frontend.ClearWindowsAndStatus();
    }
    // The workfile is closed while the frontend is still registered; only then are the frontend
    // and the display hook let go.
    void TearDown() override {
        ExecuteCommandWindowLine(vstring("wfclose(noerr)"));
        SetFrontend(nullptr);
        display_.reset();
        ClearError();
    }
    // Returns the last message of the line; earlier ones stay in Shown() until the next call. The
    // pending error is cleared so that it can't affect the next line.
    std::string Type(const std::string& line) {
        Shown().clear();
        ExecuteCommandWindowLine(vstring(line.c_str()));
        ClearError();
        return Shown().empty() ? std::string() : Shown().back();
    }
    // Counts opened windows only, not refreshed ones.
    std::string LastView() const {
        for (auto it = frontend.Windows().rbegin(); it != frontend.Windows().rend(); ++it)
            if (it->event == ScriptedFrontend::ShownWindow::kOpened) return it->text;
        return "";
    }

    ScopedHome home;
    ScriptedFrontend frontend;
    std::optional<ScopedHook<RegisterErrorDisplay, GetErrorDisplay>> display_;
};

TEST_F(WaldDialogTest, CancelGivesNoTableAndNoError) {
    frontend.Answer("EQ_TEST_WALD", kIdCancel);
    EXPECT_EQ(Type("eq1.wald"), "");
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_EQ(frontend.Transcript()[0].caption, "Wald Test");
    EXPECT_EQ(LastView(), "");
}

TEST_F(WaldDialogTest, AnUnreadableTextBringsTheDialogBack) {
    // Three answers for one command: the unfinished restriction, the message box, and the
    // corrected text for the dialog that returns.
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
    // The transcript holds the text the dialog came up with, not the 10 that was typed into it.
    EXPECT_EQ(frontend.Transcript()[0].TextOf(kOneEditId), "1") << "the sample's first observation";
    const std::string asked = LastView();
    EXPECT_NE(asked.find("Restrictions evaluated at observation (t = 10)"), std::string::npos) << asked;
    frontend.Answer("SAMPLESINGLEOBS", kIdCancel);
    frontend.ClearWindowsAndStatus();
    EXPECT_EQ(Type("eq1.wald c(2)*x=5"), "");
    // The records were cleared after the first table, so a table found here would come from the
    // cancelled command.
    EXPECT_EQ(LastView().find("Wald Test:"), std::string::npos) << "Cancel: no table";
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
}

}  // namespace
