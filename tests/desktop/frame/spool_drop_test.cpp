// Objects dragged with the mouse from a workfile window's list and released
// on a spool window become the spool's members, in the list's order; a
// release elsewhere adds nothing.
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidget>

#include <cctype>
#include <string>
#include <vector>

#include "desktop/pane_views.h"
#include "desktop/spool_pane_view.h"
#include "frame_fixture.h"
#include "output/spool/spool_object.h"
#include "ui/kit/window_registry.h"
#include "ui/lists/holder_window.h"
#include "ui/spool/spool_window.h"
#include "workfile/pages/workbook.h"

namespace desktoptest {
namespace {

class SpoolDropTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        for (const char* line : {"wfcreate(wf=drag) a 1990 2009", "series x = @trend", "series y = 2*x + @sin(x)",
                                 "group g1 x y", "equation eq1.ls y c x", "graph gr1.line x y", "table(2,2) tb1",
                                 "tb1(1,1) = \"cell\"", "spool sp1", "show sp1"})
            Type(line);
        ASSERT_TRUE(Shown().empty()) << Shown().front();
        spool = dynamic_cast<SpoolWindow*>(WindowCaptioned("Spool: SP1"));
        ASSERT_NE(spool, nullptr);
        frame->OpenWorkfileWindow(GetCurrentWorkbook());
        // The two windows side by side, so that each is where the mouse
        // finds it.
        frame->resize(1200, 800);
        frame->MdiArea()->tileSubWindows();
        QMdiSubWindow* spoolSub = frame->SubWindowOf(spool);
        ASSERT_NE(spoolSub, nullptr);
        spoolView = spoolSub->widget()->findChild<SpoolPaneView*>();
        ASSERT_NE(spoolView, nullptr);
        auto* workfileWindow = TheOpenWorkfiles().FindWindow(GetCurrentWorkbook());
        ASSERT_NE(workfileWindow, nullptr);
        QMdiSubWindow* listSub = frame->SubWindowOf(workfileWindow);
        ASSERT_NE(listSub, nullptr);
        list = listSub->widget()->findChild<HolderListView*>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }

    QListWidgetItem* Row(const std::string& name) const {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(Qt::UserRole).toString() == QString::fromStdString(name)) return list->item(row);
        return nullptr;
    }
    std::vector<std::string> Members() const {
        std::vector<std::string> names;
        for (int i = 0; i < spool->Spool()->GetMemberCount(); ++i) {
            std::string name = spool->Spool()->GetMember(i)->GetNameChars();
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            names.push_back(name);
        }
        return names;
    }
    // Clicks the first name and Ctrl-clicks the others, then drags from the
    // last one clicked to the point (in the list viewport's coordinates).
    bool SelectAndDrag(const std::vector<std::string>& names, QPoint to) {
        QWidget* rows = list->viewport();
        QPoint from;
        for (size_t index = 0; index < names.size(); ++index) {
            QListWidgetItem* item = Row(names[index]);
            if (!item) return false;
            from = list->visualItemRect(item).center();
            QTest::mouseClick(rows, Qt::LeftButton, index == 0 ? Qt::NoModifier : Qt::ControlModifier, from);
        }
        QTest::mousePress(rows, Qt::LeftButton, Qt::NoModifier, from);
        // Past the drag distance, then across to the target in steps.
        for (int step = 1; step <= 8; ++step) QTest::mouseMove(rows, from + (to - from) * step / 8);
        QTest::mouseRelease(rows, Qt::LeftButton, Qt::NoModifier, to);
        return true;
    }

    SpoolWindow* spool = nullptr;
    SpoolPaneView* spoolView = nullptr;
    HolderListView* list = nullptr;
};

TEST_F(SpoolDropTest, ObjectsDroppedOnTheSpoolBecomeItsMembersInTheListsOrder) {
    const QPoint onSpool =
        list->viewport()->mapFromGlobal(spoolView->Content()->mapToGlobal(spoolView->Content()->rect().center()));
    // Selected in another order than the list's: the list's order holds.
    ASSERT_TRUE(SelectAndDrag({"X", "TB1", "EQ1", "GR1", "G1"}, onSpool));
    std::vector<std::string> listed;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected()) listed.push_back(list->item(row)->data(Qt::UserRole).toString().toStdString());
    EXPECT_EQ(listed.size(), 5u) << "the drag kept the selection";
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().front());
    EXPECT_EQ(Members(), listed);
    EXPECT_EQ(static_cast<int>(spoolView->Tree()->topLevelItemCount()), 5) << "the tree shows the new members";

    // A second drag adds after them; a release on the list itself adds
    // nothing.
    ASSERT_TRUE(SelectAndDrag({"Y"}, onSpool));
    ASSERT_EQ(Members().size(), 6u);
    EXPECT_EQ(Members().back(), "Y");
    QListWidgetItem* last = list->item(list->count() - 1);
    ASSERT_TRUE(SelectAndDrag({"X"}, list->visualItemRect(last).center() + QPoint(0, 2)));
    EXPECT_EQ(Members().size(), 6u) << "a drop that is not on a spool adds nothing";
}

}  // namespace
}  // namespace desktoptest
