// Table Options (the table bar's CellFmt) opens with the settings of the
// block the user selected in the table's view and applies to that block,
// not to cell A1.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

#include "desktop/pane_views.h"
#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "output/table/table.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"
#include "ui/table/table_pane.h"
#include "ui/table/table_section.h"
#include "ui/table/table_window.h"

namespace desktoptest {
namespace {

constexpr int kColumnWidthEdit = 2001;

TEST_F(FrameTest, TableOptionsOpenWithAndApplyToTheSelectedBlock) {
    Type("wfcreate u 20");
    Type("series x = @trend");
    Type("series y = 2*x + @sin(x)");
    Type("equation eq01.ls y c x");
    Type("freeze(tab1) eq01.output");
    Type("tab1.setwidth(b) 20");
    Type("show tab1");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    auto* window = dynamic_cast<TTableWindow*>(WindowCaptioned("Table: TAB1"));
    ASSERT_NE(window, nullptr);
    Table* table = window->GetTable();
    const int widthA = table->GetColumnWidth(0);
    ASSERT_EQ(table->GetColumnWidth(1), 200);
    QMdiSubWindow* sub = frame->SubWindowOf(window);
    auto* view = sub->findChild<TablePaneView*>();
    ASSERT_TRUE(view && view->Model());
    // The user selects B2:B3 in the view.
    view->Model()->CellSection()->SetSelectionBlock(1, 1, 1, 2);

    std::string shownWidth;
    frame->Dialogs().SetShownCallback([&shownWidth](QDialog& shown, const std::string& name) {
        // The table goes into edit mode first, as it asks.
        if (name == "MSG_QUESTION_YN")
            if (auto* yes = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdYes))))
                return yes->click();
        auto* width = shown.findChild<QLineEdit*>(QString::fromStdString(ControlWidgetName(kColumnWidthEdit)));
        auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
        if (!width || !ok) {
            ADD_FAILURE() << "no column width or OK in " << name;
            return shown.reject();
        }
        shownWidth = width->text().toStdString();
        QTest::mouseClick(width, Qt::LeftButton);
        width->selectAll();
        QTest::keyClicks(width, "25");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    auto* options = sub->findChild<QPushButton*>("bar-button-1012");
    ASSERT_NE(options, nullptr);
    QTest::mouseClick(options, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    // Column B's width, not A's, is what the sheet showed and changed.
    EXPECT_EQ(shownWidth, "20.0");
    EXPECT_EQ(table->GetColumnWidth(1), 250);
    EXPECT_EQ(table->GetColumnWidth(0), widthA);
}

}  // namespace
}  // namespace desktoptest

namespace desktoptest {
namespace {

// A drag over a table's cells selects the block from the press to where
// the mouse rests: the block grows on the view's timer ticks, which the view
// must run while the button is held.
TEST_F(FrameTest, ADragOverTheCellsSelectsTheBlock) {
    Type("wfcreate u 20");
    Type("series x = @trend");
    Type("group g x x");
    Type("freeze(tab1) g");
    Type("show tab1");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    auto* window = dynamic_cast<TTableWindow*>(WindowCaptioned("Table: TAB1"));
    ASSERT_NE(window, nullptr);
    auto* view = frame->SubWindowOf(window)->findChild<TablePaneView*>();
    ASSERT_TRUE(view && view->Model());
    TTableWinSection* cells = view->Model()->CellSection();
    const UiRect area = view->Model()->SectionRect(cells);
    auto centre = [&](int column, int row) {
        const UiRect r = cells->CellRect(column, row);
        return QPoint(area.left + (r.left + r.right) / 2, area.top + (r.top + r.bottom) / 2);
    };
    QTest::mousePress(view, Qt::LeftButton, {}, centre(1, 2));
    QTest::mouseMove(view, centre(2, 4));
    QTest::mouseMove(view, centre(2, 5));
    QTest::qWait(800);
    QTest::mouseRelease(view, Qt::LeftButton, {}, centre(2, 5));
    const int* block = cells->Selection();
    EXPECT_EQ(std::vector<int>(block, block + 4), (std::vector<int>{1, 2, 2, 5}));
}

}  // namespace
}  // namespace desktoptest
