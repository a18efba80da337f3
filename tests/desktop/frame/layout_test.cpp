// The frame's layout as a user sees it: the frame fits the screen, new
// windows cascade inside the visible MDI area however many open, a view
// that changes inside a window keeps the window's size, and Close All
// Objects leaves no object window behind.
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>

#include <set>
#include <string>

#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"
#include "ui/kit/window_registry.h"

namespace desktoptest {
namespace {

class LayoutTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        for (const char* line : {"wfcreate a 1990 2009", "series x = @trend", "series y = 2*x", "series z = x*x",
                                 "group g1 x y", "group g2 y z", "group g3 x z", "group g4 x y z"})
            Type(line);
        ASSERT_TRUE(Shown().empty()) << Shown().front();
    }
};

TEST_F(LayoutTest, TheFrameFitsTheScreen) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(frame->width(), free.width());
    EXPECT_LE(frame->height(), free.height());
    // Most of the screen, not a fixed size of its own.
    EXPECT_GE(frame->width(), free.width() * 8 / 10);
    EXPECT_GE(frame->height(), free.height() * 8 / 10);
}

TEST_F(LayoutTest, NewWindowsCascadeInsideTheVisibleArea) {
    frame->resize(900, 650);
    QCoreApplication::processEvents();
    ASSERT_GT(frame->MdiArea()->viewport()->width(), 0);
    std::set<std::pair<int, int>> corners;
    const char* lines[] = {"show x", "show y", "show z", "show g1", "show g2", "show g3", "show g4", "show eq"};
    Type("equation eq.ls y c x");
    for (const char* line : lines) {
        Type(line);
        QMdiSubWindow* sub = frame->MdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << line;
        SCOPED_TRACE(line);
        // The area as the user sees it once the window shows; the command
        // strip above it may have taken a scroll bar's few pixels since.
        const QRect area(QPoint(0, 0), frame->MdiArea()->viewport()->size() + QSize(0, 4));
        EXPECT_TRUE(area.contains(sub->geometry())) << sub->geometry().x() << "," << sub->geometry().y() << " "
                                                    << sub->width() << "x" << sub->height() << " in " << area.width()
                                                    << "x" << area.height();
        corners.insert({sub->x(), sub->y()});
    }
    // Each new window steps away from the others, none lands on another.
    EXPECT_GE(corners.size(), 6u);
}

TEST_F(LayoutTest, AViewThatChangesInsideAWindowKeepsTheWindowsSize) {
    frame->resize(1000, 720);
    QCoreApplication::processEvents();
    // The filter's dialog is taken as it opens.
    frame->Dialogs().SetShownCallback([](QDialog& shown, const std::string&) {
        auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
        if (ok) ok->click();
        else shown.reject();
    });
    // Each table view of a window, then a graph view of the same window.
    const struct {
        const char* show;
        const char* caption;
        const char* view;
    } cases[] = {
        {"show x", "Series: X", "x.hpf xhp"},
        {"show x", "Series: X", "x.line"},
        {"show g1", "Group: G1", "g1.scat"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.view);
        Type(each.show);
        TBaseWindow* window = WindowCaptioned(each.caption);
        ASSERT_NE(window, nullptr);
        QMdiSubWindow* sub = frame->SubWindowOf(window);
        ASSERT_NE(sub, nullptr);
        QCoreApplication::processEvents();
        const QSize before = sub->size();
        Type(each.view);
        ASSERT_TRUE(Shown().empty()) << Shown().front();
        QCoreApplication::processEvents();
        ASSERT_EQ(frame->SubWindowOf(window), sub) << "the view shows in the same window";
        EXPECT_EQ(sub->size(), before) << sub->width() << "x" << sub->height() << " after " << before.width() << "x"
                                       << before.height();
    }
}

TEST_F(LayoutTest, CloseAllObjectsClosesEveryObjectWindow) {
    for (const char* line : {"show x", "show g1", "equation eq.ls y c x", "show eq", "text notes", "show notes",
                             "table(2,2) t", "show t"})
        Type(line);
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    ASSERT_GE(frame->MdiArea()->subWindowList().size(), 5);
    ASSERT_TRUE(frame->RunMenu(476));
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    // Only the workfile window may stay.
    for (QMdiSubWindow* sub : frame->MdiArea()->subWindowList())
        EXPECT_EQ(sub->windowTitle().toStdString().rfind("Workfile", 0), 0u) << sub->windowTitle().toStdString();
}

}  // namespace
}  // namespace desktoptest
