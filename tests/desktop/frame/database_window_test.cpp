// The database window in the frame: DBOPEN shows it on top with its header
// and the rows of its query, and opening it again brings the same window up.
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <string>
#include <vector>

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
                                        std::string("series y = 2*x"), "dbcreate \"" + path + "\"",
                                        std::string("store(d=shown) x y"), "dbopen \"" + path + "\""})
            Type(line);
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

}  // namespace
}  // namespace desktoptest
