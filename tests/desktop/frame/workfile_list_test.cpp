// The workfile window's list: a row an object whose text is its name, the
// type beside it in a column of its own, and, with Details +/- on, the
// last change and the description in further columns; the bar's button
// switches between the two.
#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <string>

#include "desktop/pane_views.h"
#include "frame_fixture.h"
#include "ui/kit/base_window.h"
#include "ui/kit/window_registry.h"
#include "workfile/pages/workbook.h"

namespace desktoptest {
namespace {

class WorkfileListTest : public FrameTest {
protected:
    HolderListView* List() {
        TBaseWindow* window = TheOpenWorkfiles().FindWindow(LookupWorkbook("cols"));
        QMdiSubWindow* sub = window ? frame->SubWindowOf(window) : nullptr;
        return sub ? sub->widget()->findChild<HolderListView*>() : nullptr;
    }
    static QListWidgetItem* Row(HolderListView* list, const std::string& name) {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(Qt::UserRole).toString().toStdString() == name) return list->item(row);
        return nullptr;
    }
};

TEST_F(WorkfileListTest, NamesTypesAndDetailsStandInColumns) {
    Type("wfcreate(wf=cols) a 1990 2000");
    Type("series consumption = @trend");
    Type("consumption.label(d) Household consumption");
    Type("show cols");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    HolderListView* list = List();
    ASSERT_NE(list, nullptr);
    QListWidgetItem* row = Row(list, "CONSUMPTION");
    ASSERT_NE(row, nullptr);
    // The name alone is the row's text; the type is a column of its own.
    EXPECT_EQ(row->text().toStdString(), "CONSUMPTION");
    EXPECT_EQ(row->data(Qt::UserRole + 1).toString().toStdString(), "SERIES");

    // Details +/- switches the descriptions and last changes on and off.
    const bool details = list->ShowsDetails();
    TBaseWindow* window = TheOpenWorkfiles().FindWindow(LookupWorkbook("cols"));
    auto* button = frame->SubWindowOf(window)->findChild<QPushButton*>("bar-button-231");
    ASSERT_NE(button, nullptr);
    for (bool expected : {!details, details}) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        list = List();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->ShowsDetails(), expected);
        row = Row(list, "CONSUMPTION");
        ASSERT_NE(row, nullptr);
        const std::string description = row->data(Qt::UserRole + 2).toString().toStdString();
        const std::string updated = row->data(Qt::UserRole + 3).toString().toStdString();
        if (expected) {
            EXPECT_EQ(description, "Household consumption");
            // "mm/dd/yy - hh:mm"
            EXPECT_EQ(updated.size(), 16u) << updated;
            EXPECT_EQ(list->ColumnStarts().size(), 4);
            EXPECT_FALSE(list->isWrapping()) << "one object a row across";
        } else {
            EXPECT_EQ(description, "");
            EXPECT_EQ(list->ColumnStarts().size(), 2);
            EXPECT_TRUE(list->isWrapping()) << "the rows fill columns";
        }
        // Each column starts right of the one before, clear of its widest text.
        const QList<int> starts = list->ColumnStarts();
        for (int column = 1; column < starts.size(); ++column) EXPECT_GT(starts[column], starts[column - 1]);
        EXPECT_GE(starts[1], list->fontMetrics().horizontalAdvance("CONSUMPTION"));
    }
}

}  // namespace
}  // namespace desktoptest
