// Commands started by a real click: Quick > Estimate Equation chosen with
// the mouse in the open menu (the menu's event is still on the stack while
// the command opens its window and the bar's menus are made again), its
// OK clicked with the mouse, several times in one session.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <string>

#include "desktop/desktop_frame.h"
#include "desktop/qt_dialog_driver.h"
#include "desktop_fixture.h"
#include "frame_fixture.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"

namespace desktoptest {
namespace {

QAction* ItemCalled(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions)
        if (action->text().remove('&').split('\t').front().trimmed() == text) return action;
    return nullptr;
}

class MenuClickTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->resize(1280, 800);
        QApplication::processEvents();
    }

    // Opens the menu bar's menu and clicks its item with the mouse.
    void ClickMenuItem(const QString& title, const QString& item) {
        QAction* top = ItemCalled(frame->menuBar()->actions(), title);
        ASSERT_TRUE(top && top->menu()) << "no menu " << title.toStdString();
        QMenu* menu = top->menu();
        menu->popup(frame->mapToGlobal(QPoint(100, 40)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* action = ItemCalled(menu->actions(), item);
        ASSERT_NE(action, nullptr) << "no item " << item.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QApplication::processEvents();
    }
};

TEST_F(MenuClickTest, QuickEstimateByMouseEstimatesEachTime) {
    Type("wfcreate u 50");
    Type("series x = @trend");
    Type("series y = 1 + 2*x + @sin(x)");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    int asked = 0;
    frame->Dialogs().SetShownCallback([&asked](QDialog& shown, const std::string& name) {
        // The last untitled equation goes when the next one comes: its
        // question is answered Yes.
        if (name != "Equation Estimation")
            if (auto* yes = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdYes)))) {
                QTest::mouseClick(yes, Qt::LeftButton);
                return;
            }
        if (name != "Equation Estimation") {
            ADD_FAILURE() << "unexpected dialog " << name;
            return shown.reject();
        }
        ++asked;
        auto* edit = shown.findChild<QLineEdit*>();
        auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
        if (!edit || !ok) {
            ADD_FAILURE() << "no specification or OK";
            return shown.reject();
        }
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, "y c x");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    for (int round = 1; round <= 3; ++round) {
        ClickMenuItem("Quick", "Estimate Equation...");
        // What the command replaced goes once the events come round.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(asked, round);
        ASSERT_TRUE(Shown().empty()) << Shown().front();
        TBaseWindow* window = WindowCaptioned("Equation: UNTITLED");
        ASSERT_NE(window, nullptr) << "round " << round;
        QMdiSubWindow* sub = frame->SubWindowOf(window);
        ASSERT_TRUE(sub && sub->isVisible()) << "round " << round;
        std::string text;
        ASSERT_TRUE(WindowViewText(*window, &text));
        EXPECT_NE(text.find("Dependent Variable: Y"), std::string::npos) << "round " << round;
    }
}

}  // namespace
}  // namespace desktoptest
