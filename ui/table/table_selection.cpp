// The current cell and the selection of a table section, moved by keys and
// by the mouse: navigation, Shift blocks, Ctrl jumps, merged runs as one
// cell, presses, the drag timer with its automatic scrolling, block drags
// that move cells, double clicks, the context menu and typing.
#include <algorithm>
#include <cstdlib>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "output/table/dense_table.h"
#include "output/table/table.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"
#include "ui/kit/message_box.h"
#include "ui/table/table_pane.h"
#include "ui/table/table_section.h"

namespace {
// ButtonDown starts this timer and ButtonUp stops it. Its ticks, not the mouse moves, grow the
// selection, so a pointer held still outside the section keeps scrolling.
constexpr int kDragTimer = 990;
constexpr int kDragTimerPeriod = 40;
}  // namespace

// The column where Right or Enter lands when MoveKey wraps to the next row. Column 0 is passed
// over in label sheets, and in panes that have a left header but are not a stored table with
// headers.
int TTableWinSection::FirstDataColumn() const {
    if (ClassifySheet(*table_) == SheetKind::kLabel) return 1;
    if (pane_->HasLeftHeader() && !pane_->IsStoredTableWithHeaders()) return 1;
    return 0;
}

// Gives the top-left cell that the cursor and the scroll position start from. ScrollToCell also
// uses it as the lower limit for the cell section, so a change here moves both.
void TTableWinSection::HomeCell(int* column, int* row) const {
    if (pane_->IsStoredTableWithHeaders()) {
        *column = 0;
        *row = 0;
        return;
    }
    // The column follows the header columns and the row the header rows,
    // so that the first data cell is current whichever count is larger.
    *column = table_->GetHeaderColumnCount() > 0 ? 1 : 0;
    *row = table_->GetHeaderRowCount() > 0 ? 1 : 0;
    // A label sheet starts at (1, 1) whatever its header counts are.
    if (ClassifySheet(*table_) == SheetKind::kLabel) *column = *row = 1;
}

// Picks the first current cell without scrolling to it: the view goes to the home cell, while the
// cursor may stand some rows further down.
void TTableWinSection::PlaceInitialCell(int maxSkip) {
    int column, row;
    HomeCell(&column, &row);
    // Rows that cannot be edited are passed over only while the table is
    // edited: outside edit mode a computed view's cells are all fixed.
    for (int skipped = 0; table_->GetEditMode() && skipped < maxSkip && row + 1 < displayRows_; ++skipped) {
        // Stops at the first cell that can be edited. With home row 1, rows 1 to 3 fixed and
        // maxSkip 5, the cursor ends on row 4. With maxSkip 2 it ends on row 3, still fixed.
        if (!(FlagsAt(column, row) & kCellFixed)) break;
        ++row;
    }
    // HomeCell can answer 1 for a table with a single row or column, so the cell is pulled back
    // inside. An empty extent is left alone, as the clamp would give -1.
    if (displayRows_ > 0) row = std::min(row, displayRows_ - 1);
    if (displayColumns_ > 0) column = std::min(column, displayColumns_ - 1);
    SetCurrent(column, row);
    SetSelectionBlock(column, row, column, row);
    int homeColumn, homeRow;
    HomeCell(&homeColumn, &homeRow);
    ScrollToCell(homeColumn, homeRow);
}

// Puts the left and top edges of the given cell at the scroll origin, so the offsets set here rest
// on cell boundaries. The cell section hands its X to the top header and its Y to the left header,
// which keeps the three aligned. A header section moves only itself.
void TTableWinSection::ScrollToCell(int column, int row) {
    int minColumn = 0, minRow = 0;
    // The cell section does not scroll back before its home cell, otherwise the header rows and
    // columns would show up among the data.
    if (kind_ == kCellSection) HomeCell(&minColumn, &minRow);
    column = std::max(column, minColumn);
    row = std::max(row, minRow);
    const int oldX = scrollX_, oldY = scrollY_;
    scrollX_ = ColumnPos(column);
    scrollY_ = RowPos(row);
    if (kind_ != kCellSection) return;
    if (TTopHeader* top = pane_->TopHeader()) top->scrollX_ = scrollX_;
    if (TLeftHeader* left = pane_->LeftHeader()) left->scrollY_ = scrollY_;
    // Repainting everything is costly and callers may ask for the current position again, so only
    // a real change marks the sections.
    if (oldX != scrollX_ || oldY != scrollY_) {
        InvalidateAll();
        if (pane_->TopHeader()) pane_->TopHeader()->InvalidateAll();
        if (pane_->LeftHeader()) pane_->LeftHeader()->InvalidateAll();
    }
}

// Scrolls by the least amount that shows the cell. A cell before the first visible one becomes the
// first; a cell past the far edge is brought just inside it.
void TTableWinSection::ScrollIntoView(int column, int row) {
    int firstColumn = FirstVisibleColumn();
    int firstRow = FirstVisibleRow();
    // With columns 50 pixels wide, a client width of 120 and column 4 asked for, its right edge is
    // at 250, so the loop stops at first column 3 (250 - 150 = 100). A column wider than the
    // client stops the loop at the column itself, which shows its left part.
    if (column < firstColumn) firstColumn = column;
    else {
        // The first column from which the cell's right edge is inside.
        while (firstColumn < column && ColumnPos(column + 1) - ColumnPos(firstColumn) > clientWidth_) ++firstColumn;
    }
    if (row < firstRow) firstRow = row;
    else if (RowPos(row + 1) - RowPos(firstRow) > clientHeight_) {
        // Without a position array the rows count as one line high. For a client of 200 and lines
        // of 20, ten rows fit, so row 25 gives first row 16.
        if (rowPositions_->empty()) {
            firstRow = std::min(row, row + 1 - std::max(1, clientHeight_ / std::max(1, lineHeight_)));
        }
        else {
            const std::vector<int>& positions = *rowPositions_;
            // The first row is the earliest one whose top lies at or below this pixel. The binary
            // search relies on the positions being in ascending order.
            const int target = RowPos(row + 1) - clientHeight_;
            firstRow = static_cast<int>(std::lower_bound(positions.begin(), positions.end(), target) - positions.begin());
            // A row taller than the client would put the search result past the row itself, so its
            // own top is the limit.
            firstRow = std::min(firstRow, row);
        }
    }
    if (firstColumn != FirstVisibleColumn() || firstRow != FirstVisibleRow()) ScrollToCell(firstColumn, firstRow);
}

// Turns any pixel, also one outside the section, into an existing cell. ColumnAtX and RowAtY may
// answer -1 or the count, and the drag code counts on the clamping here. An empty extent gives
// cell 0, not -1.
void TTableWinSection::CellFromPoint(int x, int y, int* column, int* row) {
    int c = ColumnAtX(x);
    int r = RowAtY(y);
    c = std::clamp(c, 0, std::max(0, displayColumns_ - 1));
    r = std::clamp(r, 0, std::max(0, displayRows_ - 1));
    // A header is one cell deep across its direction, and the corner is a single cell, so that
    // coordinate is fixed at 0.
    if (kind_ == kTopHeaderSection || kind_ == kCornerSection) r = 0;
    if (kind_ == kLeftHeaderSection || kind_ == kCornerSection) c = 0;
    // A spanning-text row is one cell: its first.
    if (kind_ == kCellSection) {
        const int tableRow = DisplayRowToTableRow(r);
        if (tableRow >= 0 && tableRow < table_->GetRowCount() && (table_->GetRowStyle(tableRow) & kRowSpanning))
            c = 0;
    }
    *column = c;
    *row = r;
}

void TTableWinSection::MergedRunAt(int column, int row, int* first, int* last) {
    *first = *last = column;
    // The walk is bounded by the table's own column count.
    const int columns = table_->GetColumnCount();
    const uint32_t flags = FlagsAt(column, row);
    // A left-merged run has its content cell at the left end. The walk left ends on that cell, and
    // the walk right ends before a cell outside the run or the content cell of the next run. With
    // columns 2 to 4 flagged and the content in 2, asking for column 3 gives 2 and 4.
    if (flags & kCellMergeLeft) {
        int a = column;
        while (a > 0 && !(FlagsAt(a, row) & kCellMergeContent) && (FlagsAt(a - 1, row) & kCellMergeLeft)) --a;
        int b = column;
        while (b + 1 < columns) {
            const uint32_t next = FlagsAt(b + 1, row);
            if (!(next & kCellMergeLeft) || (next & kCellMergeContent)) break;
            ++b;
        }
        *first = a;
        *last = b;
    }
    else if (flags & kCellMergeRight) {
        // The mirror case: the content cell closes the run at the right. So the walk right comes
        // first and stops on it, and the walk left stops after the content cell of the previous
        // run.
        int b = column;
        while (!(FlagsAt(b, row) & kCellMergeContent) && b + 1 < columns && (FlagsAt(b + 1, row) & kCellMergeRight)) ++b;
        int a = column;
        while (a > 0) {
            const uint32_t previous = FlagsAt(a - 1, row);
            if (!(previous & kCellMergeRight) || (previous & kCellMergeContent)) break;
            --a;
        }
        *first = a;
        *last = b;
    }
}

namespace {
// The anchor (content cell) of the run that holds the column.
int RunAnchor(TTableWinSection& section, int column, int row) {
    int first, last;
    section.MergedRunAt(column, row, &first, &last);
    if (first == last) return column;
    // Left-merged runs keep their content at the first column, right-merged ones at the last, so
    // testing one end is enough.
    return (section.FlagsAt(first, row) & kCellMergeContent) ? first : last;
}
}  // namespace

// Selects the block between the current cell, which stays as its fixed corner, and the given cell.
// Given the current cell itself, it collapses the selection to that cell, which is why callers
// call SetCurrent first.
void TTableWinSection::ExtendSelection(int column, int row) {
    int block[4] = {std::min(currentColumn_, column), std::min(currentRow_, row), std::max(currentColumn_, column),
                    std::max(currentRow_, row)};
    // Header selections have one row (or column), so the other direction is pinned to 0 whatever
    // cell was current.
    if (kind_ == kTopHeaderSection) {
        block[1] = 0;
        block[3] = 0;
    }
    else if (kind_ == kLeftHeaderSection) {
        block[0] = 0;
        block[2] = 0;
    }
    const int kind = table_->GetKindCode();
    if (kind_ == kCellSection && (kind == kTableKindDense || kind == kTableKindStored)) {
        // Whole merged runs: grow until no run is cut by the block's edges.
        for (bool grew = true; grew;) {
            grew = false;
            for (int r = block[1]; r <= block[3]; ++r) {
                int first, last;
                MergedRunAt(block[0], r, &first, &last);
                if (first < block[0]) {
                    block[0] = first;
                    grew = true;
                }
                MergedRunAt(block[2], r, &first, &last);
                if (last > block[2]) {
                    block[2] = last;
                    grew = true;
                }
            }
        }
    }
    // SetSelectionBlock overwrites selection_, and the old block must still be known to repaint
    // its area away.
    const int old[4] = {selection_[0], selection_[1], selection_[2], selection_[3]};
    SetSelectionBlock(block[0], block[1], block[2], block[3]);
    if (kind_ == kCellSection) {
        pane_->MirrorSelectionIntoHeaders();
        // The status line shows the moving corner's text, not that of the current cell.
        if (cell* view = CellAt(column, row); view && !view->IsEmpty())
            pane_->WriteStatus(view->GetText(0, "NA").c_str());
    }
    if (!std::equal(old, old + 4, selection_)) {
        InvalidateBlock(old);
        InvalidateBlock(selection_);
    }
}

// Moves in steps of (dColumn, dRow), one of them 1 or -1 and the other 0. With columns 0 to 3 and
// 6 filled, a jump right from 1 goes to 3, from 3 to 6, and from 6 to the last column. At the edge
// the position is left as it is.
void TTableWinSection::CtrlJump(int* column, int* row, int dColumn, int dRow) {
    const int lastColumn = std::max(0, displayColumns_ - 1);
    const int lastRow = std::max(0, displayRows_ - 1);
    auto inside = [&](int c, int r) { return c >= 0 && r >= 0 && c <= lastColumn && r <= lastRow; };
    int c = *column, r = *row;
    if (!inside(c + dColumn, r + dRow)) return;
    const bool filledHere = !IsCellEmptyAt(c, r);
    const bool filledNext = !IsCellEmptyAt(c + dColumn, r + dRow);
    if (filledHere && filledNext) {
        // To the last cell of the filled run.
        while (inside(c + dColumn, r + dRow) && !IsCellEmptyAt(c + dColumn, r + dRow)) {
            c += dColumn;
            r += dRow;
        }
    }
    else {
        // Over the empty run to the next filled cell, or to the edge.
        c += dColumn;
        r += dRow;
        // The first step is already taken, so a filled neighbour ends the loop at once. If no
        // filled cell follows, the last cell inside is the result even though it is empty.
        while (IsCellEmptyAt(c, r) && inside(c + dColumn, r + dRow)) {
            c += dColumn;
            r += dRow;
        }
    }
    *column = c;
    *row = r;
}

// Corrects a target that MoveKey has computed, so that a merged run behaves as one cell. It runs
// before SetCurrent, while currentColumn_ still holds the cell the move started from.
void TTableWinSection::SettleOnMergedRun(int key, int* column, int* row, bool shift) {
    // With Shift the target is a block corner, and ExtendSelection widens the block over the runs
    // it cuts.
    if (shift) return;
    const uint32_t flags = FlagsAt(*column, *row);
    // The content cell is a proper place for the cursor, so only the other cells of a run need
    // correcting.
    const bool member = (flags & (kCellMergeLeft | kCellMergeRight)) && !(flags & kCellMergeContent);
    if (!member) {
        // Down from column 3 onto a run 2 to 4 with its content in 2 lands on 2; the next Down
        // onto a plain row goes back to 3.
        if (mergedEntered_ && (key == kKeyUp || key == kKeyDown || key == kKeyPageUp || key == kKeyPageDown)) {
            // Leaving the run vertically returns to the column it was
            // entered from.
            *column = mergedFromColumn_;
            mergedEntered_ = false;
        }
        return;
    }
    int first, last;
    MergedRunAt(*column, *row, &first, &last);
    // Right from the content cell steps onto a member of the same run, so the target moves past
    // the run's end: from column 2 of a run 2 to 4 to column 5. Left is the mirror case below for
    // right-merged runs.
    if ((key == kKeyRight || key == kKeyReturn) && (flags & kCellMergeLeft)) {
        *column = std::min(last + 1, std::max(0, displayColumns_ - 1));
        return;
    }
    if (key == kKeyLeft && (flags & kCellMergeRight)) {
        *column = std::max(0, first - 1);
        return;
    }
    // The column is remembered before the jump to the content cell changes it, for the way out.
    if (!mergedEntered_) {
        mergedEntered_ = true;
        mergedFromColumn_ = currentColumn_;
    }
    *column = (FlagsAt(first, *row) & kCellMergeContent) ? first : last;
}

// Computes a target from the key, settles it on merged runs, then either moves the current cell
// or, with Shift, extends the block. Returns 1 for a key it handles and 0 for others, which change
// nothing.
int TTableWinSection::MoveKey(int key, unsigned modifiers, int repeat) {
    // The modifiers of the message and the key state kept by KeyDown and KeyUp both count, as
    // either may carry the Shift or Ctrl.
    const bool shift = (modifiers & kModShift) || shiftDown_;
    const bool ctrl = (modifiers & kModCtrl) || ctrlDown_;
    const int lastColumn = std::max(0, displayColumns_ - 1);
    const int lastRow = std::max(0, displayRows_ - 1);
    // Shift moves the corner opposite the current cell.
    int column = currentColumn_, row = currentRow_;
    if (shift && selection_[0] >= 0) {
        // If the current cell is at the left edge the moving corner is at the right, and the
        // reverse. With current column 2 and a selection of columns 2 to 5, the move starts from
        // 5.
        column = selection_[0] == currentColumn_ ? selection_[2] : selection_[0];
        row = selection_[1] == currentRow_ ? selection_[3] : selection_[1];
    }
    // Without a current cell the move starts from the home cell, so the first Right already goes
    // one column past it.
    if (column < 0 || row < 0) {
        HomeCell(&column, &row);
    }
    const int step = std::max(1, repeat);
    const int pageRows = std::max(1, clientHeight_ / std::max(1, lineHeight_));
    switch (key) {
    case kKeyRight:
    case kKeyReturn:
        if (ctrl && key == kKeyRight) {
            CtrlJump(&column, &row, 1, 0);
            break;
        }
        for (int i = 0; i < step; ++i) {
            int end = lastColumn;
            // In a group sheet Enter wraps one column early, so the last column is not entered by
            // it; Right still reaches it.
            if (key == kKeyReturn && ClassifySheet(*table_) == SheetKind::kGroup) end = std::max(0, lastColumn - 1);
            if (column < end) {
                ++column;
                while (!shift && column < end && (FlagsAt(column, row) & kCellSkipOver)) ++column;
            }
            else if (!shift && row < lastRow) {
                column = FirstDataColumn();
                ++row;
            }
        }
        break;
    case kKeyLeft:
        if (ctrl) {
            CtrlJump(&column, &row, -1, 0);
            break;
        }
        for (int i = 0; i < step && column > 0; ++i) {
            --column;
            while (!shift && column > 0 && (FlagsAt(column, row) & kCellSkipOver)) --column;
        }
        break;
    case kKeyUp:
        if (ctrl) CtrlJump(&column, &row, 0, -1);
        else row = std::max(0, row - step);
        break;
    case kKeyDown:
        if (ctrl) CtrlJump(&column, &row, 0, 1);
        else row = std::min(lastRow, row + step);
        break;
    case kKeyPageDown:
    case kKeyPageUp: {
        // The cursor and the first visible row move by the same number of rows, so the cell keeps
        // its place in the window unless one of them meets the table's end. With a page of 10 rows
        // and a repeat of 2 both move by 20.
        const int delta = (key == kKeyPageDown ? pageRows : -pageRows) * step;
        row = std::clamp(row + delta, 0, lastRow);
        const int first = std::clamp(FirstVisibleRow() + delta, 0, lastRow);
        ScrollToCell(FirstVisibleColumn(), first);
        break;
    }
    default: return 0;
    }
    SettleOnMergedRun(key, &column, &row, shift);
    if (shift) {
        // The view follows the moving corner; the current cell stays as the anchor and may scroll
        // out of sight.
        ScrollIntoView(column, row);
        ExtendSelection(column, row);
    }
    else {
        // The new current cell must be set before ExtendSelection, which would otherwise stretch a
        // block from the old cell to the new one.
        SetCurrent(column, row);
        ScrollIntoView(column, row);
        ExtendSelection(column, row);
    }
    return 1;
}

void TTableWinSection::KeyDown(int key, unsigned modifiers, int repeat) {
    switch (key) {
    case kKeyShift: shiftDown_ = true; return;
    case kKeyControl: ctrlDown_ = true; return;
    case kKeyEscape:
        // With an in-cell editor in the pane, Esc reloads the cell's text into it and keeps the
        // selection. Without one, Esc clears the current cell and the selection.
        if (TEditField* editor = pane_->InCellEditor()) {
            editor->LoadCell(currentColumn_, currentRow_);
        }
        else {
            SetCurrent(-1, -1);
            const int old[4] = {selection_[0], selection_[1], selection_[2], selection_[3]};
            SetSelectionBlock(-1, -1, -1, -1);
            InvalidateBlock(old);
            pane_->MirrorSelectionIntoHeaders();
        }
        return;
    case kKeyDelete: pane_->ClearContents(false); return;
    case kKeyHome: {
        int column, row;
        HomeCell(&column, &row);
        SetCurrent(column, row);
        ScrollToCell(column, row);
        ExtendSelection(column, row);
        return;
    }
    // Goes to the last used cell rather than the last of the extent; an unused table gives cell
    // (0, 0).
    case kKeyEnd: {
        int rows = 0, columns = 0;
        table_->GetUsedExtent(&rows, &columns, kVisibleInWindow);
        const int column = std::max(0, columns - 1);
        const int row = std::max(0, rows - 1);
        SetCurrent(column, row);
        const UiRect rect = CellRect(column, row);
        // A cell already wholly in view leaves the scroll position as it is.
        if (rect.left < 0 || rect.top < 0 || rect.right > clientWidth_ || rect.bottom > clientHeight_)
            ScrollIntoView(column, row);
        ExtendSelection(column, row);
        return;
    }
    default: MoveKey(key, modifiers, repeat); return;
    }
}

void TTableWinSection::KeyUp(int key, unsigned) {
    if (key == kKeyShift) shiftDown_ = false;
    if (key == kKeyControl) ctrlDown_ = false;
}

// The release of a key held while the focus leaves may go to another window, so KeyUp would not
// see it and the next plain move would extend the selection.
void TTableWinSection::KillFocus() {
    shiftDown_ = false;
    ctrlDown_ = false;
}

void TTableWinSection::Char(int character) {
    TEditField* bar = pane_->EditBar();
    // Control characters and 127 (delete) are not text and must not replace a cell's content.
    // Without a current cell there is nothing to load.
    if (!bar || character < 32 || character == 127 || currentColumn_ < 0 || currentRow_ < 0) return;
    // Typing replaces the cell's content: the loaded text is wholly
    // selected, so the character takes its place. The cell itself keeps its
    // text until the edit is committed, so that Esc can still restore it.
    bar->LoadCell(currentColumn_, currentRow_);
    bar->SelectAll();
    pane_->GiveFocus(TTableSubWindow::Focus::kEditBar);
    bar->Char(character);
}

void TTableWinSection::Wheel(int delta) {
    // A full wheel notch is 120 and moves three rows; a positive delta scrolls up, so 240 gives
    // -6. The division drops the fraction, so a delta of 60 does nothing.
    const int rows = -(delta / 120) * 3;
    if (rows == 0) return;
    const int first = std::clamp(FirstVisibleRow() + rows, 0, std::max(0, displayRows_ - 1));
    ScrollToCell(FirstVisibleColumn(), first);
    // The editor lies over its cell, so it is fitted again after the scroll.
    if (TEditField* editor = pane_->InCellEditor(); editor && editor->IsVisible()) editor->FitToCell(nullptr);
}

// Tells whether a point is near enough to the selection's border to grab the block. ButtonDown and
// MouseMove both ask it, so the move cursor shows where a press can start a drag.
bool TTableWinSection::OnSelectionOutline(int x, int y) {
    if (selection_[0] < 0) return false;
    // ColumnPos and RowPos count from the start of the table, so the pixel is shifted by the
    // scroll and the header offset before it is compared.
    const int X = x + scrollX_ - leftOffset_;
    const int Y = y + scrollY_ - topOffset_;
    auto columnTolerance = [&](int boundary) {
        // The reach is a quarter of the column that starts at the boundary, at most 6 pixels: 5
        // for a width of 20, 6 for 80. So narrow columns keep a middle that still takes a plain
        // click. At the outer ends of the extent the reach is 5.
        if (boundary <= 0 || boundary >= displayColumns_) return 5;
        const int width = ColumnPos(boundary + 1) - ColumnPos(boundary);
        return std::min((width + 1) / 4, 6);
    };
    auto rowTolerance = [&](int boundary) {
        if (boundary <= 0 || boundary >= displayRows_) return 5;
        const int height = RowPos(boundary + 1) - RowPos(boundary);
        return std::min(height / 4, 6);
    };
    const int row = RowAtY(y);
    const int column = ColumnAtX(x);
    // The side edges count only beside the selected rows, and the top and bottom edges only along
    // the selected columns; otherwise their extensions across the sheet could be grabbed too.
    const bool inRows = row >= selection_[1] && row <= selection_[3];
    const bool inColumns = column >= selection_[0] && column <= selection_[2];
    const int leftEdge = ColumnPos(selection_[0]);
    const int rightEdge = ColumnPos(selection_[2] + 1);
    const int topEdge = RowPos(selection_[1]);
    const int bottomEdge = RowPos(selection_[3] + 1);
    if (inRows && (std::abs(X - leftEdge) <= columnTolerance(selection_[0]) ||
                   std::abs(X - rightEdge) <= columnTolerance(selection_[2] + 1)))
        return true;
    if (inColumns && (std::abs(Y - topEdge) <= rowTolerance(selection_[1]) ||
                      std::abs(Y - bottomEdge) <= rowTolerance(selection_[3] + 1)))
        return true;
    return false;
}

void TTableWinSection::ButtonDown(unsigned modifiers, int x, int y) {
    // A pending edit is finished before the press can move the current cell.
    pane_->CommitPendingEdit();
    pane_->HideInCellEditor();
    pane_->GiveFocus(TTableSubWindow::Focus::kCells);
    int column, row;
    CellFromPoint(x, y, &column, &row);
    lastX_ = x;
    lastY_ = y;
    if ((modifiers & kModShift) && currentColumn_ >= 0) {
        // Marks the press as a Shift press, so that Timer extends from the first tick on instead
        // of waiting.
        shiftDown_ = true;
        ExtendSelection(column, row);
    }
    else {
        const SheetKind sheet = ClassifySheet(*table_);
        bool drag = kind_ == kCellSection && table_->GetEditMode() && pane_->AllowsBlockDrag() &&
                    OnSelectionOutline(x, y);
        // A group moves whole series, so a partial block cannot be dragged and the press counts as
        // a normal click.
        if (drag && sheet == SheetKind::kGroup && !WholeColumnsSelected()) drag = false;
        if (drag) {
            pane_->Requests().cursor = kCursorMove;
            // Filling dragSource_ is what makes BlockDragging() true. The selection and the
            // current cell stay as they are until EndBlockDrag moves the block.
            std::copy(selection_, selection_ + 4, dragSource_);
            dragStartColumn_ = column;
            dragStartRow_ = row;
            UpdateDragOutline(x, y);
        }
        else {
            // A press on any part of a merged run makes its content cell current.
            if (kind_ == kCellSection) column = RunAnchor(*this, column, row);
            SetCurrent(column, row);
            ExtendSelection(column, row);
        }
    }
    buttonPressed_ = true;
    timerTicks_ = 0;
    // With the mouse captured, moves outside the section still reach it, which the automatic
    // scrolling in Timer needs.
    pane_->Capture(this);
    pane_->Requests().StartTimer(kDragTimer, kDragTimerPeriod);
}

// Places the block as far from its source as the pointer is from the cell where the drag began,
// clamped so the whole block stays in the extent. With ten columns, source 2 to 4, grabbed at 3
// and the pointer at 9, the target 8 is cut to 7, giving 7 to 9.
void TTableWinSection::UpdateDragOutline(int x, int y) {
    int column, row;
    CellFromPoint(x, y, &column, &row);
    // Width and height are last minus first, one less than the number of columns and rows.
    const int width = dragSource_[2] - dragSource_[0];
    const int height = dragSource_[3] - dragSource_[1];
    int toColumn = std::clamp(dragSource_[0] + column - dragStartColumn_, 0, std::max(0, displayColumns_ - 1 - width));
    int toRow = std::clamp(dragSource_[1] + row - dragStartRow_, 0, std::max(0, displayRows_ - 1 - height));
    dropColumn_ = toColumn;
    dropRow_ = toRow;
    // An outline whose right is less than its left stands for none, as EndBlockDrag leaves it.
    if (dragOutline_.right >= dragOutline_.left) {
        // The old outline's four edges are repainted away.
        const UiRect o = dragOutline_;
        Invalidate(UiRect{o.left, o.top, o.right, o.top + 2});
        Invalidate(UiRect{o.left, o.bottom - 2, o.right, o.bottom});
        Invalidate(UiRect{o.left, o.top, o.left + 2, o.bottom});
        Invalidate(UiRect{o.right - 2, o.top, o.right, o.bottom});
    }
    const UiRect first = CellRect(toColumn, toRow);
    const UiRect last = CellRect(toColumn + width, toRow + height);
    // For a stored table the outline frames the block's cells; for others it runs over the full
    // height of the section.
    if (table_->IsStoredTable()) dragOutline_ = UiRect{first.left, first.top, last.right, last.bottom};
    else dragOutline_ = UiRect{first.left, 0, last.right, clientHeight_};
}

void TTableWinSection::MouseMove(unsigned modifiers, int x, int y, bool) {
    lastX_ = x;
    lastY_ = y;
    if (BlockDragging()) {
        UpdateDragOutline(x, y);
        return;
    }
    // While the button is down the move only records the position; Timer uses it to extend the
    // selection.
    if (buttonPressed_) return;
    bool draggable = pane_->AllowsBlockDrag() && pane_->EditBar() && table_->GetEditMode();
    if (draggable && ClassifySheet(*table_) == SheetKind::kGroup) draggable = WholeColumnsSelected();
    pane_->Requests().cursor = draggable && OnSelectionOutline(x, y) ? kCursorMove : kCursorArrow;
    if (kind_ == kCellSection && table_->ShowsComments()) {
        int column, row;
        CellFromPoint(x, y, &column, &row);
        column = RunAnchor(*this, column, row);
        // A held mouse button erases the tip without showing a new one.
        ShowCommentTip(nullptr, column, row, true, !(modifiers & (kModLeftButton | kModRightButton)));
    }
}

void TTableWinSection::Timer(int timerId) {
    if (timerId != kDragTimer || !buttonPressed_) return;
    ++timerTicks_;
    // Without Shift the first two ticks wait, so that a click does not
    // select a block.
    if (!shiftDown_ && timerTicks_ <= 2) return;
    // A block drag gets its outline from MouseMove, so the tick extends the selection for ordinary
    // presses only.
    if (!BlockDragging()) {
        int column, row;
        CellFromPoint(lastX_, lastY_, &column, &row);
        // Outside the section the view scrolls towards the pointer.
        int firstColumn = FirstVisibleColumn(), firstRow = FirstVisibleRow();
        // Each tick scrolls by at most one column and one row, so the timer period sets the speed.
        if (lastX_ >= clientWidth_ && column < displayColumns_ - 1) ++firstColumn;
        if (lastX_ < 0 && firstColumn > 0) --firstColumn;
        if (lastY_ >= clientHeight_ && firstRow < displayRows_ - 1) ++firstRow;
        if (lastY_ < 0 && firstRow > 0) --firstRow;
        if (kind_ == kCellSection && (firstColumn != FirstVisibleColumn() || firstRow != FirstVisibleRow())) {
            ScrollToCell(firstColumn, firstRow);
            // After the scroll another cell lies under the pointer, and the block must reach that
            // one.
            CellFromPoint(lastX_, lastY_, &column, &row);
        }
        ExtendSelection(column, row);
    }
    if (kind_ == kCellSection && table_->ShowsComments() && selection_[0] == selection_[2] &&
        selection_[1] == selection_[3])
        ShowCommentTip(nullptr, currentColumn_, currentRow_, true, false);
}

void TTableWinSection::EndBlockDrag(int x, int y) {
    // The drop cell comes from the release point, as the last move may have been elsewhere.
    UpdateDragOutline(x, y);
    const int toColumn = dropColumn_, toRow = dropRow_;
    // The source is copied first because setting dragSource_[0] to -1 ends the drag state.
    const int source[4] = {dragSource_[0], dragSource_[1], dragSource_[2], dragSource_[3]};
    dragSource_[0] = -1;
    Invalidate(dragOutline_);
    dragOutline_ = UiRect{0, 0, -1, -1};
    pane_->Requests().cursor = kCursorArrow;
    if (toColumn == source[0] && toRow == source[1]) return;
    const bool group = ClassifySheet(*table_) == SheetKind::kGroup;
    // Column 0 of a group keeps its place; a drop there reports an error and moves nothing.
    if (group && toColumn < 1) {
        SetErrorWithChars(kErrorSeriesAfterObsId, "", "");
        ShowError(pane_->Owner());
        return;
    }
    const char* question = group ? "Are you sure you want to move the selected series?"
                                 : "Are you sure you want to move the selected data?";
    if (ShowMsgDialogFor(pane_->Owner(), "MSG_QUESTION_YN", question, 0, 0) != kIdYes) return;
    const int columns = source[2] - source[0] + 1;
    const int rows = source[3] - source[1] + 1;
    if (group) {
        // The group reorders its members: the run goes in before the edge
        // the block's new place starts at (its right edge when it moves
        // right, as the run leaves its old place first).
        SheetCommands* commands = pane_->GetSheetCommands();
        // Series 2 and 3 dropped at 5 will fill 5 and 6, so the edge is 7 in the old numbering.
        // Dropped at 1, the edge is 1.
        const int edge = toColumn > source[0] ? toColumn + columns : toColumn;
        if (!commands || !commands->MoveSeries(*table_, source[0], columns, edge)) {
            if (ErrorPending()) ShowError(pane_->Owner());
            return;
        }
    }
    else {
        auto* sheet = dynamic_cast<DenseSheet*>(table_);
        if (!sheet) return;
        // The block is held in display rows while the sheet works in table rows, which differ when
        // rows are hidden.
        sheet->MoveBlock(source[0], columns, toColumn, DisplayRowToTableRow(source[1]), rows,
                         DisplayRowToTableRow(toRow));
        table_->MarkModified();
    }
    // The store may have grown: the extent is measured again, the
    // selection and the current cell move with the block.
    const int dc = toColumn - source[0], dr = toRow - source[1];
    const int column = currentColumn_ + dc, row = currentRow_ + dr;
    Initialize();
    pane_->InitializeHeaders();
    SetCurrent(column, row);
    SetSelectionBlock(source[0] + dc, source[1] + dr, source[2] + dc, source[3] + dr);
    pane_->MirrorSelectionIntoHeaders();
    InvalidateAll();
}

void TTableWinSection::ButtonUp(unsigned, int x, int y) {
    // Read before EndBlockDrag, which clears the drag state; a finished drag must not place the
    // editors as a click does.
    const bool wasDrag = BlockDragging();
    if (wasDrag) EndBlockDrag(x, y);
    pane_->Requests().StopTimer(kDragTimer);
    pane_->Capture(nullptr);
    // A release without a press here, such as one begun in another section, leaves the editors
    // where they are.
    const bool pressed = buttonPressed_;
    buttonPressed_ = false;
    // ButtonDown may have set the flag for a Shift press, so it ends with that press.
    shiftDown_ = false;
    if (pressed && !wasDrag && kind_ == kCellSection) pane_->PlaceEditorsOnCurrentCell();
}

// Opens the in-cell editor on the current cell; the point itself is not looked at. Fixed cells are
// not opened.
void TTableWinSection::DoubleClick(unsigned, int, int) {
    if (kind_ != kCellSection) return;
    TEditField* editor = pane_->InCellEditor();
    if (!editor || currentColumn_ < 0 || currentRow_ < 0) return;
    if (FlagsAt(currentColumn_, currentRow_) & kCellFixed) return;
    // The editor gets its text and its place before it is shown, so it does not appear with the
    // content of an earlier cell.
    editor->LoadCell(currentColumn_, currentRow_);
    editor->FitToCell(nullptr);
    editor->SetVisible(true);
    pane_->GiveFocus(TTableSubWindow::Focus::kInCell);
    editor->SetCaret(0);
    editor->EnterCaretMode();
    Invalidate(editor->Rect());
}

// A right click inside the selection keeps it, so the menu applies to the whole block. Outside it,
// the click first selects like a left click.
void TTableWinSection::RightButtonDown(unsigned modifiers, int x, int y) {
    int column, row;
    CellFromPoint(x, y, &column, &row);
    pane_->CommitPendingEdit();
    pane_->HideInCellEditor();
    TTableWinSection* cells = Cells();
    bool outside = column < selection_[0] || column > selection_[2] || row < selection_[1] || row > selection_[3];
    // On a header the block must also cover whole columns (or rows) of the cell section; a partial
    // block under the same heading is replaced.
    if (kind_ == kTopHeaderSection) outside = outside || !cells->WholeColumnsSelected();
    if (kind_ == kLeftHeaderSection) outside = outside || !cells->WholeRowsSelected();
    if (outside) {
        // Shift is removed so that the click selects anew instead of extending the old block. The
        // calls are virtual, so a header runs its own click handling.
        ButtonDown(modifiers & ~kModShift, x, y);
        ButtonUp(modifiers, x, y);
    }
    // The popup of the shared context menu by what the pane shows.
    int popup = 69;
    // Read after the click above, which may have changed the selection.
    const int* s = cells->selection_;
    const bool wholeColumns = cells->WholeColumnsSelected();
    const bool labelColumn = s[0] == 0 && s[2] == 0 && wholeColumns;
    const bool wholeSheet = wholeColumns && cells->WholeRowsSelected();
    switch (ClassifySheet(*table_)) {
    // A selected label column or whole sheet also counts as whole columns, so it must be tested
    // first.
    case SheetKind::kGroup: popup = labelColumn || wholeSheet ? 109 : wholeColumns ? 115 : 70; break;
    case SheetKind::kSeries: popup = labelColumn || wholeSheet ? 109 : wholeColumns ? 116 : 71; break;
    case SheetKind::kMatrix: popup = 19; break;
    case SheetKind::kPool: popup = 104; break;
    case SheetKind::kGroupReport: popup = 74; break;
    default: popup = 69; break;
    }
    // When the owner window's object is this very table, this popup replaces the one chosen by
    // sheet kind.
    if (pane_->Owner() && pane_->Owner()->GetObject() == static_cast<nobject*>(table_)) popup = 72;
    pane_->Requests().menus.push_back(ContextMenuRequest{popup, x, y});
}

// Selects from (0, 0) to the last used cell without scrolling: the first visible cell becomes
// current, so the view stays where it is. An unused table gives a selection of one cell.
void TTableWinSection::SelectUsedRange() {
    int rows = 0, columns = 0;
    table_->GetUsedExtent(&rows, &columns, kVisibleInWindow);
    SetCurrent(FirstVisibleColumn(), FirstVisibleRow());
    SetSelectionBlock(0, 0, std::max(0, columns - 1), std::max(0, rows - 1));
    pane_->MirrorSelectionIntoHeaders();
    pane_->PlaceEditorsOnCurrentCell();
    InvalidateAll();
}

// Writes the pixel widths back to the table, which keeps them in tenths of a character width.
void TTableWinSection::StoreColumnWidths() {
    const int columns = table_->GetColumnCount();
    for (int i = 0; i < columns; ++i) {
        const int pixels = ColumnPos(i + 1) - ColumnPos(i);
        // A column whose pixels did not change keeps its width: writing it
        // back through the rounding would widen every column a little on
        // each drag.
        const int stored = table_->GetColumnWidth(i);
        if (charWidth_ * stored / 10 == pixels) continue;
        // The added pixel makes up for the rounding down. At a character width of 7, 50 pixels
        // become 510 / 7 = 72, which reads back as 504 / 10 = 50; without it 71 would read back as
        // 49.
        table_->SetColumnWidth(i, (pixels + 1) * 10 / std::max(1, charWidth_));
    }
    table_->MarkModified();
}

// Writes the pixel heights back in tenths of a line, with the same rounding as the widths: at a
// line height of 16, 30 pixels become 310 / 16 = 19, which reads back as 30.
void TTableWinSection::StoreRowHeights() {
    if (!keepsHeights_) return;
    // Outside stored tables display row 0 is left out, so its height is not written.
    const int first = table_->IsStoredTable() ? 0 : 1;
    for (int i = first; i < visibleTableRows_; ++i) {
        const int pixels = RowPos(i + 1) - RowPos(i);
        // Positions follow display rows, but the height belongs to the table row, so hidden rows
        // keep theirs.
        const int tableRow = DisplayRowToTableRow(i);
        if (table_->GetRowHeight(tableRow) * lineHeight_ / 10 == pixels) continue;
        table_->SetRowHeight(tableRow, (pixels + 1) * 10 / std::max(1, lineHeight_));
    }
    table_->MarkModified();
}

// Marks the visible rows whose one text runs across the columns. Such a row must be repainted as a
// whole, because repainting single columns would leave parts of the text from before.
void TTableWinSection::RepaintSpanningRows() {
    int first, last;
    VisibleRows(ClientRect(), &first, &last);
    for (int r = first; r <= last; ++r) {
        const int tableRow = DisplayRowToTableRow(r);
        if (tableRow < table_->GetRowCount() && (table_->GetRowStyle(tableRow) & kRowSpanning)) {
            // The cell rectangle supplies only the top and bottom; the width is that of the
            // client.
            const UiRect rect = CellRect(0, r);
            Invalidate(UiRect{0, rect.top, clientWidth_, rect.bottom});
        }
    }
}
