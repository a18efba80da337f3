// The database window in the frame: DBOPEN shows it on top with its header
// and the rows of its query, and opening it again brings the same window up;
// its menus, double clicks and right button reach the database's dialogs.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "command/program_runner.h"
#include "desktop/edit_view.h"
#include "desktop/pane_views.h"
#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "ui/database/database_window.h"
#include "ui/text/text_pane.h"

namespace desktoptest {
namespace {

class DatabaseWindowTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        const std::string path = home.Root() + "/shown";
        for (const std::string& line : {std::string("wfcreate a 1990 2009"), std::string("series x = @trend"),
                                        std::string("series y = 2*x"), "dbcreate \"" + path + "\""})
            Type(line);
        // Stored by a program, which asks nothing: typed, STORE asks for
        // each object.
        ASSERT_EQ(RunProgramText("store.prg", "store(d=shown) x y\n", ""), 0);
        Type("dbopen \"" + path + "\"");
        ASSERT_TRUE(Shown().empty()) << Shown().front();
        for (int index = 0; index < OpenWindowCount() && !window; ++index)
            window = dynamic_cast<TDBWindow*>(OpenWindowAt(index));
        ASSERT_NE(window, nullptr) << "the database has its window";
    }
    HolderListView* List() const {
        QMdiSubWindow* sub = frame->SubWindowOf(window);
        return sub ? sub->widget()->findChild<HolderListView*>() : nullptr;
    }

    TDBWindow* window = nullptr;
};

TEST_F(DatabaseWindowTest, DbopenShowsTheWindowWithItsHeaderAndRows) {
    QMdiSubWindow* sub = frame->SubWindowOf(window);
    ASSERT_NE(sub, nullptr) << "shown in the frame";
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), sub) << "on top";
    HolderListView* list = List();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> rows;
    for (int row = 0; row < list->count(); ++row) rows.push_back(list->item(row)->data(Qt::UserRole).toString().toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{"X", "Y"}));
    EXPECT_NE(list->HeaderText().toStdString().find("Displayed"), std::string::npos) << list->HeaderText().toStdString();
    // A second DBOPEN of the same database brings the same window up.
    Type("dbopen \"" + home.Root() + "/shown\"");
    int windows = 0;
    for (QMdiSubWindow* shown : frame->MdiArea()->subWindowList())
        if (shown->windowTitle() == sub->windowTitle()) ++windows;
    EXPECT_EQ(windows, 1);
}

TEST_F(DatabaseWindowTest, TheBarsQueryButtonsReachTheDatabase) {
    // Opened afresh, the window lists nothing until a query runs.
    window->DestroyAndUnregister();
    window = nullptr;
    Type("dbopen \"" + home.Root() + "/shown\"");
    for (int index = 0; index < OpenWindowCount() && !window; ++index)
        window = dynamic_cast<TDBWindow*>(OpenWindowAt(index));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(List(), nullptr);
    ASSERT_EQ(List()->count(), 0);
    // All: every object of the database.
    ASSERT_TRUE(frame->RunMenu(1010));
    QApplication::processEvents();
    frame->RefreshWindow(*window);
    EXPECT_EQ(List()->count(), 2);
    EXPECT_NE(List()->HeaderText().toStdString().find("Displayed: 2"), std::string::npos)
        << List()->HeaderText().toStdString();
    // Query: the advanced query dialog asks.
    std::vector<std::string> asked;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name);
        shown.reject();
    });
    ASSERT_TRUE(frame->RunMenu(1012));
    EXPECT_EQ(asked, std::vector<std::string>{"DB_AdvancedQuery"});
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// Each dialog the window's menus reach opens over the frame, the ones inside
// a dialog too: the registry's Add opens the entry form, a password typed in
// the copy's destination is asked again.
TEST_F(DatabaseWindowTest, EachDialogOpensFromTheWindowsMenus) {
    ASSERT_TRUE(frame->RunMenu(1010));
    window->Select({"X"});
    std::vector<std::string> asked;
    auto button = [](QDialog& shown, int id) {
        return shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(id)));
    };
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name + ": " + shown.windowTitle().toStdString());
        QPointer<QDialog> open(&shown);
        if (name == "DB_Reg") {
            if (QPushButton* add = button(shown, 1812)) add->click();
        } else if (name == "DB_NewFile") {
            auto* password = shown.findChild<QLineEdit*>(QString::fromStdString(ControlWidgetName(1176)));
            if (password) password->setText("pw");
            EXPECT_TRUE(password && password->echoMode() == QLineEdit::Password);
            if (QPushButton* ok = button(shown, kIdOk)) ok->click();
        }
        // The verify dialog's Cancel ended the copy's destination already.
        if (open && open->isVisible()) open->reject();
    });
    for (int id : {1020, 1027, 1029, 1016, 1022, 1015}) ASSERT_TRUE(frame->RunMenu(id)) << id;
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "DB_Export: Database Export", "DB_LINK_OPTIONS: Database Link Options",
                         "DB_Reg: Database Registry", "DB_RegEntry: Database Registry Entry",
                         "DB_NewFile: Copy Destination", "DB_PasswordDlg: Database Password",
                         "DB_ObjTextDisplay: Object Description", "DB_RenameDB: Rename Database"}));
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// A double click on a row shows its description, one below the rows the
// query; the right button offers the rows' menu with rows selected.
TEST_F(DatabaseWindowTest, ThePaneOpensRowsQueriesAndItsMenus) {
    ASSERT_TRUE(frame->RunMenu(1010));
    frame->RefreshWindow(*window);
    HolderListView* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    std::vector<std::string> asked;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        asked.push_back(name);
        shown.reject();
    });
    const QRect first = list->visualItemRect(list->item(0));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(first.center().x(), list->viewport()->height() - 4));
    EXPECT_EQ(asked, (std::vector<std::string>{"DB_ObjTextDisplay", "DB_EasyQuery"}));

    struct Case {
        std::vector<std::string> selected;
        std::string firstItem;
    } cases[] = {{{"X"}, "Object &Description..."}, {{}, "&All Objects"}};
    for (const Case& c : cases) {
        window->Select(c.selected);
        QWidget* view = frame->SubWindowOf(window)->widget()->findChild<QWidget*>("pane-view");
        ASSERT_NE(view, nullptr);
        emit view->customContextMenuRequested(QPoint(4, 4));
        QMenu* menu = frame->ShownMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(menu->actions().isEmpty());
        EXPECT_EQ(menu->actions().front()->text().toStdString(), c.firstItem);
        menu->close();
    }
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

// The View menu's summary shows the database's text in the window's text
// pane, in the window as large as it was, and the object list comes back
// after it.
TEST_F(DatabaseWindowTest, TheSummaryViewShowsItsTextAndTheListComesBack) {
    // Opened wide enough for its bar, the window keeps its size for its
    // other views.
    const QSize opened = frame->SubWindowOf(window)->size();
    ASSERT_TRUE(frame->RunMenu(1025));
    QApplication::processEvents();
    auto* pane = dynamic_cast<TTextSubWindow*>(window->Pane());
    ASSERT_NE(pane, nullptr) << "the summary is a text";
    QMdiSubWindow* sub = frame->SubWindowOf(window);
    ASSERT_NE(sub, nullptr);
    auto* text = sub->widget()->findChild<EditClientView*>();
    ASSERT_NE(text, nullptr) << "the text shows";
    EXPECT_EQ(text->Client(), &pane->Client());
    EXPECT_EQ(sub->widget()->findChild<HolderListView*>(), nullptr);
    EXPECT_EQ(sub->size(), opened);
    ASSERT_TRUE(frame->RunMenu(1000));
    QApplication::processEvents();
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->count(), 2);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

}  // namespace
}  // namespace desktoptest
