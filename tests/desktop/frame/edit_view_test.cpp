// What the edit view shows of its model beyond text and caret: lines
// wrapped at the view's width, the model's right-button menu, its modeless
// Find and Replace dialogs, and the command window's active mark.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <string>
#include <vector>

#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "ui/text/edit_client.h"
#include "ui/text/find_replace_dialog.h"

namespace desktoptest {
namespace {

class EditViewTest : public FrameTest {
protected:
    TEditClient& Client() { return frame->StripModel().Client(); }
    CommandStripView* Strip() { return frame->CommandStrip(); }
    // Deferred deletes run (a closed window goes).
    static void Settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    template <class T>
    static T* Control(QDialog* shown, int id) {
        return shown->findChild<T*>(QString::fromStdString(ControlWidgetName(id)));
    }
};

TEST_F(EditViewTest, LinesWrapAtTheViewsWidth) {
    Strip()->resize(300, 120);
    std::string line;
    while (line.size() < 200) line += "scalar alpha = 1 + ";
    Client().SetText(line);
    EXPECT_EQ(Client().WrapWidth(), 298) << "the text area is the view less a pixel on each side";
    const int narrow = Client().DisplayLineCount();
    EXPECT_GT(narrow, 1);
    // Every display line but the last is filled close to the width the
    // view gave and none passes it.
    for (int shown = 0; shown + 1 < narrow; ++shown) {
        const int start = Client().DisplayLineStart(shown);
        const int last = start + Client().DisplayLineLength(shown) - 1;
        const int right = Client().PixelX(last) - Client().PixelX(start);
        EXPECT_LT(right, 298) << shown;
        EXPECT_GT(right, 200) << shown;
    }
    Strip()->resize(900, 120);
    EXPECT_EQ(Client().WrapWidth(), 898);
    EXPECT_LT(Client().DisplayLineCount(), narrow);
    // The whole logical line is one command however it wraps.
    EXPECT_EQ(Client().LogicalLineEnd(0), static_cast<int>(line.size()));
}

TEST_F(EditViewTest, TheRightButtonShowsTheModelsMenuWhoseCommandsGoToTheModel) {
    Client().SetText("copy me please");
    Client().SetSelection(0, 7);
    QTest::mouseClick(Strip(), Qt::RightButton, Qt::NoModifier, QPoint(20, 5));
    QMenu* menu = Strip()->ContextMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> texts;
    for (QAction* action : menu->actions()) texts.push_back(action->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"&Undo", "Cu&t", "&Copy", "&Paste", "&Delete", "&Find...", "&Replace...",
                                               "&Next"}));
    // Copy: the selection reaches the desktop's clipboard.
    QGuiApplication::clipboard()->setText("before");
    menu->actions()[2]->trigger();
    menu->close();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "copy me");
    // Paste of what another program copied replaces the selection.
    QTest::mouseClick(Strip(), Qt::RightButton, Qt::NoModifier, QPoint(20, 5));
    ASSERT_NE(Strip()->ContextMenu(), nullptr);
    QGuiApplication::clipboard()->setText("kept");
    Client().SetSelection(8, 14);
    Strip()->ContextMenu()->actions()[3]->trigger();
    Strip()->ContextMenu()->close();
    EXPECT_EQ(Client().Text(), "copy me kept");
    // Find opens the model's dialog, shown beside the view.
    QTest::mouseClick(Strip(), Qt::RightButton, Qt::NoModifier, QPoint(20, 5));
    Strip()->ContextMenu()->actions()[5]->trigger();
    Strip()->ContextMenu()->close();
    ASSERT_NE(Client().FindDialog(), nullptr);
    EXPECT_NE(Strip()->FindDialogWindow(), nullptr);
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().front());
}

TEST_F(EditViewTest, FindAndReplaceDialogsShowTheModelsDialogAndSearchTheText) {
    Client().SetText("alpha beta alpha gamma alpha");
    Client().SetSelection(0, 5);
    Strip()->setFocus();
    QTest::keyClick(Strip(), Qt::Key_F, Qt::ControlModifier);
    QDialog* find = Strip()->FindDialogWindow();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_FALSE(find->isModal()) << "the user types on while it is open";
    EXPECT_EQ(find->windowTitle().toStdString(), "Find");
    auto* what = Control<QLineEdit>(find, kFindWhatEdit);
    ASSERT_NE(what, nullptr);
    EXPECT_EQ(what->text().toStdString(), "alpha") << "preset from the selection";
    EXPECT_EQ(what->maxLength(), kFindTextLimit);
    // Find Next selects the match at the selection, then goes on to the
    // next match, not the same one again.
    QTest::mouseClick(Control<QPushButton>(find, kFindNextButton), Qt::LeftButton);
    EXPECT_EQ(Client().SelectionStart(), 0);
    QTest::mouseClick(Control<QPushButton>(find, kFindNextButton), Qt::LeftButton);
    EXPECT_EQ(Client().SelectionStart(), 11);
    EXPECT_EQ(Client().SelectionEnd(), 16);
    // Emptied, the search button is disabled by the model.
    what->selectAll();
    QTest::keyClick(what, Qt::Key_Backspace);
    QTest::keyClick(what, Qt::Key_Return);
    EXPECT_FALSE(Control<QPushButton>(find, kFindNextButton)->isEnabled());
    // Cancel ends the model's dialog and its window goes.
    QTest::mouseClick(Control<QPushButton>(find, kFindCloseButton), Qt::LeftButton);
    Settle();
    EXPECT_EQ(Strip()->FindDialogWindow(), nullptr);
    EXPECT_EQ(Client().FindDialog(), nullptr);

    // Replace from the Edit menu: Replace All through the dialog.
    Client().SetSelection(0, 5);
    ASSERT_TRUE(frame->RunMenu(kEditReplace));
    QDialog* replace = Strip()->FindDialogWindow();
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(replace->windowTitle().toStdString(), "Replace");
    auto* with = Control<QLineEdit>(replace, kReplaceWithEdit);
    ASSERT_NE(with, nullptr);
    QTest::mouseClick(with, Qt::LeftButton);
    QTest::keyClicks(with, "omega");
    QTest::mouseClick(Control<QPushButton>(replace, kReplaceAllButton), Qt::LeftButton);
    EXPECT_EQ(Client().Text(), "omega beta omega gamma omega");
    // A second Find replaces the open dialog: one window at a time.
    QTest::keyClick(Strip(), Qt::Key_F, Qt::ControlModifier);
    Settle();
    QDialog* again = Strip()->FindDialogWindow();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowTitle().toStdString(), "Find");
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(widget) && widget->isVisible()) ++open;
    EXPECT_EQ(open, 1);
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().front());
}

TEST_F(EditViewTest, TheCommandWindowsStripShowsWhetherItIsTheActiveWindow) {
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    Strip()->resize(400, 80);
    auto strip = [this] { return Strip()->PaintModel().pixelColor(10, Strip()->height() - 1); };
    EXPECT_EQ(strip(), CommandStripView::ActiveMarkColour(true)) << "the command window is current in the active frame";
    // Text stays clear of the strip.
    EXPECT_NE(Strip()->PaintModel().pixelColor(10, 2), CommandStripView::ActiveMarkColour(true));
    // An object window becomes current: the mark goes inactive.
    Type("wfcreate u 10");
    Type("series t = @trend");
    Type("show t");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    ASSERT_NE(frame->MdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(strip(), CommandStripView::ActiveMarkColour(false));
    // Back when no object window is active.
    frame->MdiArea()->setActiveSubWindow(nullptr);
    EXPECT_EQ(strip(), CommandStripView::ActiveMarkColour(true));
    // The frame losing the activation greys the mark too.
    QWidget other;
    other.show();
    other.activateWindow();
    if (QTest::qWaitForWindowActive(&other)) {
        EXPECT_EQ(strip(), CommandStripView::ActiveMarkColour(false));
    }
}

}  // namespace
}  // namespace desktoptest
