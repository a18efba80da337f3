// The structure edits of stored tables: resizing, block and whole-line
// inserts and deletes with their border seams, trimming, moving cells and
// typed entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "output/table/dense_table.h"
#include "support/scoped_hook.h"

namespace {

class StructureEditsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// A 3 x 10 sheet whose cell (c, r) reads "c:r" (0-based), so every move is
// visible in the text of the cell.
std::unique_ptr<DenseSheet> Labelled(int columns = 3, int rows = 10) {
    auto table = std::make_unique<DenseSheet>(columns, rows, 100, 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            table->SetText(c, r, vstring((std::to_string(c) + ":" + std::to_string(r)).c_str()));
    return table;
}

std::string Text(Table& table, int column, int row) {
    vstring* text = table.GetCellText(column, row, 0);
    return text ? text->c_str() : "";
}

TEST_F(StructureEditsTest, ResizeKeepsTheCommonAreaAndRefusesNonPositiveSizes) {
    auto table = Labelled();
    table->SetColumnWidth(1, 250);
    table->SetCellComment(1, 1, "kept");
    EXPECT_EQ(table->Resize(0, 4), 0);
    EXPECT_EQ(CurrentError().code, kErrorNonPositiveDimension);
    ClearError();
    EXPECT_EQ(table->GetColumnCount(), 3);
    EXPECT_EQ(Text(*table, 2, 9), "2:9");

    ASSERT_EQ(table->Resize(2, 4), 1);
    EXPECT_EQ(table->GetColumnCount(), 2);
    EXPECT_EQ(table->GetRowCount(), 4);
    EXPECT_EQ(Text(*table, 1, 3), "1:3");
    EXPECT_EQ(table->GetColumnWidth(1), 250);
    EXPECT_STREQ(table->RecordAt(1, 1)->GetComment(), "kept");
    ASSERT_EQ(table->Resize(4, 5), 1);
    EXPECT_EQ(table->GetColumnWidth(3), 100);
    EXPECT_EQ(Text(*table, 3, 4), "");
    EXPECT_EQ(Text(*table, 0, 0), "0:0");
}

// The block edits behind the insert and delete commands, each on a fresh
// 3 x 10 sheet; each row of the table is one edit and what must follow.
TEST_F(StructureEditsTest, BlockEditsMoveOnlyTheirCells) {
    struct Case {
        const char* what;
        int left, top, right, bottom, deleting, kind;
        int columns, rows;
        // (column, row) and the text it must hold afterwards.
        struct Probe {
            int column, row;
            const char* text;
        } probes[4];
    } cases[] = {
        {"delete whole rows 3-4", 0, 2, 0, 3, 1, 2, 3, 8, {{0, 1, "0:1"}, {0, 2, "0:4"}, {2, 7, "2:9"}, {1, 3, "1:5"}}},
        {"delete cells of columns 1-2, rows 3-4, shifting up", 0, 2, 1, 3, 1, 0, 3, 10,
         {{0, 2, "0:4"}, {1, 7, "1:9"}, {1, 8, ""}, {2, 2, "2:2"}}},
        {"insert 2 cells shifting right in rows 4-5", 0, 3, 1, 4, 0, 1, 5, 10,
         {{0, 3, ""}, {2, 3, "0:3"}, {4, 4, "2:4"}, {2, 5, "2:5"}}},
        {"insert 2 whole columns before B", 1, 0, 2, 0, 0, 3, 5, 10,
         {{0, 0, "0:0"}, {1, 0, ""}, {3, 0, "1:0"}, {4, 9, "2:9"}}},
        {"delete whole column A", 0, 0, 0, 0, 1, 3, 2, 10, {{0, 0, "1:0"}, {1, 9, "2:9"}, {0, 5, "1:5"}, {1, 1, "2:1"}}},
        {"insert one whole row at the top", 0, 0, 0, 0, 0, 2, 3, 11, {{0, 0, ""}, {0, 1, "0:0"}, {2, 10, "2:9"}, {1, 5, "1:4"}}},
    };
    for (const Case& edit : cases) {
        auto table = Labelled();
        ASSERT_EQ(table->InsertDeleteBlock(edit.left, edit.top, edit.right, edit.bottom, edit.deleting, edit.kind), 1)
            << edit.what;
        EXPECT_EQ(table->GetColumnCount(), edit.columns) << edit.what;
        EXPECT_EQ(table->GetRowCount(), edit.rows) << edit.what;
        for (const Case::Probe& probe : edit.probes)
            EXPECT_EQ(Text(*table, probe.column, probe.row), probe.text)
                << edit.what << " at (" << probe.column << "," << probe.row << ")";
        EXPECT_EQ(table->GetStructureChanged(), 1) << edit.what;
    }
}

TEST_F(StructureEditsTest, InsertingCellsKeepsTheColumnWidthsInPlace) {
    auto table = Labelled();
    table->SetColumnWidth(0, 150);
    table->SetColumnWidth(1, 170);
    ASSERT_EQ(table->InsertDeleteBlock(0, 3, 1, 4, 0, 1), 1);
    EXPECT_EQ(table->GetColumnWidth(0), 150);
    EXPECT_EQ(table->GetColumnWidth(1), 170);
    // Whole columns take their widths along.
    ASSERT_EQ(table->InsertDeleteBlock(0, 0, 0, 0, 0, 3), 1);
    EXPECT_EQ(table->GetColumnWidth(1), 150);
    EXPECT_EQ(table->GetColumnWidth(2), 170);
}

TEST_F(StructureEditsTest, RowsInsertedUnderABottomBorderKeepItOnTheirTop) {
    auto table = Labelled();
    table->SetLines(0, 2, 2, 2, kCellBottomBorder, 0, 0);
    ASSERT_TRUE(table->GetCellFlags(1, 3) & kCellTopBorder);
    ASSERT_EQ(table->InsertDeleteBlock(0, 3, 0, 4, 0, 2), 1);
    EXPECT_TRUE(table->GetCellFlags(1, 2) & kCellBottomBorder);
    EXPECT_TRUE(table->GetCellFlags(1, 3) & kCellTopBorder);
    // The row that moved down is no longer under the line.
    EXPECT_EQ(Text(*table, 1, 5), "1:3");
    EXPECT_FALSE(table->GetCellFlags(1, 5) & kCellTopBorder);
}

TEST_F(StructureEditsTest, DeletingRowsKeepsALineOverTheSeamOnBothCells) {
    auto table = Labelled();
    table->SetLines(0, 5, 2, 5, kCellTopBorder, 0, 0);
    ASSERT_EQ(table->InsertDeleteBlock(0, 2, 0, 4, 1, 2), 1);
    EXPECT_EQ(Text(*table, 0, 2), "0:5");
    EXPECT_TRUE(table->GetCellFlags(0, 2) & kCellTopBorder);
    EXPECT_TRUE(table->GetCellFlags(0, 1) & kCellBottomBorder);
}

TEST_F(StructureEditsTest, DeletingKeepsCommentsWithTheirCellsAndFreesTheDeleted) {
    auto table = Labelled();
    table->SetCellComment(0, 6, "moves");
    table->SetCellComment(0, 3, "goes");
    ASSERT_EQ(table->InsertDeleteBlock(0, 2, 0, 3, 1, 2), 1);
    EXPECT_STREQ(table->RecordAt(0, 4)->GetComment(), "moves");
    EXPECT_EQ(table->CountCommentedCells(), 1);
}

TEST_F(StructureEditsTest, TrimToUsedDropsEmptyTrailingColumnsAndRows) {
    DenseSheet table(6, 8, 100, 0);
    table.SetText(1, 2, vstring("x"));
    table.SetText(2, 4, vstring("y"));
    EXPECT_EQ(table.TrimToUsed(), 1);
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(table.GetRowCount(), 5);
    EXPECT_EQ(table.TrimToUsed(), 0);
    DenseSheet empty(4, 4, 100, 0);
    EXPECT_EQ(empty.TrimToUsed(), 1);
    EXPECT_EQ(empty.GetColumnCount(), 1);
    EXPECT_EQ(empty.GetRowCount(), 1);
}

TEST_F(StructureEditsTest, MovingABlockDownClearsTheBordersOfItsSourcePositions) {
    auto table = Labelled();
    table->SetLines(0, 1, 1, 2, 1, 0, 0);  // an outline round A2:B3
    table->SetCellComment(0, 1, "with me");
    table->MoveBlock(0, 2, 0, 1, 2, 2);
    EXPECT_EQ(Text(*table, 0, 2), "0:1");
    EXPECT_EQ(Text(*table, 1, 3), "1:2");
    EXPECT_EQ(Text(*table, 0, 1), "");
    EXPECT_STREQ(table->RecordAt(0, 2)->GetComment(), "with me");
    EXPECT_EQ(table->CountCommentedCells(), 1);
    // The source position that the block did not cover again has no lines
    // left, nor does the row above it.
    EXPECT_FALSE(table->GetCellFlags(0, 1) & kCellBorderMask);
    EXPECT_FALSE(table->GetCellFlags(0, 0) & kCellBottomBorder);
}

TEST_F(StructureEditsTest, TypedEntryStoresNumbersFormulasAndTexts) {
    DenseSheet table(2, 2, 100, 0);
    table.UpdateUsedExtent();
    table.SetNumber(0, 0, 0, CellFormatFromDigits(2));
    const uint16_t format = table.RecordAt(0, 0)->numberFormat;

    // A formula is evaluated; with only plain numbers having a value, any
    // other formula shows its error and the cell takes NA.
    table.SetTextChars(0, 0, "=3");
    EXPECT_EQ(table.RecordAt(0, 0)->kind, kCellNumber);
    EXPECT_DOUBLE_EQ(table.RecordAt(0, 0)->Value(), 3.0);
    EXPECT_EQ(table.RecordAt(0, 0)->numberFormat, format);
    table.SetTextChars(1, 1, "=1+2");
    EXPECT_EQ(table.RecordAt(1, 1)->kind, kCellNumber);
    EXPECT_TRUE(IsNA(table.RecordAt(1, 1)->Value()));
    EXPECT_FALSE(ErrorPending());
    table.SetTextChars(1, 0, "42");
    EXPECT_EQ(table.RecordAt(1, 0)->kind, kCellNumber);
    EXPECT_DOUBLE_EQ(table.RecordAt(1, 0)->Value(), 42.0);
    table.SetTextChars(0, 1, "abc");
    EXPECT_EQ(Text(table, 0, 1), "abc");
    EXPECT_NE(table.RecordAt(0, 1)->kind, kCellNumber);

    // Past the used extent: the table grows and the extent follows.
    table.SetTextChars(4, 6, "7");
    EXPECT_EQ(table.GetColumnCount(), 5);
    EXPECT_EQ(table.GetRowCount(), 7);
    EXPECT_EQ(table.GetLastUsedRow(), 6);
    EXPECT_EQ(table.GetLastUsedColumn(), 4);
    EXPECT_FALSE(ErrorPending());
}

int answer = 6;
int Answer(const char*, const char*) { return answer; }

TEST_F(StructureEditsTest, InsertDeleteCommandAsksForEditModeAndFollowsTheSelection) {
    ObjectWindowAccess windows = GetObjectWindowAccess();
    windows.AskQuestion = Answer;
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> questions(windows);
    auto table = Labelled();
    const int rows[4] = {0, 2, 2, 3};  // every column of rows 3-4
    answer = 7;
    EXPECT_EQ(table->InsertDeleteCells(rows, 1), 0);
    EXPECT_EQ(table->GetRowCount(), 10);
    EXPECT_EQ(table->GetEditMode(), 0);
    answer = 6;
    ASSERT_EQ(table->InsertDeleteCells(rows, 1), 1);
    EXPECT_EQ(table->GetRowCount(), 8);
    EXPECT_EQ(table->GetEditMode(), 1);
    // A block of cells: the cells below move up, the table keeps its size.
    const int block[4] = {1, 0, 1, 0};
    ASSERT_EQ(table->InsertDeleteCells(block, 1), 1);
    EXPECT_EQ(table->GetRowCount(), 8);
    EXPECT_EQ(Text(*table, 1, 0), "1:1");
    EXPECT_EQ(Text(*table, 0, 0), "0:0");
}

}  // namespace
