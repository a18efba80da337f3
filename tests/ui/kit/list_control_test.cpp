// The sortable list control: sorting by a column and back, check boxes that
// refuse items, and a cell edited in place.
#include "ui/kit/list_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "ui/kit/event_driver.h"
#include "ui/kit/status_bar.h"

namespace {

// Drives a three-row list through sorting, checking and in-place editing, and compares what it
// shows with what it reports. Calls name rows by item, the index given to SetRows, so a sort
// changes only the order in which items are shown. Items 0, 1 and 2 are "b", "c" and "a", and item
// 1 is the one whose check is refused. Check state is written to the caller's vector, which must
// therefore outlive the list; tests that don't use checks pass null.
CListCtrlEx MakeList(std::vector<unsigned char>* checks) {
    CListCtrlEx list;
    list.InsertColumn("Name", 100);
    list.InsertColumn("Type", 60);
    list.SetRows({{"b", "Num"}, {"c", "Binary"}, {"a", "Num"}});
    list.SetChecks(checks, [](int item) { return item != 1; });
    return list;
}

// Reads the list from top to bottom, turning each display position into the item shown there, so
// {2, 0, 1} means item 2 is the top row.
std::vector<int> Order(const CListCtrlEx& list) {
    std::vector<int> order;
    for (int i = 0; i < list.RowCount(); ++i) order.push_back(list.ItemAt(i));
    return order;
}

TEST(ListControlTest, SortsByAColumnEitherWayAndBack) {
    std::vector<unsigned char> checks(3, 0);
    CListCtrlEx list = MakeList(&checks);
    list.SortBy(0, true);
    EXPECT_EQ(Order(list), (std::vector<int>{2, 0, 1}));
    list.SortBy(0, false);
    EXPECT_EQ(Order(list), (std::vector<int>{1, 0, 2}));
    // Equal keys keep the item order.
    list.SortBy(1, true);
    // "Binary" (item 1) comes first; items 0 and 2 tie on "Num", so the lower item goes first.
    EXPECT_EQ(Order(list), (std::vector<int>{1, 0, 2}));
    list.ResetSort();
    EXPECT_EQ(Order(list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list.SortColumn(), -1);
    // Only columns 0 and 1 exist, so sorting by 7 leaves the item order in place.
    list.SortBy(7, true);
    EXPECT_EQ(Order(list), (std::vector<int>{0, 1, 2}));
}

TEST(ListControlTest, ChecksLandInTheCallersBytesAndRefusedItemsStayClear) {
    std::vector<unsigned char> checks(3, 0);
    CListCtrlEx list = MakeList(&checks);
    EXPECT_TRUE(list.SetCheck(2, true));
    EXPECT_FALSE(list.SetCheck(1, true));
    EXPECT_TRUE(list.ToggleCheck(0));
    EXPECT_EQ(checks, (std::vector<unsigned char>{1, 0, 1}));
    EXPECT_EQ(list.CheckedCount(), 2);
    list.SortBy(0, true);
    // Checks follow their items through the sort: "a" is item 2 and "b" is item 0, the two set
    // above.
    EXPECT_EQ(list.DisplayLines(), (std::vector<std::string>{"[x] a  Num", "[x] b  Num", "[ ] c  Binary"}));
}

TEST(ListControlTest, EditsInPlaceOnlyTheEditableColumn) {
    CListCtrlEx list = MakeList(nullptr);
    list.SetEditableColumn(0);
    std::string told;
    list.onEdited = [&](int item, int column, const std::string& text) {
        told = std::to_string(item) + ":" + std::to_string(column) + ":" + text;
    };
    EXPECT_FALSE(list.BeginEdit(0, 1));
    ASSERT_TRUE(list.BeginEdit(2, 0));
    list.EndEdit("z", true);
    EXPECT_EQ(list.Cell(2, 0), "z");
    EXPECT_EQ(told, "2:0:z");
    ASSERT_TRUE(list.BeginEdit(0, 0));
    // False ends the edit without storing the text, so the cell keeps "b".
    list.EndEdit("dropped", false);
    EXPECT_EQ(list.Cell(0, 0), "b");
    EXPECT_FALSE(list.IsEditing());
}

TEST(ListControlTest, ThreeClicksOnAHeaderSortUpDownAndBack) {
    std::vector<unsigned char> checks(3, 0);
    CListCtrlEx list = MakeList(&checks);
    struct Case {
        int column;
        int state;
        std::vector<int> order;
        int image0, image1;
    } cases[] = {
        {0, 1, {2, 0, 1}, 1, 0},
        {0, 2, {1, 0, 2}, 2, 0},
        {0, 0, {0, 1, 2}, 0, 0},
        {0, 1, {2, 0, 1}, 1, 0},
        // Another column starts ascending and the first loses its arrow.
        {1, 1, {1, 0, 2}, 0, 1},
    };
    // The cases share one list and must run in this order: each click advances the state left by
    // the one before, from ascending (1) to descending (2) to item order (0).
    for (const Case& c : cases) {
        EXPECT_EQ(list.OnColumnClick(c.column), c.state);
        EXPECT_EQ(Order(list), c.order) << c.column << " " << c.state;
        EXPECT_EQ(list.HeaderImage(0), c.image0);
        EXPECT_EQ(list.HeaderImage(1), c.image1);
    }
}

TEST(ListControlTest, AClickOnARefusedCheckSaysSoAndLeavesItClear) {
    // Item 1 starts out checked although it refuses checks, so the click has a stale mark to
    // clear.
    std::vector<unsigned char> checks{0, 1, 0};
    CListCtrlEx list = MakeList(&checks);
    // The status bar outlives a single test; emptying it ensures the message read below comes from
    // this click.
    TheStatusBar().SetMessage("");
    EXPECT_FALSE(list.OnCheckClick(1));
    EXPECT_EQ(checks, (std::vector<unsigned char>{0, 0, 0}));
    EXPECT_EQ(TheStatusBar().Message(), "Item selection cannot be changed");
    EXPECT_TRUE(list.OnCheckClick(2));
    EXPECT_TRUE(list.OnCheckClick(0));
    // The second click on item 0 clears it yet still returns true: the result says the click was
    // accepted, not that the box is now checked.
    EXPECT_TRUE(list.OnCheckClick(0));
    EXPECT_EQ(checks, (std::vector<unsigned char>{0, 0, 1}));
}

TEST(ListControlTest, ACellEditedTwiceKeepsOneRecordWithItsLatestText) {
    CListCtrlEx list = MakeList(nullptr);
    list.SetEditableColumn(1);
    for (const char* text : {"Alpha", "Date"}) {
        ASSERT_TRUE(list.BeginEdit(0, 1));
        list.EndEdit(text, true);
    }
    ASSERT_TRUE(list.BeginEdit(0, 1));
    list.EndEdit("dropped by Esc", false);
    ASSERT_EQ(list.EditedCells().size(), 1u);
    EXPECT_EQ(*list.EditedText(0, 1), "Date");
    // A cell with no committed edit has no record, hence the null.
    EXPECT_EQ(list.EditedText(1, 1), nullptr);
}

TEST(ListControlTest, TheEditorMovesByRowsAndStaysInsideTheList) {
    CListCtrlEx list = MakeList(nullptr);
    list.SetEditableColumn(1);
    // With two rows per page, Page Up from item 1 would reach -1 and stops at 0; two Page Downs
    // from 0 would reach 4 and stop at 2.
    list.rowsPerPage = 2;
    ASSERT_TRUE(list.BeginEdit(1, 1));
    struct Case {
        int key;
        int repeat;
        int position;
    } cases[] = {
        {kKeyDown, 1, 2}, {kKeyDown, 1, 2}, {kKeyReturn, 1, 2}, {kKeyUp, 1, 1},
        {kKeyPageUp, 1, 0}, {kKeyPageDown, 2, 2}, {kKeyUp, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.MoveEdit(c.key, c.repeat, "x"), c.position) << c.key;
        EXPECT_TRUE(list.IsEditing());
        EXPECT_EQ(list.EditItem(), c.position);
    }
    // Each move committed the text of the cell it left.
    EXPECT_EQ(list.EditedCells().size(), 3u);
}

// A pending error is not the list's to lose: a header click, an edit, the
// count of checks and a reset leave the list as it is.
TEST(ListControlTest, APendingErrorLeavesTheListAsItIs) {
    std::vector<unsigned char> checks{1, 0, 1};
    CListCtrlEx list = MakeList(&checks);
    list.SetEditableColumn(1);
    // Sorted before the error is set, so an ignored click or reset is visible as an unchanged {2,
    // 0, 1}.
    list.SortBy(0, true);
    SetError(kErrorSyntax);
    EXPECT_EQ(list.OnColumnClick(1), 0);
    EXPECT_EQ(Order(list), (std::vector<int>{2, 0, 1}));
    list.ResetSort();
    EXPECT_EQ(Order(list), (std::vector<int>{2, 0, 1}));
    EXPECT_FALSE(list.BeginEdit(0, 1));
    // Two bytes are set, but the count is 0 while an error is pending; it returns to 2 once the
    // error is cleared.
    EXPECT_EQ(list.CheckedCount(), 0);
    ClearError();
    EXPECT_EQ(list.CheckedCount(), 2);
    EXPECT_TRUE(list.BeginEdit(0, 1));
}

}  // namespace
