// Every way a user closes a window takes the same road: the close box of
// its title bar, Window > Close, Ctrl+F4, and the deletion of its object.
// The untitled-object question is asked then (or never), the window and
// its sub-window go, and the Window menu lists it no more. A workfile's
// window closes its workfile, asking to save only when it changed.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "desktop/desktop_frame.h"
#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"
#include "workfile/pages/workbook.h"

namespace desktoptest {
namespace {

constexpr int kWindowClose = 470;

enum class CloseWay { kCloseBox, kWindowMenu, kCtrlF4 };

class ClosingTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->resize(1280, 800);
        // Every question is recorded with its text and answered Yes.
        frame->Dialogs().SetShownCallback([this](QDialog& shown, const std::string& name) {
            auto* text = shown.findChild<QLabel*>(QString::fromStdString(ControlWidgetName(101)));
            auto* message = shown.findChild<QLabel*>(QString::fromStdString(ControlWidgetName(102)));
            asked.push_back(name + ": " + (text ? text->text().toStdString() : "") +
                            (message ? message->text().toStdString() : ""));
            if (auto* yes = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdYes))))
                return yes->click();
            if (auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk))))
                return ok->click();
            shown.reject();
        });
    }

    std::vector<std::string> asked;
};

class WindowCloseTest : public ClosingTest, public ::testing::WithParamInterface<CloseWay> {
protected:
    // Closes the window the way the user chose, then lets the events that
    // follow run.
    void CloseBy(CloseWay way, TBaseWindow* window) {
        QMdiSubWindow* sub = frame->SubWindowOf(window);
        ASSERT_NE(sub, nullptr);
        frame->MdiArea()->setActiveSubWindow(sub);
        QApplication::processEvents();
        switch (way) {
            case CloseWay::kCloseBox: sub->close(); break;
            case CloseWay::kWindowMenu: frame->RunMenu(kWindowClose); break;
            case CloseWay::kCtrlF4:
                frame->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
                QTest::keyClick(sub, Qt::Key_F4, Qt::ControlModifier);
                break;
        }
        for (int round = 0; round < 3; ++round) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The captions the Window menu lists.
    std::vector<std::string> WindowMenuList() {
        std::vector<std::string> listed;
        for (QAction* top : frame->menuBar()->actions())
            if (top->menu() && top->text().remove('&') == "Window")
                for (QAction* item : top->menu()->actions())
                    if (item->objectName() == "window-list-item") listed.push_back(item->text().toStdString());
        return listed;
    }

    bool Lists(const std::string& caption) {
        for (const std::string& item : WindowMenuList())
            if (item.find(caption) != std::string::npos) return true;
        return false;
    }

    int WorkbooksNamed(const std::string& name) {
        int count = 0;
        for (int index = 0; index < OpenWorkbookCount(); ++index)
            if (OpenWorkbookAt(index)->GetWorkfileName() == name) ++count;
        return count;
    }
};

TEST_P(WindowCloseTest, AnUntitledGroupIsAskedAboutOnceWhenItsWindowCloses) {
    Type("wfcreate u 20");
    Type("series x = @trend");
    Type("series y = x^2");
    Type("show x y");
    TBaseWindow* group = WindowCaptioned("Group: UNTITLED");
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(Lists("Group: UNTITLED"));
    asked.clear();
    CloseBy(GetParam(), group);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Delete Untitled GROUP?"), std::string::npos) << asked[0];
    EXPECT_EQ(WindowCaptioned("Group: UNTITLED"), nullptr);
    EXPECT_FALSE(Lists("Group: UNTITLED"));
    for (QMdiSubWindow* sub : frame->MdiArea()->subWindowList())
        EXPECT_FALSE(sub->windowTitle().startsWith("Group:")) << "still in the area";
    // Nothing of the closed window is asked about later.
    asked.clear();
    Type("show x y");
    Type("series z = 1");
    EXPECT_TRUE(asked.empty()) << asked.front();
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

TEST_P(WindowCloseTest, AWorkfileWindowClosesItsWorkfileAskingOnlyWhenItChanged) {
    const std::string path = home.Root() + "/closing.wf1";
    Type("wfcreate(wf=closing) u 20");
    Type("series x = @trend");
    Type("wfsave \"" + path + "\"");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    TBaseWindow* window = WindowCaptioned("Workfile: CLOSING");
    ASSERT_NE(window, nullptr);
    asked.clear();
    CloseBy(GetParam(), window);
    EXPECT_TRUE(asked.empty()) << asked.front();
    EXPECT_EQ(WorkbooksNamed("CLOSING"), 0);
    EXPECT_EQ(WindowCaptioned("Workfile: CLOSING"), nullptr);
    EXPECT_FALSE(Lists("Workfile: CLOSING"));

    // Opened again it is there once; changed, its close asks once.
    Type("wfopen \"" + path + "\"");
    EXPECT_EQ(WorkbooksNamed("CLOSING"), 1);
    Type("series y = 2*x");
    window = WindowCaptioned("Workfile: CLOSING");
    ASSERT_NE(window, nullptr);
    CloseBy(GetParam(), window);
    // Yes saves it, with the save's own options.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "MSG_EXCLAMATION_YNC: Workfile \"CLOSING\" has changed!\r\n\r\nSave?");
    EXPECT_EQ(asked[1].rfind("WF_SAVEOPT", 0), 0u) << asked[1];
    EXPECT_EQ(WorkbooksNamed("CLOSING"), 0);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowCloseTest,
                         ::testing::Values(CloseWay::kCloseBox, CloseWay::kWindowMenu, CloseWay::kCtrlF4),
                         [](const ::testing::TestParamInfo<CloseWay>& info) {
                             switch (info.param) {
                                 case CloseWay::kCloseBox: return std::string("CloseBox");
                                 case CloseWay::kWindowMenu: return std::string("WindowMenu");
                                 case CloseWay::kCtrlF4: return std::string("CtrlF4");
                             }
                             return std::string();
                         });

// A named object's deletion closes its window without a question, and the
// Window menu drops it.
TEST_F(ClosingTest, DeletingAnObjectClosesItsWindowAndTheWindowMenuDropsIt) {
    Type("wfcreate u 20");
    Type("series x = @trend");
    Type("group g x");
    Type("show g");
    ASSERT_NE(WindowCaptioned("Group: G"), nullptr);
    asked.clear();
    Type("delete g");
    QApplication::processEvents();
    // Only the deletion's own question.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Delete G from workfile?"), std::string::npos) << asked[0];
    EXPECT_EQ(WindowCaptioned("Group: G"), nullptr);
    for (QMdiSubWindow* sub : frame->MdiArea()->subWindowList())
        EXPECT_FALSE(sub->windowTitle().startsWith("Group: G")) << "still in the area";
    for (QAction* top : frame->menuBar()->actions()) {
        if (!top->menu() || top->text().remove('&') != "Window") continue;
        for (QAction* item : top->menu()->actions())
            EXPECT_EQ(item->text().indexOf("Group: G"), -1) << item->text().toStdString();
    }
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

}  // namespace
}  // namespace desktoptest
