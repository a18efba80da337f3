// The label view of an object: its rows from the name and the label.
#include <gtest/gtest.h>

#include <string>

#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "output/table/label_table.h"

namespace {

std::string Text(LabelTable& table, int column, int row) {
    cell* view = table.GetCell(column, row);
    return view ? view->GetText(0, nullptr).c_str() : "<none>";
}

TEST(LabelTableTest, RowsShowTheLabelAndHistoryOnlyWhenThereIsSome) {
    ClearError();
    nobject object;
    object.SetDescription("what it is");
    object.AddRemark("first remark");
    LabelTable table(&object);
    EXPECT_EQ(Text(table, 0, 1), "Name:");
    EXPECT_EQ(Text(table, 1, 1), "Untitled");
    EXPECT_EQ(Text(table, 0, 4), "Description:");
    EXPECT_EQ(Text(table, 1, 4), "what it is");
    EXPECT_EQ(Text(table, 0, 7), "Remarks:");
    EXPECT_EQ(Text(table, 1, 7), "first remark");
    // The heading must be absent from every remaining row, wherever the layout might put it.
    for (int r = 8; r < table.GetRowCount(); ++r) EXPECT_NE(Text(table, 0, r), "History:") << r;
    EXPECT_EQ(table.GetCell(2, 0), nullptr);
    EXPECT_EQ(table.GetCell(0, 0)->GetFlags(), 0x20004u);

    // The table was built before this line was added, yet it shows the new rows at the next
    // GetCell, so its layout follows the object.
    object.AddHistoryLine("changed");
    EXPECT_EQ(Text(table, 0, 9), "History:");
    EXPECT_EQ(Text(table, 1, 9), "changed");

    // Typing into row 6 writes through to the object's units.
    table.SetTextChars(1, 6, "dollars");
    EXPECT_EQ(std::string(object.GetUnits().c_str()), "dollars");
    table.SetTextChars(1, 7, "");  // an empty text deletes the remark
    EXPECT_EQ(Text(table, 1, 7), "");
    // With the remark gone, the history moves up from row 9 to row 8, so row numbers must not be
    // kept across such an edit.
    EXPECT_EQ(Text(table, 0, 8), "History:");
    EXPECT_EQ(table.GetStructureChanged(), 1);
}

}  // namespace
