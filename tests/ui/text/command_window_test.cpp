// The command window's strip: dragged to resize the window, never below 30
// pixels nor into the status bar, with the pointer put back where the
// height stopped; and the strip's active mark.
#include "ui/text/text_window.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/scoped_home.h"
#include "ui/shell/ostrel_frame.h"
#include "../ui_fixture.h"

namespace {

class CommandWindowTest : public uitest::KitTest {};

// One press starts a drag that runs through all the cases, each move starting from the height the
// last one left. The new height is the pointer's y held between 30 and the frame's client height,
// wherever in the strip the press fell: pressed near 120 and moved to 200, the window is 200 high.
TEST_F(CommandWindowTest, DraggingTheStripResizesBetween30PixelsAndTheStatusBar) {
    auto* window = new CommandWindow;
    ASSERT_TRUE(window->CreateFrame(true));
    ASSERT_EQ(TheCommandWindow(), window);
    EXPECT_EQ(TheFrame().commandWindow, window);
    EXPECT_EQ(window->Width(), 600);
    const int strip = window->StripHeight();
    const int frameHeight = TheFrame().clientHeight;
    ScriptedEventDriver mouse(window, &window->Requests());
    // A press above the strip does not drag.
    mouse.Replay({InputEvent::Press(100, 5), InputEvent::Move(100, 200)});
    EXPECT_EQ(window->Height(), 120);
    struct Case {
        int x, y;
        int height;
        // Relative moves asked of the pointer, empty while it stays within the limits. At y = 10
        // the height stops at 30, so the pointer goes down by 20; at x = -40 it goes right by 40
        // while the height still follows y.
        std::vector<std::pair<int, int>> warps;
    } cases[] = {
        {100, 200, 200, {}},
        {100, 10, 30, {{0, 20}}},
        {100, frameHeight + 50, frameHeight, {{0, -50}}},
        {-40, 150, 150, {{40, 0}}},
    };
    // The strip is the bottom part of the window, still 120 high here, so this point lies just
    // inside its upper edge.
    mouse.Deliver(InputEvent::Press(100, 120 - strip + 1));
    EXPECT_TRUE(window->Requests().captured);
    for (const Case& c : cases) {
        // The requests pile up over the drag; clearing them leaves those of this move alone.
        window->Requests().warps.clear();
        mouse.Deliver(InputEvent::Move(c.x, c.y));
        EXPECT_EQ(window->Height(), c.height) << c.y;
        EXPECT_EQ(window->Requests().warps, c.warps) << c.y;
        EXPECT_EQ(TheOstrelFrame().commandWindowHeight, c.height);
        // The pane gets what the strip leaves, so the two together fill the window at every
        // height.
        EXPECT_EQ(window->Pane()->Rect().Height(), c.height - strip);
    }
    mouse.Deliver(InputEvent::Release(100, 150));
    EXPECT_FALSE(window->Requests().captured);
    // After the release a move no longer drags: the height stays at the 150 of the last case.
    mouse.Deliver(InputEvent::Move(100, 60));
    EXPECT_EQ(window->Height(), 150);
}

TEST_F(CommandWindowTest, TheStripRepaintsOnlyWhenItsActiveStateChanges) {
    auto* window = new CommandWindow;
    ASSERT_TRUE(window->CreateFrame(true));
    TOstrelFrame& frame = TheOstrelFrame();
    frame.active = true;
    frame.currentWindow = window;
    window->UpdateActiveMark();
    // The second call finds the state unchanged and must not repaint, so the count below is 1
    // after two calls.
    window->UpdateActiveMark();
    EXPECT_TRUE(window->StripShowsActive());
    EXPECT_EQ(window->StripRepaints(), 1);
    frame.active = false;
    window->UpdateActiveMark();
    EXPECT_FALSE(window->StripShowsActive());
    EXPECT_EQ(window->StripRepaints(), 2);
}

// A workfile window that counts its saves.
class SavingWindow : public uitest::PlainWindow {
public:
    SavingWindow() : PlainWindow("Workfile", "macro.wf1", kWindowWorkfile) {}
    // Writes nothing and returns the new count, so the first call returns 1.
    int Save() override { return ++saves; }
    int saves = 0;
};

TEST_F(CommandWindowTest, SaveAsksWhetherTheCommandsOrTheWorkfileAreSaved) {
    ScopedHome home;
    char* before = getcwd(nullptr, 0);
    // The working directory moves into the scoped home, so that commandlog.txt, named without a
    // folder, lands where home.Path looks for it.
    ASSERT_EQ(chdir(home.Root().c_str()), 0);
    SetCurrentWorkfile(uitest::MakeBook("MACRO"));
    auto* workfileWindow = new SavingWindow;
    ASSERT_TRUE(workfileWindow->CreateFrame(true));
    SetActiveWorkfileWindow(workfileWindow);
    auto* window = new CommandWindow;
    ASSERT_TRUE(window->CreateFrame(true));
    window->Client().SetText("ls y c x\r");
    struct Case {
        ScriptedAnswer answer;
        // The running total, not the saves of this case: the second case saves the workfile once,
        // and the third, which picks the commands, leaves the total at 1. The case that writes the
        // log comes last, because the file would still be there for any case after it.
        int workfileSaves;
        bool logWritten;
    } cases[] = {
        {{"SAVE_CWIN", {}, kIdCancel}, 0, false},
        {{"SAVE_CWIN", {}, kIdOk}, 1, false},
        {{"SAVE_CWIN", {ControlInput::Value(6500, 1)}, kIdOk}, 1, true},
    };
    for (const Case& c : cases) {
        driver.ClearTranscript();
        driver.Answer(c.answer);
        window->Save();
        // No answer left over means that the dialog was really asked.
        EXPECT_EQ(driver.PendingAnswers(), 0u);
        EXPECT_EQ(workfileWindow->saves, c.workfileSaves);
        std::ifstream log(home.Path("commandlog.txt"), std::ios::binary);
        EXPECT_EQ(log.good(), c.logWritten);
        if (c.logWritten) {
            // The carriage return of the text becomes a \r\n pair, and one more pair ends the
            // file.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()), "ls y c x\r\n\r\n");
        }
        ASSERT_EQ(driver.Transcript().size(), 1u);
        EXPECT_EQ(driver.Transcript()[0].TextOf(6500), "Save &Commands as commandlog.txt");
        EXPECT_EQ(driver.Transcript()[0].TextOf(6501), "Save &Workfile as " + workfileWindow->GetTitle());
    }
    // Leaves the scoped home before it goes out of scope, and puts back the directory for the
    // tests that follow.
    ASSERT_EQ(chdir(before), 0);
    // getcwd with a null buffer returned memory from malloc, which the caller must free.
    free(before);
}

}  // namespace
