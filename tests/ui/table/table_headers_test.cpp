// Header sections of the table pane: boundary hit tests, resizing by
// dragging, fitting by double clicks and the corner.
#include <gtest/gtest.h>

#include "table_pane_fixture.h"

namespace panetest {
namespace {

// Plays mouse input on the top header, the left header and the corner of a table pane and checks
// the boundaries found, the sizes stored and the block selected. During a drag the positions are
// in pixels, while the table keeps widths in tenths of a character: at 5 pixels a character, 120
// tenths are 60 pixels. A drag goes from press through move to release, and the stored widths are
// checked after the release. A click away from a boundary selects cells instead of resizing.
class HeaderTest : public PaneTest {};

TEST_F(HeaderTest, BoundaryHitTests) {
    // Columns are 60 pixels. The statistics table shows column 0 in the
    // left header, so its top header starts at column 1 (scrolled by 60).
    auto stored = StoredTable(8, 6);
    DenseTable& plain = Make<DenseTable>(8, 6, 120, 1);
    struct Case {
        bool storedTable;
        int x;
        // Boundary n is the left edge of column n, and -1 means that none is in reach. In the last
        // case boundary 3 lies at 180, less 60 of scrolling, and 6 more pixels are still within
        // its grip.
        int expected;
    } cases[] = {
        {true, 3, 0},    // the left edge of column 0
        {false, 3, 1},   // within 4 pixels: column 0's right edge, shown in the left header
        {false, 4, 1},
        {false, 7, -1},  // past the grip of boundary 1 (60 + 6)
        {true, 66, 1},   // 60 + min((60 + 1) / 4, 6)
        {true, 54, 1},
        {true, 67, -1},
        {true, 53, -1},
        {true, -7, -1},
        {false, 180 - 60 + 6, 3},
    };
    for (const Case& c : cases) {
        Show(c.storedTable ? static_cast<Table&>(*stored) : static_cast<Table&>(plain));
        EXPECT_EQ(pane->TopHeader()->HitColumnBoundary(c.x), c.expected) << "x " << c.x << " stored " << c.storedTable;
    }
    Show(*stored);
    // Client pixels end at the width minus 1, so this x is the first one outside the header.
    EXPECT_EQ(pane->TopHeader()->HitColumnBoundary(pane->TopHeader()->ClientWidth()), -1);
}

TEST_F(HeaderTest, DraggingLeftCollapsesColumnsAndDraggingBackRestoresThemUpToTheirStartWidths) {
    auto table = StoredTable(8, 6);
    Show(*table);
    // A reference, so the checks between the moves see the positions as the running drag changes
    // them.
    std::vector<int>& positions = pane->TopHeader()->ColumnPositions();
    const int y = TopY();
    // Boundary 3 goes from 180 to 50, past boundaries 1 and 2, which are pushed along: column 0
    // keeps 50 pixels, columns 1 and 2 none. Everything to the right shifts by the same 130.
    Play({InputEvent::Press(TopBoundaryX(3), y), InputEvent::Move(TopBoundaryX(0) + 50, y)});
    EXPECT_EQ(positions[1], 50);
    EXPECT_EQ(positions[2], 50);
    EXPECT_EQ(positions[3], 50);
    EXPECT_EQ(positions[4], 240 - 130);
    // On the way back the columns fill from the left: 60 for column 0, 60 for column 1, and the
    // remaining 30 for column 2.
    Play({InputEvent::Move(TopBoundaryX(0) + 150, y)});
    EXPECT_EQ(positions[1], 60);
    EXPECT_EQ(positions[2], 120);
    EXPECT_EQ(positions[3], 150);
    // Only the dragged column may outgrow its start width: column 2 takes 300 - 120 = 180 pixels.
    Play({InputEvent::Move(TopBoundaryX(0) + 300, y)});
    EXPECT_EQ(positions[1], 60);
    EXPECT_EQ(positions[2], 120) << "a collapsed column comes back at most to its start width";
    Play({InputEvent::Release(TopBoundaryX(0) + 300, y)});
    // Written back as (pixels + 1) x 10 / character width; untouched
    // columns keep their widths.
    EXPECT_EQ(table->GetColumnWidth(2), (180 + 1) * 10 / 5);
    // Collapsed for a while but back at its 60 pixels, the column keeps 120; writing it back would
    // have made (60 + 1) x 10 / 5 = 122.
    EXPECT_EQ(table->GetColumnWidth(1), 120);
    EXPECT_EQ(table->GetColumnWidth(3), 120);
}

TEST_F(HeaderTest, DraggingInsideWholeSelectedColumnsGivesThemOneWidth) {
    auto table = StoredTable(12, 6);
    Show(*table);
    TTableWinSection* cells = pane->CellSection();
    // Running from row 0 to the last displayed row makes this a selection of whole columns, 3 to
    // 6.
    cells->SetSelectionBlock(3, 0, 6, cells->DisplayRows() - 1);
    const int y = TopY();
    // Boundary 5 is the right edge of column 4, inside the selection. Its 60 pixels become 80,
    // stored as (80 + 1) x 10 / 5 = 162, and the other three columns get the same.
    Play({InputEvent::Press(TopBoundaryX(5), y), InputEvent::Move(TopBoundaryX(5) + 20, y),
          InputEvent::Release(TopBoundaryX(5) + 20, y)});
    for (int column = 3; column <= 6; ++column) EXPECT_EQ(table->GetColumnWidth(column), 162) << column;
    EXPECT_EQ(table->GetColumnWidth(7), 120);
    EXPECT_EQ(table->GetColumnWidth(2), 120);
    EXPECT_EQ(cells->ColumnPos(8) - cells->ColumnPos(7), 60) << "column 7 keeps its width";
    // The stored widths make the positions again: 162 tenths are 81 pixels.
    EXPECT_EQ(cells->ColumnPos(7), 180 + 4 * (5 * 162 / 10)) << "and moves";
}

TEST_F(HeaderTest, MatrixSheetResizesEveryColumnFromTwo) {
    SheetLike& matrix = Make<SheetLike>(6, 5, 4, true);
    Show(matrix);
    const int y = TopY();
    // Boundary 3 is the right edge of column 2. No columns are selected here, yet columns 2 to 5
    // all take the new width, and column 1 does not.
    Play({InputEvent::Press(TopBoundaryX(3), y), InputEvent::Move(TopBoundaryX(3) + 20, y),
          InputEvent::Release(TopBoundaryX(3) + 20, y)});
    EXPECT_EQ(matrix.GetColumnWidth(1), 120);
    for (int column = 2; column < 6; ++column) EXPECT_EQ(matrix.GetColumnWidth(column), 162) << column;
}

TEST_F(HeaderTest, ColumnDragNeedsDragMode) {
    SheetLike& sheet = Make<SheetLike>(6, 5, 1);
    sheet.SetRowHeightMode(0, 0);
    Show(sheet);
    const int before = sheet.GetColumnWidth(2);
    const int y = TopY();
    // Hovering over the boundary without a press must leave the arrow, so the pane offers no
    // resizing.
    Play({InputEvent::Move(TopBoundaryX(3), y, 0)});
    EXPECT_EQ(pane->Requests().cursor, kCursorArrow);
    // The same gesture widens a column in the tests above, so an unchanged width shows that the
    // drag never began.
    Play({InputEvent::Press(TopBoundaryX(3), y), InputEvent::Move(TopBoundaryX(3) + 20, y),
          InputEvent::Release(TopBoundaryX(3) + 20, y)});
    EXPECT_EQ(sheet.GetColumnWidth(2), before);
}

TEST_F(HeaderTest, DoubleClickFitsAColumnToItsLongestText) {
    auto table = StoredTable(5, 6);
    // The fitted width comes out as 120, the width a column starts with, so the column is widened
    // first to make the fit visible.
    table->SetColumnWidth(1, 200);
    table->SetTextChars(1, 1, "abcdefghij");
    table->SetTextChars(1, 3, "abc");
    Show(*table);
    // Boundary 2 is the right edge of column 1, the column to fit.
    Play({InputEvent::DoubleClick(TopBoundaryX(2), TopY())});
    // 10 characters of 5 pixels, with two characters more: 60 pixels.
    EXPECT_EQ(table->GetColumnWidth(1), 60 * 10 / 5);
    EXPECT_EQ(table->GetColumnWidth(0), 120);
}

TEST_F(HeaderTest, DoubleClickFitsARowToItsTallestFont) {
    auto table = StoredTable(5, 6);
    table->SetTextChars(0, 1, "big");
    LogFont big = table->GetTableFont();
    big.height = 16;
    // Only the cell (0, 1) gets the large font, so row 1 has to grow and row 2 must stay at 10.
    table->SetFont(0, 1, 0, 1, big, 0, 63);
    Show(*table);
    TLeftHeader* left = pane->LeftHeader();
    const UiRect place = pane->SectionRect(left);
    // The top of row 2 is the lower edge of row 1, the row to fit.
    Play({InputEvent::DoubleClick(place.left + 5, place.top + left->RowPos(2))});
    // 16 points are 21 pixels; with the grid, (21 + 1) x 10 / 11.
    EXPECT_EQ(table->GetRowHeight(1), 20);
    EXPECT_EQ(table->GetRowHeight(2), 10);
}

TEST_F(HeaderTest, CornerDragsColumnZeroAndSelectsTheUsedRangeOfAGroupSheet) {
    DenseTable& plain = Make<DenseTable>(6, 5, 120, 1);
    Show(plain);
    const UiRect corner = pane->SectionRect(pane->Corner());
    // Column 0 is shown in the left header, so its right edge is that of the corner. The press
    // there starts a drag that the top header keeps track of.
    Play({InputEvent::Press(corner.right - 3, corner.top + 3)});
    EXPECT_TRUE(pane->TopHeader()->Dragging());
    Play({InputEvent::Release(corner.right - 3, corner.top + 3)});
    Play({InputEvent::DoubleClick(corner.left + 5, corner.top + 3)});
    EXPECT_EQ(plain.GetColumnWidth(0), 120) << "a double click in the corner does nothing";

    SheetLike& group = Make<SheetLike>(6, 8, kTableKindSpreadSheet);
    group.usedRows = 4;
    group.usedColumns = 3;
    Show(group);
    const UiRect groupCorner = pane->SectionRect(pane->Corner());
    Play({InputEvent::Press(groupCorner.left + 5, groupCorner.top + 3), InputEvent::Release(groupCorner.left + 5, groupCorner.top + 3)});
    // Three used columns and four used rows end at column 2 and row 3.
    EXPECT_EQ(Block(), (std::array<int, 4>{0, 0, 2, 3}));

    SheetLike& other = Make<SheetLike>(6, 8, kTableKindDense);
    Show(other);
    const UiRect otherCorner = pane->SectionRect(pane->Corner());
    // No release follows: the press alone already selects, here the whole 6 by 8 table, as this
    // kind of sheet does not stop at a used range.
    Play({InputEvent::Press(otherCorner.left + 5, otherCorner.top + 3)});
    EXPECT_EQ(Block(), (std::array<int, 4>{0, 0, 5, 7}));
}

TEST_F(HeaderTest, HeaderClickSelectsWholeColumnsAndRows) {
    auto table = StoredTable(6, 6);
    Show(*table);
    const int rows = pane->CellSection()->DisplayRows();
    // 30 pixels is the middle of a 60 pixel column, well away from the grips at both edges, so
    // this is a selection and not a drag.
    Play({InputEvent::Press(TopBoundaryX(2) + 30, TopY()), InputEvent::Release(TopBoundaryX(2) + 30, TopY())});
    EXPECT_EQ(Block(), (std::array<int, 4>{2, 0, 2, rows - 1}));
    EXPECT_TRUE(pane->CellSection()->WholeColumnsSelected());
    const UiRect left = pane->SectionRect(pane->LeftHeader());
    const int y = left.top + pane->LeftHeader()->RowPos(3) + 5;
    Play({InputEvent::Press(left.left + 5, y), InputEvent::Release(left.left + 5, y)});
    // Entries 1 and 3 of the block are its top and bottom row, both the row clicked.
    EXPECT_EQ(Block()[1], 3);
    EXPECT_EQ(Block()[3], 3);
    EXPECT_TRUE(pane->CellSection()->WholeRowsSelected());
}

}  // namespace
}  // namespace panetest
