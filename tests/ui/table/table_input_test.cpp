// Keys and the mouse in the table pane: navigation, blocks, merged runs,
// the drag timer and its scrolling, block drags and the context menus.
#include <gtest/gtest.h>

#include "table_pane_fixture.h"

namespace panetest {
namespace {

// Replays scripted keys, mouse events and timer ticks into a table pane and checks the current
// cell, the selection block, scrolling, moved data, and the pane's requests for timers, capture,
// cursor and menus. A test builds a table, shows it, places the selection with Start or a click,
// plays events, and reads the outcome through Current() and Block(). The current cell and the
// block are separate state, and several tests depend on the two differing. Start works on the
// pane, so a table must be shown first. Block drags also need the answer to their question queued
// before the drop.
class InputTest : public PaneTest {
protected:
    // Eight columns with header column and row; row 1 holds runs of filled
    // and empty cells, row 3 a merged run over columns 2..4.
    DenseTable* Sheet() {
        DenseTable* table = &Make<DenseTable>(8, 6, 120, 1);
        // Columns 4, 5 and 7 of row 1 stay empty, and the Ctrl cases rely on this layout: from
        // column 1 the jump ends at 3, from 3 at 6, and from 6 at the last column, 7.
        for (int c : {1, 2, 3, 6}) table->SetTextChars(c, 1, "v");
        table->SetTextChars(2, 3, "run");
        table->MergeCells(2, 4, 2, 3);
        return table;
    }
    // Sets the block as well as the current cell, since a Shift key extends the block already
    // there; a block left from elsewhere would spoil the expected result.
    void Start(int column, int row) {
        TTableWinSection* cells = pane->CellSection();
        cells->SetCurrent(column, row);
        cells->SetSelectionBlock(column, row, column, row);
    }
};

TEST_F(InputTest, KeysMoveTheCurrentCellAndTheBlock) {
    struct Step {
        int key;
        unsigned modifiers;
    };
    // Plain Right or Enter in column 7 of row 1 goes to column 1 of row 2, past header column 0,
    // whereas Shift+Right stays at column 7.
    struct Case {
        const char* name;
        int column, row;
        std::vector<Step> keys;
        std::pair<int, int> current;
        // First column, first row, last column, last row, in ascending order even when the block
        // grows up or left: from (2, 5), Shift+Up and Shift+Left give {1, 4, 2, 5}.
        std::array<int, 4> block;
    } cases[] = {
        {"right wraps to the first data column", 7, 1, {{kKeyRight, 0}}, {1, 2}, {1, 2, 1, 2}},
        {"enter wraps alike", 7, 1, {{kKeyReturn, 0}}, {1, 2}, {1, 2, 1, 2}},
        {"shift stops at the last column", 7, 1, {{kKeyRight, kModShift}}, {7, 1}, {7, 1, 7, 1}},
        {"left stops at column 0", 0, 2, {{kKeyLeft, 0}}, {0, 2}, {0, 2, 0, 2}},
        {"ctrl over a filled run", 1, 1, {{kKeyRight, kModCtrl}}, {3, 1}, {3, 1, 3, 1}},
        {"ctrl over an empty run", 3, 1, {{kKeyRight, kModCtrl}}, {6, 1}, {6, 1, 6, 1}},
        {"ctrl at the edge", 6, 1, {{kKeyRight, kModCtrl}}, {7, 1}, {7, 1, 7, 1}},
        {"shift blocks around a fixed current cell", 1, 1, {{kKeyDown, kModShift}, {kKeyDown, kModShift}}, {1, 1}, {1, 1, 1, 3}},
        {"shift then back up", 2, 5, {{kKeyUp, kModShift}, {kKeyLeft, kModShift}}, {2, 5}, {1, 4, 2, 5}},
        {"right over a merged run", 2, 3, {{kKeyRight, 0}}, {5, 3}, {5, 3, 5, 3}},
        {"down into a run goes to its anchor", 3, 2, {{kKeyDown, 0}}, {2, 3}, {2, 3, 4, 3}},
        {"and down out of it returns", 3, 2, {{kKeyDown, 0}, {kKeyDown, 0}}, {3, 4}, {3, 4, 3, 4}},
    };
    auto table = Sheet();
    for (const Case& c : cases) {
        Show(*table);
        pane->GiveFocus(TTableSubWindow::Focus::kCells);
        Start(c.column, c.row);
        for (const Step& step : c.keys) Play({InputEvent::Key(step.key, step.modifiers)});
        EXPECT_EQ(Current(), c.current) << c.name;
        EXPECT_EQ(Block(), c.block) << c.name;
    }
}

// Indexes start at 0, so the first data cell equals the header counts: one header column and no
// header row give (1, 0). It is checked as the starting cell and again as the target of Home from
// (3, 3).
TEST_F(InputTest, FirstCellAndHomeTakeTheColumnFromHeaderColumnsAndTheRowFromHeaderRows) {
    struct Case {
        int headerColumns, headerRows;
        std::pair<int, int> cell;
    } cases[] = {{0, 1, {0, 1}}, {1, 0, {1, 0}}, {1, 1, {1, 1}}, {0, 0, {0, 0}}};
    for (const Case& c : cases) {
        DenseTable& table = Make<DenseTable>(5, 5, 120, 0);
        table.SetHeaderCounts(c.headerColumns, c.headerRows);
        Show(table);
        EXPECT_EQ(Current(), c.cell) << c.headerColumns << " " << c.headerRows;
        Start(3, 3);
        pane->GiveFocus(TTableSubWindow::Focus::kCells);
        Play({InputEvent::Key(kKeyHome)});
        EXPECT_EQ(Current(), c.cell);
        // Home must also scroll back, so that no data cell stays hidden before the current one.
        EXPECT_EQ(pane->CellSection()->FirstVisibleColumn(), c.cell.first);
        EXPECT_EQ(pane->CellSection()->FirstVisibleRow(), c.cell.second);
    }
}

TEST_F(InputTest, AnEditedTableStartsPastItsFixedRows) {
    DenseTable& table = Make<DenseTable>(4, 30, 120, 0);
    table.SetHeaderCounts(1, 1);
    for (int r = 1; r <= 3; ++r) table.AddCellFlagsAt(1, r, kCellFixed);
    Show(table);
    EXPECT_EQ(Current(), (std::pair<int, int>{1, 1})) << "outside edit mode nothing is skipped";
    table.SetEditMode(1);
    // The order matters: a ClearSelection made before the reset would be undone by what the pane
    // hands back, and the next pane would not choose its starting cell afresh.
    pane.reset();
    table.ClearSelection();  // the pane handed its selection back
    Show(table);
    EXPECT_EQ(Current(), (std::pair<int, int>{1, 4}));
    // Rows 1 to 12 are now fixed, but the search gives up after 5 steps from row 1, so the start
    // is row 6 although that row is fixed too.
    for (int r = 4; r <= 12; ++r) table.AddCellFlagsAt(1, r, kCellFixed);
    pane.reset();
    table.ClearSelection();
    Show(table);
    EXPECT_EQ(Current(), (std::pair<int, int>{1, 6})) << "at most 5 rows when the editors are placed";
}

TEST_F(InputTest, AClickInAMergedRunMakesItsAnchorCurrentAndABlockTakesWholeRuns) {
    auto table = Sheet();
    Show(*table);
    Click(4, 3);
    EXPECT_EQ(Current(), (std::pair<int, int>{2, 3}));
    Click(1, 2);
    // The pointer is over column 3, inside the run 2..4, yet the block must reach column 4 because
    // a run is not taken in part.
    const CanvasPoint p = At(3, 3);
    Play({InputEvent::Press(p.x, p.y, kModShift), InputEvent::Release(p.x, p.y, kModShift)});
    EXPECT_EQ(Block(), (std::array<int, 4>{1, 2, 4, 3}));
}

TEST_F(InputTest, TheDragTimerWaitsEightyMillisecondsThenExtends) {
    auto table = Sheet();
    Show(*table);
    const CanvasPoint from = At(1, 1), to = At(3, 2);
    // The test holds the driver itself, not Play, because it reads the elapsed time in the middle
    // of the drag.
    ScriptedEventDriver events(pane.get(), &pane->Requests());
    // Two ticks add up to 80 ms, 40 ms each. The block must still be the pressed cell, so neither
    // the move nor these ticks extend it.
    events.Replay({InputEvent::Press(from.x, from.y), InputEvent::Move(to.x, to.y), InputEvent::Tick(990, 2)});
    EXPECT_EQ(events.ElapsedMs(), 80);
    EXPECT_EQ(Block(), (std::array<int, 4>{1, 1, 1, 1}));
    // The third tick extends the block to the cell under the last move, without a further mouse
    // event.
    events.Deliver(InputEvent::Tick(990));
    EXPECT_EQ(Block(), (std::array<int, 4>{1, 1, 3, 2}));
    events.Deliver(InputEvent::Release(to.x, to.y));
    EXPECT_FALSE(pane->Requests().TimerRunning(990));
    EXPECT_FALSE(pane->Requests().captured);
}

TEST_F(InputTest, DraggingPastTheEdgeScrollsAndExtends) {
    DenseTable& table = Make<DenseTable>(4, 200, 120, 1);
    Show(table, 400, 200);
    const CanvasPoint from = At(1, 1);
    const int below = pane->SectionRect(pane->CellSection()).bottom + 10;
    Play({InputEvent::Press(from.x, from.y), InputEvent::Move(from.x, below), InputEvent::Tick(990, 8)});
    EXPECT_GT(pane->CellSection()->FirstVisibleRow(), 1);
    // With N whole lines in a view that starts at row 1, row N is the last one fully shown, so a
    // block ending beyond N shows that it grew along with the scrolling.
    EXPECT_GT(Block()[3], pane->CellSection()->ClientHeight() / pane->CellSection()->LineHeight());
}

TEST_F(InputTest, BlockDragMovesDataAfterTheQuestion) {
    for (int answer : {kIdYes, kIdNo}) {
        auto table = StoredTable(6, 6, true);
        table->SetTextChars(0, 0, "a");
        table->SetTextChars(1, 1, "d");
        Show(*table);
        Click(0, 0);
        const CanvasPoint corner = At(1, 1);
        Play({InputEvent::Press(corner.x, corner.y, kModShift), InputEvent::Release(corner.x, corner.y, kModShift)});
        ASSERT_EQ(Block(), (std::array<int, 4>{0, 0, 1, 1}));
        // Queued before the drop, because the question comes up while the release is being played.
        driver.Answer("MSG_QUESTION_YN", answer);
        // Both points have the same offset within their cells, so the block moves by exactly two
        // columns and three rows: "a" from (0, 0) to (2, 3), "d" from (1, 1) to (3, 4).
        const CanvasPoint edge = At(0, 0, 1, 5), drop = At(2, 3, 1, 5);
        // The press is played alone so that the drag state and the cursor can be read before the
        // release ends them.
        Play({InputEvent::Press(edge.x, edge.y)});
        EXPECT_TRUE(pane->CellSection()->BlockDragging());
        EXPECT_EQ(pane->Requests().cursor, kCursorMove);
        Play({InputEvent::Move(drop.x, drop.y), InputEvent::Release(drop.x, drop.y)});
        ASSERT_FALSE(driver.Transcript().empty());
        EXPECT_EQ(driver.Transcript().back().TextOf(101), "Are you sure you want to move the selected data?");
        if (answer == kIdYes) {
            EXPECT_EQ(CellText(*table, 2, 3), "a");
            EXPECT_EQ(CellText(*table, 3, 4), "d");
            EXPECT_EQ(CellText(*table, 0, 0), "");
            EXPECT_EQ(Block(), (std::array<int, 4>{2, 3, 3, 4}));
        }
        else {
            EXPECT_EQ(CellText(*table, 0, 0), "a");
            EXPECT_EQ(CellText(*table, 2, 3), "");
        }
        // Without this, the second pass could find the first pass's question and succeed with none
        // of its own.
        driver.ClearTranscript();
    }
}

TEST_F(InputTest, ABlockDroppedOnItselfAsksNothing) {
    auto table = StoredTable(6, 6, true);
    table->SetTextChars(1, 1, "a");
    Show(*table);
    Click(1, 1);
    const CanvasPoint edge = At(1, 1, 1, 5);
    // One pixel keeps the pointer in cell (1, 1), so source and target are the same.
    Play({InputEvent::Press(edge.x, edge.y), InputEvent::Move(edge.x + 1, edge.y), InputEvent::Release(edge.x + 1, edge.y)});
    EXPECT_TRUE(driver.Transcript().empty());
    EXPECT_EQ(CellText(*table, 1, 1), "a");
}

TEST_F(InputTest, SeriesCannotBeDroppedBeforeTheObservationColumn) {
    SheetLike& group = Make<SheetLike>(5, 6, kTableKindSpreadSheet);
    group.blockDrag = 1;
    group.SetEditMode(1);
    Show(group);
    // A whole series column, chosen in the top header.
    const int x = TopBoundaryX(2) + 30;
    Play({InputEvent::Press(x, TopY()), InputEvent::Release(x, TopY())});
    // The refusal under test concerns a whole series column, so the test stops here if the header
    // click did not select one.
    ASSERT_TRUE(pane->CellSection()->WholeColumnsSelected());
    const CanvasPoint edge = At(2, 2, 1, 5), drop = At(1, 2, 1, 5);
    // The drop point is one pixel into column 1, so 60 pixels further left lies before that
    // column.
    const CanvasPoint further{drop.x - 60, drop.y};
    Play({InputEvent::Press(edge.x, edge.y), InputEvent::Move(further.x, further.y), InputEvent::Release(further.x, further.y)});
    ASSERT_FALSE(uitest::State().notices.empty());
    EXPECT_NE(uitest::State().notices.back().find("Series can only be placed after the Observation ID"), std::string::npos);
}

TEST_F(InputTest, TheRightButtonOpensThePopupOfTheSheet) {
    // The popup depends on the kind and on the block: for a spreadsheet, all six whole columns
    // give 109, whole columns 2 and 3 give 115, and a single cell gives 70.
    struct Case {
        int kind;
        int firstColumn, lastColumn;
        bool wholeColumns;
        int popup;
    } cases[] = {
        {kTableKindSpreadSheet, 0, 5, true, 109}, {kTableKindSpreadSheet, 2, 3, true, 115},
        {kTableKindSpreadSheet, 2, 2, false, 70}, {3, 2, 3, true, 116},
        {3, 2, 2, false, 71},                     {4, 2, 2, false, 19},
        {kTableKindGroupReport, 2, 2, false, 74}, {kTableKindDense, 2, 2, false, 69},
    };
    for (const Case& c : cases) {
        SheetLike& sheet = Make<SheetLike>(6, 6, c.kind);
        Show(sheet);
        TTableWinSection* cells = pane->CellSection();
        // Whole columns are expressed by the block's shape alone, from row 0 to the last display
        // row.
        const int lastRow = c.wholeColumns ? cells->DisplayRows() - 1 : 2;
        cells->SetCurrent(c.firstColumn, c.wholeColumns ? 0 : 2);
        cells->SetSelectionBlock(c.firstColumn, c.wholeColumns ? 0 : 2, c.lastColumn, lastRow);
        // Keeps the press inside the block in each case: a last column of 5 gives 3, and 2 stays
        // 2.
        const CanvasPoint p = At(std::max(1, std::min(c.lastColumn, 3)), 2);
        Play({InputEvent::RightPress(p.x, p.y)});
        ASSERT_FALSE(pane->Requests().menus.empty());
        EXPECT_EQ(pane->Requests().menus.back().popup, c.popup) << "kind " << c.kind << " columns " << c.firstColumn;
    }
}

TEST_F(InputTest, EscWithoutEditorsClearsTheSelection) {
    auto table = Sheet();
    Show(*table);
    pane->GiveFocus(TTableSubWindow::Focus::kCells);
    Play({InputEvent::Key(kKeyEscape)});
    // A current cell of (-1, -1) and a block starting at -1 stand for no selection.
    EXPECT_EQ(Current(), (std::pair<int, int>{-1, -1}));
    EXPECT_EQ(Block()[0], -1);
}

}  // namespace
}  // namespace panetest
