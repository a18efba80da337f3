// Commands started by a real click: Quick > Estimate Equation chosen with
// the mouse in the open menu (the menu's event is still on the stack while
// the command opens its window and the bar's menus are made again), its
// OK clicked with the mouse, several times in one session.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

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


// A control of the shown sheet, on the page of the tab of that caption,
// which is chosen with the mouse first.
template <typename Widget>
Widget* OnTab(QDialog& shown, const QString& caption, int id) {
    auto* tabs = shown.findChild<QTabWidget*>("sheet-tabs");
    if (!tabs) return nullptr;
    for (int index = 0; index < tabs->count(); ++index)
        if (tabs->tabText(index).remove('&') == caption) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
            return tabs->widget(index)->findChild<Widget*>(QString::fromStdString(ControlWidgetName(id)));
        }
    return nullptr;
}

constexpr int kHeteroskedasticityCheck = 633;
constexpr int kNeweyWestRadio = 634;
constexpr int kCrossSectionEffectsCombo = 938;

// Quick > Estimate Equation, its choices made as a user makes them, OK:
// the command runs once and its window shows what was chosen.
struct QuickEstimateCase {
    const char* name;
    std::vector<std::string> lines;
    // Makes the choices in the shown sheet and presses OK; false when a
    // control was missing.
    std::function<bool(QDialog&)> choose;
    const char* shows;
};

class QuickEstimateTest : public MenuClickTest, public ::testing::WithParamInterface<QuickEstimateCase> {};

// The specification is typed where the focus is when the sheet opens.
bool TypeSpecification(QDialog& shown) {
    auto* edit = shown.findChild<QLineEdit*>();
    if (!edit) return false;
    if (shown.focusWidget() != edit) {
        ADD_FAILURE() << "the specification has no focus";
        return false;
    }
    edit->selectAll();
    QTest::keyClicks(shown.focusWidget(), "y c x");
    return true;
}

bool ClickOk(QDialog& shown) {
    auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
    if (!ok) return false;
    QTest::mouseClick(ok, Qt::LeftButton);
    return true;
}

const std::vector<std::string> kUndated = {"wfcreate u 50", "series x = @trend", "series y = 1 + 2*x + @sin(x)"};
const std::vector<std::string> kPanel = {"wfcreate a 2001 2010 4", "rndseed 3", "series x = nrnd",
                                         "series y = 1 + 2*x + nrnd"};

const QuickEstimateCase kQuickCases[] = {
    {"Plain", kUndated, [](QDialog& shown) { return TypeSpecification(shown) && ClickOk(shown); }, "Method: Least Squares"},
    {"NeweyWestTicked", kUndated,
     [](QDialog& shown) {
         if (!TypeSpecification(shown)) return false;
         auto* robust = OnTab<QAbstractButton>(shown, "Options", kHeteroskedasticityCheck);
         if (!robust) return false;
         QTest::mouseClick(robust, Qt::LeftButton);
         auto* neweyWest = OnTab<QAbstractButton>(shown, "Options", kNeweyWestRadio);
         if (!neweyWest) return false;
         QTest::mouseClick(neweyWest, Qt::LeftButton);
         return ClickOk(shown);
     },
     "Newey-West"},
    {"FixedEffectsByMouse", kPanel,
     [](QDialog& shown) {
         if (!TypeSpecification(shown)) return false;
         auto* effects = OnTab<QComboBox>(shown, "Panel Options", kCrossSectionEffectsCombo);
         if (!effects) return false;
         const int fixed = effects->findText("Fixed");
         if (fixed < 0) return false;
         // The list drops down (a press on the box) and the item is clicked.
         effects->showPopup();
         QAbstractItemView* view = effects->view();
         if (!QTest::qWaitForWindowExposed(view->window())) return false;
         QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(fixed, 0)).center());
         if (effects->currentText() != "Fixed") return false;
         return ClickOk(shown);
     },
     "Cross-section fixed (dummy variables)"},
    {"FixedEffectsByKeyboard", kPanel,
     [](QDialog& shown) {
         if (!TypeSpecification(shown)) return false;
         auto* effects = OnTab<QComboBox>(shown, "Panel Options", kCrossSectionEffectsCombo);
         if (!effects) return false;
         effects->setFocus();
         // Down the list to "Fixed", then Enter for the default button.
         for (int steps = 0; steps < effects->count() && effects->currentText() != "Fixed"; ++steps)
             QTest::keyClick(effects, Qt::Key_Down);
         if (effects->currentText() != "Fixed") return false;
         QTest::keyClick(effects, Qt::Key_Return);
         return true;
     },
     "Cross-section fixed (dummy variables)"},
};

TEST_P(QuickEstimateTest, EstimatesOnceAndShowsTheChoice) {
    const QuickEstimateCase& c = GetParam();
    for (const std::string& line : c.lines) Type(line);
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    int asked = 0;
    frame->Dialogs().SetShownCallback([&asked, &c](QDialog& shown, const std::string& name) {
        if (name != "Equation Estimation") {
            ADD_FAILURE() << "unexpected dialog " << name;
            return shown.reject();
        }
        ++asked;
        if (!c.choose(shown)) {
            ADD_FAILURE() << "a control is missing";
            shown.reject();
        }
    });
    const int before = OpenWindowCount();
    ClickMenuItem("Quick", "Estimate Equation...");
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    // One command, one new window.
    EXPECT_EQ(OpenWindowCount(), before + 1);
    TBaseWindow* window = WindowCaptioned("Equation: UNTITLED");
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* sub = frame->SubWindowOf(window);
    ASSERT_TRUE(sub && sub->isVisible());
    std::string text;
    ASSERT_TRUE(WindowViewText(*window, &text));
    EXPECT_NE(text.find(c.shows), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Choices, QuickEstimateTest, ::testing::ValuesIn(kQuickCases),
                         [](const ::testing::TestParamInfo<QuickEstimateCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace desktoptest
