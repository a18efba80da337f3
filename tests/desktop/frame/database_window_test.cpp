// The database window in the frame: DBOPEN shows it on top with its header
// and the rows of its query, and opening it again brings the same window up.
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <string>
#include <vector>

#include "command/program_runner.h"
#include "desktop/pane_views.h"
#include "frame_fixture.h"
#include "ui/database/database_window.h"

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

}  // namespace
}  // namespace desktoptest
