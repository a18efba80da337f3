// The spool window in the frame: its tree lists the members and its view
// draws each member in sight at its place, a row dragged in the tree moves
// its member, and the bar's commands and the tree's right button reach the
// spool's models.
#include <QDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cctype>

#include <string>
#include <vector>

#include "desktop/qt_dialog_driver.h"
#include "desktop/spool_pane_view.h"
#include "frame_fixture.h"
#include "output/spool/spool_object.h"
#include "ui/kit/dialog.h"
#include "ui/spool/spool_tree.h"
#include "ui/spool/spool_view.h"
#include "ui/spool/spool_window.h"

namespace desktoptest {
namespace {

class SpoolWindowTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        for (const char* line : {"wfcreate a 1990 2009", "series x = @trend", "series y = 2*x + @sin(x)",
                                 "equation eq1.ls y c x", "graph gr1.line x y", "table(2,2) tb1", "tb1(1,1) = \"cell\"",
                                 "spool sp1", "sp1.append eq1 gr1 tb1", "show sp1"})
            Type(line);
        ASSERT_TRUE(Shown().empty()) << Shown().front();
        window = dynamic_cast<SpoolWindow*>(WindowCaptioned("Spool: SP1"));
        ASSERT_NE(window, nullptr);
        QMdiSubWindow* sub = frame->SubWindowOf(window);
        ASSERT_NE(sub, nullptr);
        view = sub->widget()->findChild<SpoolPaneView*>();
        ASSERT_NE(view, nullptr) << "the spool shows in its continuous view";
        sub->resize(700, 600);
    }
    static std::string Upper(std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    // The tree's rows at the top level, in order (the tree spells the
    // names in lower case).
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < view->Tree()->topLevelItemCount(); ++i)
            rows.push_back(Upper(view->Tree()->topLevelItem(i)->text(0).toStdString()));
        return rows;
    }
    std::vector<std::string> Members() const {
        std::vector<std::string> names;
        for (int i = 0; i < window->Spool()->GetMemberCount(); ++i)
            names.push_back(Upper(window->Spool()->GetMember(i)->GetNameChars()));
        return names;
    }

    SpoolWindow* window = nullptr;
    SpoolPaneView* view = nullptr;
};

TEST_F(SpoolWindowTest, TheTreeListsTheMembersAndEachMemberInSightIsDrawnAtItsPlace) {
    EXPECT_EQ(Rows(), Members());
    ASSERT_EQ(Members().size(), 3u);
    ASSERT_TRUE(view->Tree()->isVisibleTo(view));
    SpoolSubWin* model = window->View();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(view->Content()->width(), model->ClientWidth()) << "the view takes the width right of the tree";
    const QImage image = view->Content()->PaintModel();
    ASSERT_FALSE(model->MemberPanes().empty());
    for (const SpoolMemberPane& entry : model->MemberPanes()) {
        SCOPED_TRACE(entry.index);
        // Something other than the background inside the member's place,
        // away from the frame the view draws round it.
        const QRect place = QRect(entry.rect.left, entry.rect.top, entry.rect.Width(), entry.rect.Height())
                                .adjusted(4, 4, -4, -4)
                                .intersected(image.rect());
        ASSERT_FALSE(place.isEmpty());
        int inked = 0;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                if (image.pixelColor(x, y).lightness() < 128) ++inked;
        EXPECT_GT(inked, 20);
    }
}

TEST_F(SpoolWindowTest, ARowDraggedInTheTreeMovesItsMember) {
    struct Case {
        int from, onto;
        bool lowerHalf;
        std::vector<std::string> order;
    } cases[] = {
        // Onto a member that is no spool: before it.
        {2, 0, false, {"TB1", "EQ1", "GR1"}},
        {2, 1, false, {"TB1", "GR1", "EQ1"}},
    };
    // The move is confirmed.
    std::vector<std::string> asked;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name);
        if (auto* yes = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdYes)))) yes->click();
        else shown.reject();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        asked.clear();
        ASSERT_TRUE(view->DragRow(view->Tree()->topLevelItem(c.from), view->Tree()->topLevelItem(c.onto), c.lowerHalf));
        EXPECT_EQ(asked, std::vector<std::string>{"MSG_QUESTION_YN"});
        EXPECT_EQ(Members(), c.order);
        EXPECT_EQ(Rows(), Members()) << "the rows follow the members";
    }
}

TEST_F(SpoolWindowTest, TheBarsCommandsAndTheTreesRightButtonReachTheSpool) {
    const unsigned flags = window->Spool()->GetFlags();
    struct Case {
        int command;
        unsigned flag;
    } cases[] = {{kSpoolCommandTree, kSpoolTree}, {kSpoolCommandBorders, kSpoolBorders}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(frame->RunMenu(c.command));
        EXPECT_EQ(window->Spool()->GetFlags() & c.flag, ~flags & c.flag) << "the command toggled its flag";
        ASSERT_TRUE(frame->RunMenu(c.command));
        EXPECT_EQ(window->Spool()->GetFlags() & c.flag, flags & c.flag);
    }
    // The tree hidden and shown again by its button.
    ASSERT_TRUE(frame->RunMenu(kSpoolCommandTree));
    EXPECT_FALSE(view->Tree()->isVisibleTo(view));
    ASSERT_TRUE(frame->RunMenu(kSpoolCommandTree));
    EXPECT_TRUE(view->Tree()->isVisibleTo(view));
    // The right button on a row makes its member current and drops the
    // member menu down.
    QTreeWidgetItem* row = view->Tree()->topLevelItem(1);
    ASSERT_NE(row, nullptr);
    emit view->Tree()->customContextMenuRequested(view->Tree()->visualItemRect(row).center());
    ASSERT_NE(frame->ShownMenu(), nullptr);
    EXPECT_FALSE(frame->ShownMenu()->actions().isEmpty());
    frame->ShownMenu()->close();
    ASSERT_NE(window->View()->CurrentItem(), nullptr);
    EXPECT_EQ(window->View()->CurrentItem()->index, 1);
}


// The mouse on the tree as a user moves it: a press on a row, a move with
// the button held, a release on another row.
void DragWithMouse(QTreeWidget* tree, QTreeWidgetItem* from, QTreeWidgetItem* onto) {
    QWidget* port = tree->viewport();
    const QPoint start = tree->visualItemRect(from).center();
    const QRect target = tree->visualItemRect(onto);
    const QPoint end(target.center().x(), target.top() + 2);
    auto send = [port](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(port->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(port, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, start + (end - start) * step / 4, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
}

TEST_F(SpoolWindowTest, ARowDraggedWithTheMouseMovesItsMember) {
    frame->Dialogs().SetShownCallback([](QDialog& shown, const std::string&) {
        if (auto* yes = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdYes)))) yes->click();
        else shown.reject();
    });
    ASSERT_EQ(Members(), (std::vector<std::string>{"EQ1", "GR1", "TB1"}));
    DragWithMouse(view->Tree(), view->Tree()->topLevelItem(2), view->Tree()->topLevelItem(0));
    EXPECT_EQ(Members(), (std::vector<std::string>{"TB1", "EQ1", "GR1"}));
    EXPECT_EQ(Rows(), Members());
}

TEST_F(SpoolWindowTest, AClickOnARowScrollsTheViewToItsMember) {
    // Enough members that the last stands below the view.
    for (int copy = 2; copy <= 6; ++copy) {
        Type("freeze(out" + std::to_string(copy) + ") eq1.output");
        Type("sp1.append out" + std::to_string(copy));
    }
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    QApplication::processEvents();
    // The commands may have shown the spool's view anew.
    view = frame->SubWindowOf(window)->widget()->findChild<SpoolPaneView*>();
    ASSERT_NE(view, nullptr);
    SpoolSubWin* model = window->View();
    ASSERT_NE(model, nullptr);
    const int before = model->ScrollY();
    QTreeWidget* tree = view->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 8) << window->Spool()->GetMemberCount();
    QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1);
    ASSERT_NE(last, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(last).center());
    QApplication::processEvents();
    EXPECT_GT(model->ScrollY(), before) << "the view stays at its top";
}

}  // namespace
}  // namespace desktoptest
