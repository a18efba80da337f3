// A program runs from its own window: the Run button of its bar and Run
// of its right-button menu run the text shown, and what it makes appears
// in the workfile window's list.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <string>

#include "desktop/edit_view.h"
#include "desktop/pane_views.h"
#include "frame_fixture.h"
#include "ui/kit/base_window.h"
#include "ui/kit/window_registry.h"
#include "ui/lists/holder_window.h"
#include "ui/text/text_window.h"
#include "workfile/pages/workbook.h"

namespace desktoptest {
namespace {

class ProgramRunTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->resize(1280, 800);
        Type("wfcreate(wf=runs) u 10");
        const std::string path = home.Root() + "/make.prg";
        std::ofstream(path) << "series made = @trend\n";
        Type("open \"" + path + "\"");
        ASSERT_TRUE(Shown().empty()) << Shown().front();
        program = WindowCaptioned(path);
        ASSERT_NE(program, nullptr);
        ASSERT_NE(dynamic_cast<TProgramWindow*>(program), nullptr);
    }

    static void Settle() {
        for (int round = 0; round < 3; ++round) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Whether the workfile window lists the object.
    bool WorkfileLists(const std::string& name) {
        TBaseWindow* window = TheOpenWorkfiles().FindWindow(LookupWorkbook("runs"));
        QMdiSubWindow* sub = window ? frame->SubWindowOf(window) : nullptr;
        auto* list = sub ? sub->widget()->findChild<HolderListView*>() : nullptr;
        if (!list) return false;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(Qt::UserRole).toString().toStdString() == name) return true;
        return false;
    }

    TBaseWindow* program = nullptr;
};

TEST_F(ProgramRunTest, TheRunButtonRunsTheProgramShown) {
    ASSERT_FALSE(WorkfileLists("MADE"));
    QMdiSubWindow* sub = frame->SubWindowOf(program);
    ASSERT_NE(sub, nullptr);
    QPushButton* run = nullptr;
    for (QPushButton* button : sub->findChildren<QPushButton*>())
        if (button->text().remove('&') == "Run") run = button;
    ASSERT_NE(run, nullptr);
    QTest::mouseClick(run, Qt::LeftButton);
    Settle();
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_TRUE(WorkfileLists("MADE"));
    // The run's word leaves the status bar with the run.
    EXPECT_FALSE(frame->StatusText().startsWith("Running program")) << frame->StatusText().toStdString();
}

TEST_F(ProgramRunTest, RunOfTheRightButtonMenuRunsTheTextAsEdited) {
    QMdiSubWindow* sub = frame->SubWindowOf(program);
    auto* view = sub->widget()->findChild<EditClientView*>();
    ASSERT_TRUE(view && view->Client());
    // An edit made in the window is what runs.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view, "series edited = 1");
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(20, 8));
    Settle();
    QMenu* menu = view->findChild<QMenu*>("context-menu");
    ASSERT_NE(menu, nullptr);
    QAction* run = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().remove('&').startsWith("Run")) run = action;
    ASSERT_NE(run, nullptr);
    // Clicked with the mouse: the program runs while the menu's click is
    // still being delivered.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(run).center());
    Settle();
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_TRUE(WorkfileLists("MADE"));
    EXPECT_TRUE(WorkfileLists("EDITED"));
}

}  // namespace
}  // namespace desktoptest
