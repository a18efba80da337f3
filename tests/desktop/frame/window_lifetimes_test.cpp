// The lives of the desktop's views over the window models: a view that a
// window replaces, or whose window closes, lets go of its model's table or
// graph while that still exists, and no view is left over one that went.
// Each sequence is one a user types: open a workfile, show a series,
// estimate, close windows, leave with the save question answered.
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/pane_views.h"
#include "desktop/qt_dialog_driver.h"
#include "command/quit_request.h"
#include "core/objects/current_page.h"
#include "frame_fixture.h"
#include "output/table/table.h"
#include "ui/kit/base_window.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/message_box.h"
#include "ui/kit/sub_window.h"
#include "ui/shell/ostrel_app.h"
#include "ui/table/table_pane.h"
#include "ui/text/text_window.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace desktoptest {
namespace {

class WindowLifetimesTest : public FrameTest {
protected:
    // A quarterly workfile saved and opened again, as one the terminal
    // wrote: GDP, consumption and income with their growth rates.
    void OpenMacroWorkfile() {
        // The save asks for its options, OK takes them; a new untitled
        // equation replaces the last one, Yes lets that go.
        frame->Dialogs().SetShownCallback([](QDialog& shown, const std::string& name) {
            const int button = name == "WF_SAVEOPT" ? kIdOk : name == "OBJ_DEL_UNTITLED" ? kIdYes : 0;
            auto* press = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(button)));
            if (button && press) return press->click();
            ADD_FAILURE() << "unexpected dialog " << name;
            shown.reject();
        });
        const std::string path = home.Root() + "/macro.wf1";
        const std::vector<std::string> lines = {
            "wfcreate q 1960q1 1999q4", "rndseed 7", "series gdp = 100 + @trend + nrnd",
            "series lc = log(60 + @trend + nrnd)", "series ly = log(80 + @trend + nrnd)", "series dlc = d(lc)",
            "series dly = d(ly)", "wfsave \"" + path + "\"", "wfclose", "wfopen \"" + path + "\""};
        for (const std::string& line : lines) Type(line);
        ASSERT_TRUE(Shown().empty()) << Shown().front();
    }

    // Runs the posted deletes of the views that went, as the event loop
    // does once the command has returned.
    static void RunPostedDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Every table view in the frame shows the table its window's pane
    // shows now; none draws one that went.
    void ExpectEveryTableViewOverItsPane() {
        for (QMdiSubWindow* sub : frame->MdiArea()->subWindowList()) {
            for (TablePaneView* view : sub->findChildren<TablePaneView*>()) {
                if (!view->Model()) continue;
                TBaseWindow* window = nullptr;
                for (int index = 0; index < OpenWindowCount(); ++index)
                    if (frame->SubWindowOf(OpenWindowAt(index)) == sub) window = OpenWindowAt(index);
                ASSERT_NE(window, nullptr) << "a table view outside every window";
                ASSERT_NE(window->Pane(), nullptr) << window->Caption();
                EXPECT_EQ(static_cast<void*>(view->Model()->GetTable()), static_cast<void*>(window->Pane()->View()))
                    << window->Caption();
            }
        }
    }
};

TEST_F(WindowLifetimesTest, ViewsReplacedAndClosedLetGoBeforeTheirTablesGo) {
    OpenMacroWorkfile();
    struct Step {
        const char* line;
        const char* caption;
    } steps[] = {
        {"show gdp", "Series: GDP"},
        {"ls dlc c dlc(-1) dly dly(-1)", "Equation: UNTITLED"},
        // Another view of the same window: the spreadsheet's table goes.
        {"gdp.stats", "Series: GDP"},
        {"gdp.sheet", "Series: GDP"},
        // A named estimation opens no window.
        {"equation eq1.ls dlc c dly", nullptr},
        {"show eq1", "Equation: EQ1"},
        {"eq1.resids", "Equation: EQ1"},
        {"show gdp dlc", "Group: UNTITLED"},
        // A new untitled equation takes the last one's place.
        {"ls dly c dly(-1) dlc", "Equation: UNTITLED"},
        {"wfstats", "Workfile: "},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line);
        Type(step.line);
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        if (step.caption) {
            EXPECT_NE(WindowCaptioned(step.caption), nullptr);
        }
        ExpectEveryTableViewOverItsPane();
        RunPostedDeletes();
    }
    // The windows close one by one; the statistics window goes with its
    // workfile.
    for (const char* caption : {"Group: UNTITLED", "Equation: UNTITLED", "Equation: EQ1", "Series: GDP"}) {
        SCOPED_TRACE(caption);
        TBaseWindow* window = WindowCaptioned(caption);
        ASSERT_NE(window, nullptr);
        window->DestroyAndUnregister();
        RunPostedDeletes();
        ExpectEveryTableViewOverItsPane();
    }
    ASSERT_NE(WindowCaptioned("Workfile: "), nullptr);
    Type("wfclose");
    RunPostedDeletes();
    EXPECT_EQ(WindowCaptioned("Workfile: "), nullptr);
    EXPECT_TRUE(frame->findChildren<TablePaneView*>().empty());
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// A view that goes on its own, while its window and pane stay: the table
// view forgets the table without touching it and paints nothing, and the
// window's next refresh makes its view again over what the pane shows now.
TEST_F(WindowLifetimesTest, AViewThatGoesOnItsOwnIsForgottenThenMadeAgain) {
    OpenMacroWorkfile();
    Type("gdp.stats");
    TBaseWindow* window = WindowCaptioned("Series: GDP");
    ASSERT_TRUE(window && window->Pane() && window->Pane()->OwnsView());
    QMdiSubWindow* sub = frame->SubWindowOf(window);
    ASSERT_NE(sub, nullptr);
    auto* shown = sub->findChild<TablePaneView*>();
    ASSERT_TRUE(shown && shown->Model());
    delete window->Pane()->View();
    EXPECT_EQ(shown->Model(), nullptr);
    EXPECT_FALSE(shown->PaintModel().isNull());
    RunPostedDeletes();
    frontend->RefreshWindow(*window);
    RunPostedDeletes();
    EXPECT_TRUE(sub->findChildren<TablePaneView*>().empty()) << "the pane shows no table now";
    EXPECT_NE(sub->widget()->findChild<QWidget*>("pane-view"), nullptr);
}

// Leaving the desktop with its windows open: the frame's close asks about
// the changed workfile, No leaves it unsaved and Yes saves it; then every
// window closes, each over its objects, and the workfile the statistics
// window showed stays open.
class LeavingTest : public WindowLifetimesTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        // The frame shut down with the quit and forgot its command window,
        // which the strip still owns: the fixture's closing must leave it.
        TheFrame().commandWindow = &frame->StripModel().Window();
        WindowLifetimesTest::TearDown();
        CancelQuitRequest();
        TheOstrelApp().Reset();
        ResetFrame();
    }
};

TEST_P(LeavingTest, EveryWindowClosesOverItsObjectsAndTheWorkfileStays) {
    const int answer = GetParam();
    OpenMacroWorkfile();
    for (const char* line : {"series z = dlc - dly", "show gdp", "wfstats", "ls dlc c dlc(-1) dly dly(-1)", "show z"})
        Type(line);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    workbook* book = GetCurrentWorkbook();
    ASSERT_NE(book, nullptr);
    std::vector<std::string> asked;
    // Yes: the workfile goes back to the file it was opened from, with no
    // file asked for and no question about replacing it; only the save's
    // options are shown.
    const std::string path = home.Root() + "/macro.wf1";
    const auto sizeBefore = std::filesystem::file_size(path);
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name);
        const int button = name == "MSG_EXCLAMATION_YNC" ? answer : name == "WF_SAVEOPT" ? kIdOk : 0;
        auto* press = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(button)));
        if (button && press) return press->click();
        ADD_FAILURE() << "unexpected dialog " << name;
        shown.reject();
    });
    frame->close();
    RunPostedDeletes();
    EXPECT_TRUE(TheOstrelApp().QuitPosted());
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), "MSG_EXCLAMATION_YNC");
    if (answer == kIdYes) EXPECT_EQ(asked, (std::vector<std::string>{"MSG_EXCLAMATION_YNC", "WF_SAVEOPT"}));
    else EXPECT_EQ(asked, std::vector<std::string>{"MSG_EXCLAMATION_YNC"});
    EXPECT_TRUE(frame->findChildren<TablePaneView*>().empty() || [&] {
        for (TablePaneView* view : frame->findChildren<TablePaneView*>())
            if (view->Model()) return false;
        return true;
    }()) << "no view keeps a table";
    int left = 0;
    for (int index = 0; index < OpenWindowCount(); ++index) left += OpenWindowAt(index)->Kind() == kWindowObject;
    EXPECT_EQ(left, 0);
    ASSERT_EQ(OpenWorkbookCount(), 1) << "the workfile outlives its windows";
    EXPECT_EQ(OpenWorkbookAt(0), book);
    EXPECT_NE(FindPageObject("Z", 0), nullptr);
    // Saved, the file holds Z too.
    EXPECT_EQ(std::filesystem::file_size(path) > sizeBefore, answer == kIdYes);
}

INSTANTIATE_TEST_SUITE_P(NoAndYes, LeavingTest, ::testing::Values(kIdNo, kIdYes));

}  // namespace
}  // namespace desktoptest
