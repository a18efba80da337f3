// Object windows' button bars and their View, Proc and Object menus as a
// user works them: every bar shows its kind's buttons with their captions
// whole, the View and Proc buttons and menus list the object's views and
// procedures and each item reaches its view or its dialog, the right button
// gives the window's menu, and a procedure's view opens the object's window.
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "desktop/object_menus.h"
#include "desktop/pane_views.h"
#include "frame_fixture.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"

namespace desktoptest {
namespace {

class ObjectMenusTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        for (const char* line : {"wfcreate a 1990 2009", "series x = @trend", "series y = 2*x + @sin(x)",
                                 "equation eq1.ls y c x"})
            Type(line);
        ASSERT_TRUE(Shown().empty()) << Shown().front();
    }
    QWidget* BodyOf(TBaseWindow* window) {
        QMdiSubWindow* sub = window ? frame->SubWindowOf(window) : nullptr;
        return sub ? sub->widget() : nullptr;
    }
    QPushButton* Button(TBaseWindow* window, int id) {
        QWidget* body = BodyOf(window);
        return body ? body->findChild<QPushButton*>(QString("bar-button-%1").arg(id)) : nullptr;
    }
    static QAction* Item(QMenu* menu, const std::string& text) {
        if (!menu) return nullptr;
        for (QAction* action : menu->actions())
            if (action->text().toStdString() == text) return action;
        return nullptr;
    }
    QMenu* BarMenu(const QString& title) {
        for (QAction* action : frame->menuBar()->actions())
            if (action->text() == title) return action->menu();
        return nullptr;
    }
    // The words of the view the window shows now.
    static std::string ViewText(TBaseWindow* window) {
        std::string text;
        return window && WindowViewText(*window, &text) ? text : "";
    }
};

std::vector<std::string> Captions(QWidget* body) {
    std::vector<std::string> captions;
    QWidget* bar = body ? body->findChild<QWidget*>("button-bar") : nullptr;
    if (!bar) return captions;
    for (QPushButton* button : bar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        captions.push_back(button->text().toStdString());
    return captions;
}

TEST_F(ObjectMenusTest, EachObjectWindowShowsItsKindsButtonBarWithWholeCaptions) {
    struct Case {
        const char* line;
        const char* caption;
        std::vector<std::string> buttons;
    } cases[] = {
        {"show x", "Series: X",
         {"View", "Proc", "Object", "Properties", "Print", "Name", "Freeze", "Sample", "Genr", "Sheet", "Graph", "Stats",
          "Ident"}},
        {"show eq1", "Equation: EQ1",
         {"View", "Proc", "Object", "Print", "Name", "Freeze", "Estimate", "Forecast", "Stats", "Resids"}},
        {"show x y", "Group: UNTITLED", {"View", "Proc", "Object", "Print", "Name", "Freeze", "Sample", "Sheet", "Stats", "Spec"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Type(c.line);
        TBaseWindow* window = WindowCaptioned(c.caption);
        ASSERT_NE(window, nullptr);
        QWidget* body = BodyOf(window);
        EXPECT_EQ(Captions(body), c.buttons);
        // No caption is cut: each button is wider than its text.
        for (QPushButton* button : body->findChild<QWidget*>("button-bar")->findChildren<QPushButton*>())
            EXPECT_GT(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                << button->text().toStdString();
    }
}

TEST_F(ObjectMenusTest, TheViewButtonAndTheViewMenuListTheViewsAndAnItemShowsItsView) {
    Type("show eq1");
    TBaseWindow* window = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(ViewText(window).find("Dependent Variable: Y"), std::string::npos);
    // The menu bar's View menu and the View button's drop-down are one list.
    QMenu* viewMenu = BarMenu("&View");
    ASSERT_NE(viewMenu, nullptr);
    ASSERT_NE(Item(viewMenu, "&Representations"), nullptr);
    ASSERT_NE(Item(viewMenu, "&Covariance"), nullptr);
    EXPECT_EQ(Item(viewMenu, "&Ls"), nullptr) << "estimation is a procedure";
    QPushButton* view = Button(window, 471);
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view, Qt::LeftButton);
    QMenu* dropped = frame->ShownMenu();
    ASSERT_NE(dropped, nullptr);
    ASSERT_EQ(dropped->actions().size(), viewMenu->actions().size());
    // Representations shows the estimation command in the same window.
    Item(dropped, "&Representations")->trigger();
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    const std::string shown = ViewText(window);
    EXPECT_NE(shown.find("Estimation Command"), std::string::npos) << shown;
    EXPECT_EQ(frame->CurrentWindow(), window);
}

TEST_F(ObjectMenusTest, AProcedureItemOpensItsDialogAsAUserIsAsked) {
    Type("show eq1");
    TBaseWindow* window = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(window, nullptr);
    std::vector<std::string> asked;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name);
        shown.reject();
    });
    QPushButton* proc = Button(window, 1236);
    ASSERT_NE(proc, nullptr);
    QTest::mouseClick(proc, Qt::LeftButton);
    QAction* forecast = Item(frame->ShownMenu(), "&Forecast");
    ASSERT_NE(forecast, nullptr);
    forecast->trigger();
    // A menu's command is interactive: the dialog asks, and Cancel leaves
    // no "batch mode" error behind.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

TEST_F(ObjectMenusTest, TheObjectButtonAndTheRightButtonGiveTheWindowsMenus) {
    Type("show eq1");
    TBaseWindow* window = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(Button(window, 274), Qt::LeftButton);
    ASSERT_NE(frame->ShownMenu(), nullptr);
    EXPECT_NE(Item(frame->ShownMenu(), "Freeze &Output"), nullptr);
    frame->ShownMenu()->close();
    // The right button over the table: the View and Proc menus and the
    // Object menu's items.
    QWidget* view = BodyOf(window)->findChild<QWidget*>("pane-view");
    ASSERT_NE(dynamic_cast<TablePaneView*>(view), nullptr);
    QTest::mousePress(view, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseRelease(view, Qt::RightButton, {}, QPoint(20, 20));
    emit view->customContextMenuRequested(QPoint(20, 20));
    QMenu* menu = frame->ShownMenu();
    ASSERT_NE(menu, nullptr);
    QAction* views = Item(menu, "&View");
    ASSERT_TRUE(views && views->menu());
    EXPECT_NE(Item(views->menu(), "&Covariance"), nullptr);
    ASSERT_NE(Item(menu, "&Proc"), nullptr);
    EXPECT_NE(Item(menu, "&Name..."), nullptr);
    Item(views->menu(), "&Covariance")->trigger();
    EXPECT_NE(ViewText(window).find("Coefficient Covariance"), std::string::npos) << ViewText(window);
}

TEST_F(ObjectMenusTest, AForecastsViewsOpenTheEquationsWindowOrShowInIt) {
    TBaseWindow* window = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(window, nullptr) << "the estimation showed its output";
    window->DestroyAndUnregister();
    ASSERT_EQ(WindowCaptioned("Equation: EQ1"), nullptr);
    // Without a window the evaluation opens one; with it, the graph shows
    // there.
    Type("eq1.forecast(e) yf");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    window = WindowCaptioned("Equation: EQ1");
    ASSERT_NE(window, nullptr) << "the procedure's view shows in the equation's window";
    EXPECT_NE(ViewText(window).find("Root Mean Squared Error"), std::string::npos) << ViewText(window);
    Type("eq1.forecast(g) yf");
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_EQ(WindowCaptioned("Equation: EQ1"), window);
    QWidget* view = BodyOf(window)->findChild<QWidget*>("pane-view");
    EXPECT_NE(dynamic_cast<GraphPaneView*>(view), nullptr) << (view ? view->metaObject()->className() : "none");
}

}  // namespace
}  // namespace desktoptest
