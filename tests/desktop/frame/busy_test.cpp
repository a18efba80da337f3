// The frame while a command runs: Esc through the platform pump stops a
// long program loop with the user break; no second command starts under a
// running command or a modal dialog; a close asked meanwhile is held and
// asked when the command ends.
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "command/quit_request.h"
#include "core/objects/current_page.h"
#include "desktop/command_line.h"
#include "frame_fixture.h"
#include "ui/kit/dialog.h"
#include "ui/kit/message_box.h"
#include "ui/shell/ostrel_app.h"

namespace desktoptest {
namespace {

class BusyTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Type("wfcreate u 10");
        program = home.Root() + "/long.prg";
        std::ofstream(program) << "!s = 0\nfor !i = 1 to 500000000\n  !s = !s + 1\nnext\n";
    }
    // Runs the long program from the command strip; the test's timers act
    // while it runs, and Esc ends it after `stopAfterMs`.
    void RunLongProgram(int stopAfterMs) {
        QTimer::singleShot(stopAfterMs, frame.get(), [this] {
            runningAtEsc = DesktopCommandRunning();
            QTest::keyClick(frame->CommandStrip(), Qt::Key_Escape);
        });
        Type("run \"" + program + "\"");
    }

    std::string program;
    bool runningAtEsc = false;
};

TEST_F(BusyTest, EscInALongProgramLoopIsTheUserBreak) {
    RunLongProgram(150);
    EXPECT_TRUE(runningAtEsc) << "Esc came while the loop ran";
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown().front().find("User Break"), std::string::npos) << Shown().front();
    EXPECT_FALSE(DesktopCommandRunning());
}

TEST_F(BusyTest, NoSecondCommandStartsUnderARunningCommand) {
    bool refused = false;
    std::string why;
    QTimer::singleShot(80, frame.get(), [&] {
        // Typed into the strip, the keys are dropped; called directly, the
        // road refuses.
        QTest::keyClicks(frame->CommandStrip(), "series typed = 1");
        QTest::keyClick(frame->CommandStrip(), Qt::Key_Return);
        why = DesktopCommandRefusal();
        refused = !ExecuteDesktopCommandLine("series direct = 1");
    });
    RunLongProgram(200);
    EXPECT_TRUE(refused);
    EXPECT_EQ(why, "a command is running");
    EXPECT_EQ(FindPageObject("TYPED", 0), nullptr);
    EXPECT_EQ(FindPageObject("DIRECT", 0), nullptr);
    // Afterwards a line runs again.
    Type("series after = 1");
    EXPECT_NE(FindPageObject("AFTER", 0), nullptr);
}

TEST_F(BusyTest, NoCommandStartsUnderAModalDialog) {
    std::string why;
    bool refused = false;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string&) {
        why = DesktopCommandRefusal();
        refused = !ExecuteDesktopCommandLine("series direct = 1");
        shown.reject();
    });
    // A question asked outside any command, and a dialog a command opens.
    ShowMsgDialog("MSG_QUESTION_YNC", "Go on?", 1, 0);
    EXPECT_TRUE(refused);
    EXPECT_EQ(why, "a dialog is open");
    refused = false;
    Type("wfcreate");
    EXPECT_TRUE(refused);
    EXPECT_EQ(why, "a command is running");
    EXPECT_EQ(FindPageObject("DIRECT", 0), nullptr);
}

TEST_F(BusyTest, ACloseAskedMidCommandIsHeldAndAskedWhenItEnds) {
    bool heldDuring = false, visibleDuring = false;
    QTimer::singleShot(80, frame.get(), [&] {
        frame->close();
        heldDuring = frame->CloseHeld();
        visibleDuring = frame->isVisible();
    });
    std::vector<std::pair<std::string, bool>> asked;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.emplace_back(name, DesktopCommandRunning());
        shown.reject();
    });
    RunLongProgram(250);
    EXPECT_TRUE(heldDuring);
    EXPECT_TRUE(visibleDuring) << "no window closed under the command";
    // The held close comes when the command has ended: the changed
    // workfile's question, which Cancel refuses.
    QTest::qWait(50);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().first, "MSG_EXCLAMATION_YNC");
    EXPECT_FALSE(asked.front().second) << "asked after the command";
    EXPECT_FALSE(frame->CloseHeld());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(QuitRequestKind(), 0);
    EXPECT_FALSE(TheOstrelApp().QuitPosted());
}

}  // namespace
}  // namespace desktoptest
