// The header sections of a table pane: their geometry shared with the cell
// section, the labels of stored tables, the boundary hit tests, resizing
// columns and rows by dragging, fitting them by double clicks, header
// clicks that select whole columns or rows, and the corner.
#include <algorithm>
#include <string>

#include "core/text/current_error.h"
#include "output/table/table.h"
#include "ui/kit/busy_cursor.h"
#include "ui/table/table_pane.h"
#include "ui/table/table_section.h"

namespace {
// The drag and cursor code asks this first, so no resize starts while a busy cursor is up.
bool Busy() { return TheBusyCursor().Count() > 0; }

// The last column a whole row covers: a group sheet keeps its trailing
// entry column out.
int LastRowColumn(TTableWinSection& cells) {
    // With 6 display columns the last index is 5, or 4 on a group sheet. A group sheet with a
    // single column still yields 0, never -1.
    int last = cells.DisplayColumns() - 1;
    if (ClassifySheet(*cells.GetTable()) == SheetKind::kGroup) last = std::max(0, last - 1);
    return last;
}
}  // namespace

THeader::THeader(TTableSubWindow* pane, Table* table, int kind) : TTableWinSection(pane, table, kind) {
    label_.SetFlags(kCellJustifyCentre);
}

// Must run after the cell section has its layout, because the counts are copied from it and the
// position pointers refer to its arrays. MeasureFont comes first since the headers' own geometry
// below uses the character size.
void THeader::Initialize() {
    MeasureFont();
    TTableWinSection* cells = Cells();
    keepsHeights_ = cells->keepsHeights_;
    dragMode_ = cells->dragMode_;
    lineHeight_ = cells->lineHeight_;
    tableRows_ = cells->tableRows_;
    visibleTableRows_ = cells->visibleTableRows_;
    hiddenRows_ = cells->hiddenRows_;
    hidden_ = cells->hidden_;
    const bool stored = pane_->IsStoredTableWithHeaders();
    ForgetCellCache();
    // Columns: the top header shares the cells' array; the left header and
    // the corner show the cells' column 0 or, for a stored table, a column
    // of row numbers of their own.
    if (kind_ == kTopHeaderSection) {
        // A pointer to the vector, not a copy: dragging a boundary in the header moves the cells'
        // columns in the same step, and both sections read the same positions.
        columnPositions_ = &cells->ownColumns_;
        displayColumns_ = cells->displayColumns_;
    }
    else {
        displayColumns_ = 1;
        if (stored) {
            // One column of six character widths plus a pixel, with its end repeated as a further
            // boundary. A charWidth_ of 8 gives {0, 49, 49}.
            ownColumns_ = {0, 6 * charWidth_ + 1, 6 * charWidth_ + 1};
            columnPositions_ = &ownColumns_;
        }
        else {
            columnPositions_ = &cells->ownColumns_;
        }
    }
    // Rows: the left header shares the cells' array; the top header and the
    // corner have one row of their own while heights are kept.
    if (kind_ == kLeftHeaderSection) {
        rowPositions_ = &cells->ownRows_;
        displayRows_ = cells->displayRows_;
    }
    else {
        displayRows_ = 1;
        ownRows_.clear();
        if (keepsHeights_) {
            // A stored table's header row is one text line high, plus a pixel when grid lines are
            // on. Otherwise it is as high as the cells' row 0, whose bottom edge is RowPos(1).
            const int h = stored ? charHeight_ + (table_->GetGridLines() ? 1 : 0) : cells->RowPos(1);
            ownRows_ = {0, h};
        }
        rowPositions_ = &ownRows_;
    }
    SyncScroll();
}

// Each header follows the cells only along the axis it shares with them and stays at 0 on the
// other. The corner never scrolls.
void THeader::SyncScroll() {
    TTableWinSection* cells = Cells();
    if (kind_ == kTopHeaderSection) {
        scrollX_ = cells->scrollX_;
        scrollY_ = 0;
    }
    else if (kind_ == kLeftHeaderSection) {
        scrollX_ = 0;
        scrollY_ = cells->scrollY_;
    }
    else {
        scrollX_ = scrollY_ = 0;
    }
}

// For a stored table the result points to the one label_ of this header, and the next call
// overwrites its text. Callers must finish with a cell before they ask for another.
cell* THeader::GetDisplayCell(int column, int row) {
    if (pane_->IsStoredTableWithHeaders()) {
        if (kind_ == kCornerSection) return nullptr;
        // Row labels count from 1, so display row 0 reads "1".
        const std::string text = kind_ == kTopHeaderSection ? ColumnLettersOf(column) : std::to_string(row + 1);
        label_.SetText(vstring(text.c_str()));
        return &label_;
    }
    // Without generated labels the headers show the table's own cells: row 0 on top and column 0
    // at the left.
    if (kind_ == kTopHeaderSection) return CellAt(column, 0);
    if (kind_ == kLeftHeaderSection) return CellAt(0, row);
    return nullptr;
}

// The flag lets CompleteHeaderClick act only after a press that began here as a selection. A press
// that starts a resize does not pass through this method and leaves the flag alone.
void THeader::ButtonDown(unsigned modifiers, int x, int y) {
    TTableWinSection::ButtonDown(modifiers, x, y);
    headerClickPending_ = true;
}

void THeader::MouseMove(unsigned modifiers, int x, int y, bool realMessage) {
    if (modifiers & kModLeftButton) movedWithButton_ = true;
    TTableWinSection::MouseMove(modifiers, x, y, realMessage);
}

// Turns the header's own selection into whole columns or rows of the cell section. selection_
// holds first column, first row, last column, last row, so columns 2 to 4 of a table with 10
// display rows become the block 2, 0, 4, 9.
void THeader::CompleteHeaderClick() {
    if (!headerClickPending_) return;
    headerClickPending_ = false;
    TTableWinSection* cells = Cells();
    if (kind_ == kTopHeaderSection) {
        const int lastRow = std::max(0, cells->displayRows_ - 1);
        // The current cell goes to the first visible row rather than row 0, so a click on a column
        // header does not send it to a row scrolled out of sight.
        cells->SetCurrent(currentColumn_, cells->FirstVisibleRow());
        cells->SetSelectionBlock(selection_[0], 0, selection_[2], lastRow);
    }
    else if (kind_ == kLeftHeaderSection) {
        cells->SetCurrent(cells->FirstVisibleColumn(), currentRow_);
        cells->SetSelectionBlock(0, selection_[1], LastRowColumn(*cells), selection_[3]);
    }
    // The cells' selection is final at this point. The headers and the editors take their state
    // from it, so these calls must follow SetSelectionBlock.
    pane_->MirrorSelectionIntoHeaders();
    pane_->PlaceEditorsOnCurrentCell();
    cells->ShowSelection(true);
    cells->InvalidateAll();
    InvalidateAll();
    // An empty current cell leaves the status line as it was.
    if (cell* view = cells->CellAt(cells->currentColumn_, cells->currentRow_); view && !view->IsEmpty())
        pane_->WriteStatus(view->GetText(0, "NA").c_str());
}

// --- the top header -------------------------------------------------------------------

int TTopHeader::HitColumnBoundary(int x) {
    // Boundary i is the left edge of column i and the right edge of column i - 1; -1 means no hit.
    // Slightly negative x is accepted because the corner passes on its last six pixels as -6 to
    // -1.
    if (x >= clientWidth_ || x < -6) return -1;
    const bool stored = pane_->IsStoredTableWithHeaders();
    // With a left header, column 0 is shown there and its right edge meets the left edge of this
    // section. The first pixels therefore mean boundary 1, however far the columns are scrolled.
    if (x <= 4 && pane_->HasLeftHeader() && !stored) return 1;
    const int n = displayColumns_;
    int d = ColumnAtX(x);
    const int X = x + scrollX_;
    // A position just past the last column still counts as its right edge, so that column can be
    // grabbed from the empty area beside it.
    if (d > n && X < ColumnPos(n) + 8) d = n;
    for (int i = std::max(d, 0); i <= std::min(n, d + 1); ++i) {
        // The grab zone on each side is a quarter of the neighbouring column, at most 6 pixels, so
        // narrow columns keep a middle that can be clicked. A 10-pixel column gives (10 + 1) / 4 =
        // 2, a 40-pixel one gives 6. Where zones meet, the lower boundary wins.
        const int left = i == 0 ? 5 : std::min((ColumnPos(i) - ColumnPos(i - 1) + 1) / 4, 6);
        const int right = i == n ? 5 : std::min((ColumnPos(i + 1) - ColumnPos(i) + 1) / 4, 6);
        if (X >= ColumnPos(i) - left && X <= ColumnPos(i) + right) return i;
    }
    return -1;
}

void TTopHeader::MouseMove(unsigned modifiers, int x, int y, bool realMessage) {
    if (dragging_) {
        movedWithButton_ = true;
        // A pointer left of the section counts as 0, so dragging far out does not build up a
        // negative position.
        DragTo(std::max(0, x));
        return;
    }
    THeader::MouseMove(modifiers, x, y, realMessage);
    // Outside drag mode 0, the cursor is chosen only while no button is held, so sweeping over
    // headers to select them does not flicker into the resize cursor.
    if (dragMode_ == 0 || Busy() || buttonPressed_) return;
    const int b = HitColumnBoundary(x);
    const int lowest = pane_->IsStoredTableWithHeaders() ? 1 : 0;
    pane_->Requests().cursor = b >= lowest ? kCursorColumnResize : kCursorArrow;
}

void TTopHeader::ButtonDown(unsigned modifiers, int x, int y) {
    const int b = HitColumnBoundary(x);
    // Boundary 0 has no column to its left to resize, and only drag mode 2 permits dragging. Any
    // other press is an ordinary header selection.
    if (b <= 0 || dragMode_ != 2 || Busy()) {
        THeader::ButtonDown(modifiers, x, y);
        return;
    }
    pane_->Requests().cursor = kCursorColumnResize;
    int first, last;
    VisibleColumns(ClientRect(), &first, &last);
    // snapshot_[k] is the position of boundary snapshotFirst_ + k before the drag. DragTo uses it
    // to restore columns that the drag has squeezed, so it must be taken before any position
    // changes.
    snapshotFirst_ = first;
    snapshot_.clear();
    for (int i = first; i <= last + 2; ++i) snapshot_.push_back(ColumnPos(i));
    startPos_ = lastPos_ = x;
    // With the capture, moves and the release keep arriving here when the pointer leaves the
    // header.
    pane_->Capture(this);
    column0Width_ = pane_->IsStoredTableWithHeaders() ? -1 : ColumnPos(1);
    boundary_ = b;
    dragging_ = true;
    movedWithButton_ = false;
}

void TTopHeader::DragTo(int x) {
    std::vector<int>& P = *columnPositions_;
    const int b = boundary_;
    // P[b] is read and written below, so a boundary outside the array ends the step before
    // anything moves.
    if (b <= 0 || b >= static_cast<int>(P.size())) return;
    const int g = x - lastPos_;
    lastPos_ = x;
    TTableWinSection* cells = Cells();
    const int* s = cells->selection_;
    int target = P[b] + g;
    // Boundary b is the right edge of column b - 1, so selected columns 2 to 4 own boundaries 3 to
    // 5. When one of those is dragged it cannot pass the left edge of the selection.
    if (cells->WholeColumnsSelected() && s[0] > 0 && b >= s[0] + 1 && b <= s[2] + 1) target = std::max(target, P[s[0]]);
    const bool leftRule = pane_->HasLeftHeader() && !pane_->IsStoredTableWithHeaders();
    // Column 0 keeps at least one pixel, and the other boundaries stop at its right edge, because
    // it is displayed in the left header and not in this section.
    if (leftRule) target = b == 1 ? std::max(target, 1) : std::max(target, P[1]);
    target = std::max(target, 0);
    const int shift = target - P[b];
    const int oldColumn0 = P[1];
    // Every boundary to the right moves along, so the columns there keep their widths and only the
    // column left of the boundary grows or shrinks.
    for (size_t i = static_cast<size_t>(b); i < P.size(); ++i) P[i] += shift;
    // Boundaries left of the dragged one never pass their successor, and
    // come back at most to where they were when the drag began.
    int changedFrom = b;
    // With boundaries 50, 100, 150 and the third dragged to 80, the second drops to 80 and the
    // first stays at 50. Dragged on to 120, the second returns to 100, its snapshot value, and no
    // further. Boundaries before the snapshot have a negative k and can only be pushed down. P[0]
    // is never touched.
    for (int i = b - 1; i >= 1; --i) {
        int limit = P[static_cast<size_t>(i) + 1];
        const int k = i - snapshotFirst_;
        if (k >= 0 && k < static_cast<int>(snapshot_.size())) limit = std::min(limit, snapshot_[static_cast<size_t>(k)]);
        if (P[static_cast<size_t>(i)] != limit && (P[static_cast<size_t>(i)] > limit || k >= 0)) {
            P[static_cast<size_t>(i)] = limit;
            changedFrom = i;
        }
    }
    if (P[1] != oldColumn0 && leftRule) {
        // Column 0 lives in the left header: the scroll offsets follow it,
        // the pointer stays on the boundary and the pane is laid out again.
        const int change = P[1] - oldColumn0;
        if (cells->scrollX_ != 0) cells->scrollX_ += change;
        if (scrollX_ != 0) scrollX_ += change;
        if (scrollX_ == 0 && x > 5 && shift != 0) pane_->Requests().warps.push_back({shift, 0});
        pane_->Relayout();
    }
    pane_->HideInCellEditor();
    // Live resizing repaints only the strip right of the first column whose
    // drawing can change.
    int left = changedFrom - 1;
    // A merged cell that starts further left must be redrawn whole, so the strip widens to the
    // first column of the run found in each row. At most 61 rows from the first visible one are
    // checked, which keeps each mouse move cheap.
    for (int r = cells->FirstVisibleRow(); left > 0 && r <= std::min(cells->displayRows_ - 1, cells->FirstVisibleRow() + 60); ++r) {
        int first, last;
        cells->MergedRunAt(left, r, &first, &last);
        left = std::min(left, first);
    }
    const int x0 = ColumnPos(std::max(0, left)) - scrollX_;
    cells->Invalidate(UiRect{x0, 0, 5000, cells->clientHeight_});
    Invalidate(UiRect{x0, 0, 5000, clientHeight_});
}

// Ends a resize or completes a header click. For a resize the order matters: adjust the positions,
// store them as widths, then rebuild the positions from the stored widths.
void TTopHeader::ButtonUp(unsigned modifiers, int x, int y) {
    if (!dragging_) {
        TTableWinSection::ButtonUp(modifiers, x, y);
        CompleteHeaderClick();
        return;
    }
    pane_->Capture(nullptr);
    dragging_ = false;
    snapshot_.clear();
    std::vector<int>& P = *columnPositions_;
    TTableWinSection* cells = Cells();
    const int b = boundary_;
    boundary_ = -99;
    const int* s = cells->selection_;
    // Taken before the positions are rewritten below, since it is the width that the other columns
    // are to receive.
    const int width = P[static_cast<size_t>(b)] - P[static_cast<size_t>(b) - 1];
    bool store = movedWithButton_;
    // In a table with uniform columns the dragged width spreads to the others and is stored even
    // if the pointer did not move. Column 0 is left out, hence b > 1.
    if (table_->HasUniformColumns() && b > 1 && displayColumns_ > 2) {
        for (size_t i = 2; i + 1 < P.size(); ++i) P[i + 1] = P[i] + width;
        store = true;
    }
    else if (cells->WholeColumnsSelected() && s[0] > 0 && b >= s[0] + 1 && b <= s[2] + 1) {
        // All widths are read before any position is written, because each new position builds on
        // the one before. With positions 0, 50, 110, 150, 190, columns 1 and 2 selected and
        // boundary 2 dragged, the widths 50, 60, 40, 40 become 50, 60, 60, 40 and the positions 0,
        // 50, 110, 170, 210.
        std::vector<int> widths(P.size() - 1);
        for (size_t i = 0; i + 1 < P.size(); ++i) widths[i] = P[i + 1] - P[i];
        for (int i = s[0]; i <= s[2] && i + 1 < static_cast<int>(P.size()); ++i) widths[static_cast<size_t>(i)] = width;
        for (size_t i = 0; i + 1 < P.size(); ++i) P[i + 1] = P[i] + widths[i];
    }
    if (store) cells->StoreColumnWidths();
    // The old offset may now fall inside a column, so the view is aligned again to the left edge
    // of the first visible one. Both sections must get the same offset or labels and cells would
    // drift apart.
    if (cells->FirstVisibleColumn() > 0) {
        const int first = cells->FirstVisibleColumn();
        cells->scrollX_ = ColumnPos(first);
        scrollX_ = cells->scrollX_;
    }
    if (movedWithButton_ || store) {
        // The widths as stored make the positions again.
        cells->BuildColumnPositions();
        cells->RepaintSpanningRows();
        pane_->Relayout();
        cells->InvalidateAll();
        InvalidateAll();
    }
    movedWithButton_ = false;
}

// Fits columns to their widest text: all of them on a matrix sheet, the selected ones if the
// boundary belongs to whole selected columns, otherwise just the one left of the boundary.
void TTopHeader::AutoFitColumns(int x) {
    const int b = HitColumnBoundary(x);
    const bool stored = pane_->IsStoredTableWithHeaders();
    if (b < 0 || (b == 0 && stored)) return;
    TTableWinSection* cells = Cells();
    const int* s = cells->selection_;
    std::vector<int> columns;
    const SheetKind sheet = ClassifySheet(*table_);
    if (sheet == SheetKind::kMatrix) {
        for (int c = 0; c < table_->GetColumnCount(); ++c) columns.push_back(c);
    }
    else if (cells->WholeColumnsSelected() && s[0] > 0 && b >= s[0] + 1 && b <= s[2] + 1) {
        for (int c = s[0]; c <= s[2]; ++c) columns.push_back(c);
    }
    else if (b >= 1) {
        columns.push_back(b - 1);
    }
    BusyCursorScope busy;
    const DeviceMetrics& metrics = pane_->Metrics();
    const int oldColumn0 = cells->ColumnPos(1);
    bool changed = false;
    for (int column : columns) {
        // Stopping early keeps the columns fitted so far; the code after the loop still lays them
        // out.
        if (PumpMessages()) break;
        if (column >= table_->GetColumnCount()) continue;
        int widest = 0;
        for (int r = 0; r + 1 < cells->displayRows_; ++r) {
            const int tableRow = cells->DisplayRowToTableRow(r);
            // The text of a spanning row is not confined to one column, so it must not widen this
            // one. Rows beyond the table have nothing to measure.
            if (tableRow >= table_->GetRowCount() || (table_->GetRowStyle(tableRow) & kRowSpanning)) continue;
            cell* view = table_->GetCell(column, tableRow);
            if (!view || view->IsEmpty()) continue;
            const std::string text = view->GetText(0, "NA").c_str();
            const int characters = static_cast<int>(text.size());
            // The padding below divides by the character count.
            if (characters == 0) continue;
            const UiFont font = FontFor(table_->GetCellLogFont(column, tableRow));
            // Four characters that measure 28 pixels count as 28 * 6 / 4 = 42.
            const int pixels = metrics.TextWidth(font, text.c_str(), characters);
            // Two average characters of air.
            widest = std::max(widest, pixels * (characters + 2) / characters);
        }
        // Column widths are stored in tenths of a character width: 42 pixels at a charWidth_ of 7
        // give 60. A column without any text keeps its width.
        const int tenths = widest * 10 / std::max(1, cells->charWidth_);
        if (widest > 0 && tenths != table_->GetColumnWidth(column)) {
            table_->SetColumnWidth(column, tenths);
            changed = true;
        }
    }
    // Done before the early return, so a fit that changed nothing does not leave error code 1
    // behind either.
    ClearErrorExceptBreak();
    if (ErrorCode() == 1) ClearError();
    if (!changed) return;
    // The positions must be rebuilt before ColumnPos(1) is read again, or the change of column 0
    // would come out as 0.
    cells->BuildColumnPositions();
    table_->MarkModified();
    if (b == 1 && !stored) {
        const int change = cells->ColumnPos(1) - oldColumn0;
        cells->scrollX_ = std::max(0, cells->scrollX_ + change);
        scrollX_ = std::max(0, scrollX_ + change);
    }
    pane_->Relayout();
    cells->InvalidateAll();
    InvalidateAll();
}

// --- the left header -------------------------------------------------------------------

int TLeftHeader::HitRowBoundary(int y) {
    // Without kept heights there is nothing to resize. This one answer turns off the row dragging
    // and fitting alike.
    if (!keepsHeights_) return -1;
    if (y >= clientHeight_ || y < -6) return -1;
    const int n = displayRows_;
    int d = RowAtY(y);
    const int Y = y + scrollY_;
    if (d > n && Y < RowPos(n) + 8) d = n;
    for (int i = std::max(d, 0); i <= std::min(n, d + 1); ++i) {
        // As with columns, the zone is a quarter of the neighbouring row and at most 6 pixels: a
        // 20-pixel row gives 5, a 3-pixel row 0, which leaves just the edge itself.
        const int up = i == 0 ? 5 : std::min((RowPos(i) - RowPos(i - 1)) / 4, 6);
        const int down = i == n ? 5 : std::min((RowPos(i + 1) - RowPos(i)) / 4, 6);
        if (Y >= RowPos(i) - up && Y <= RowPos(i) + down) return i;
    }
    return -1;
}

void TLeftHeader::MouseMove(unsigned modifiers, int x, int y, bool realMessage) {
    if (dragging_) {
        movedWithButton_ = true;
        DragTo(std::max(0, y));
        return;
    }
    THeader::MouseMove(modifiers, x, y, realMessage);
    if (!keepsHeights_ || Busy() || buttonPressed_) return;
    pane_->Requests().cursor = HitRowBoundary(y) >= 1 ? kCursorRowResize : kCursorArrow;
}

void TLeftHeader::ButtonDown(unsigned modifiers, int x, int y) {
    const int b = HitRowBoundary(y);
    // Boundary 0 is the top edge of row 0 and has no row above it, so a press there selects.
    if (b <= 0 || Busy()) {
        THeader::ButtonDown(modifiers, x, y);
        return;
    }
    pane_->Requests().cursor = kCursorRowResize;
    int first, last;
    VisibleRows(ClientRect(), &first, &last);
    snapshotFirst_ = first;
    snapshot_.clear();
    // Index k stands for boundary snapshotFirst_ + k, as in the column drag.
    for (int i = first; i <= last + 2; ++i) snapshot_.push_back(RowPos(i));
    startPos_ = lastPos_ = y;
    pane_->Capture(this);
    boundary_ = b;
    dragging_ = true;
    movedWithButton_ = false;
}

// Works like the column drag on the row array shared with the cells, but without the special case
// for column 0: no scroll offset changes and no new pane layout is requested.
void TLeftHeader::DragTo(int y) {
    std::vector<int>& P = *rowPositions_;
    const int b = boundary_;
    if (b <= 0 || b >= static_cast<int>(P.size())) return;
    const int g = y - lastPos_;
    lastPos_ = y;
    TTableWinSection* cells = Cells();
    const int* s = cells->selection_;
    int target = P[static_cast<size_t>(b)] + g;
    // With rows 3 to 5 selected, dragging boundary 4, 5 or 6 cannot go above the top edge of row
    // 3.
    if (cells->WholeRowsSelected() && s[1] > 0 && b >= s[1] + 1 && b <= s[3] + 1) target = std::max(target, P[static_cast<size_t>(s[1])]);
    target = std::max(target, 0);
    const int shift = target - P[static_cast<size_t>(b)];
    for (size_t i = static_cast<size_t>(b); i < P.size(); ++i) P[i] += shift;
    int changedFrom = b;
    // Rows above the boundary are squeezed flat when it passes them and reopen to their snapshot
    // positions as it comes back.
    for (int i = b - 1; i >= 1; --i) {
        int limit = P[static_cast<size_t>(i) + 1];
        const int k = i - snapshotFirst_;
        if (k >= 0 && k < static_cast<int>(snapshot_.size())) limit = std::min(limit, snapshot_[static_cast<size_t>(k)]);
        if (P[static_cast<size_t>(i)] != limit && (P[static_cast<size_t>(i)] > limit || k >= 0)) {
            P[static_cast<size_t>(i)] = limit;
            changedFrom = i;
        }
    }
    pane_->HideInCellEditor();
    // Boundary changedFrom is the bottom edge of the row before it, so repainting starts one row
    // earlier.
    const int y0 = RowPos(std::max(0, changedFrom - 1)) - scrollY_;
    cells->Invalidate(UiRect{0, y0, 5000, cells->clientHeight_});
    Invalidate(UiRect{0, y0, 5000, clientHeight_});
}

void TLeftHeader::ButtonUp(unsigned modifiers, int x, int y) {
    if (!dragging_) {
        TTableWinSection::ButtonUp(modifiers, x, y);
        CompleteHeaderClick();
        return;
    }
    pane_->Capture(nullptr);
    dragging_ = false;
    snapshot_.clear();
    const int releasedBoundary = boundary_;
    boundary_ = -99;
    TTableWinSection* cells = Cells();
    std::vector<int>& P = *rowPositions_;
    const int* s = cells->selection_;
    const int b = releasedBoundary;
    // The range test comes first because the height below reads P[b] and P[b - 1].
    if (b > 0 && b < static_cast<int>(P.size()) && cells->WholeRowsSelected() && s[1] > 0 && b >= s[1] + 1 &&
        b <= s[3] + 1) {
        // Every selected row takes the dragged row's height.
        const int height = P[static_cast<size_t>(b)] - P[static_cast<size_t>(b) - 1];
        std::vector<int> heights(P.size() - 1);
        for (size_t i = 0; i + 1 < P.size(); ++i) heights[i] = P[i + 1] - P[i];
        for (int i = s[1]; i <= s[3] && i + 1 < static_cast<int>(P.size()); ++i) heights[static_cast<size_t>(i)] = height;
        for (size_t i = 0; i + 1 < P.size(); ++i) P[i + 1] = P[i] + heights[i];
    }
    if (movedWithButton_) {
        // Heights are stored before the positions are rebuilt; the other way round, the rebuild
        // would not see the dragged height.
        cells->StoreRowHeights();
        cells->BuildRowPositions();
        if (cells->FirstVisibleRow() > 0) {
            cells->scrollY_ = cells->RowPos(cells->FirstVisibleRow());
            scrollY_ = cells->scrollY_;
        }
        cells->InvalidateAll();
        InvalidateAll();
    }
    movedWithButton_ = false;
}

// Fits rows to their tallest cell: the whole selected rows if the boundary belongs to them,
// otherwise the row above it. Unlike the column version, a selection that starts at index 0
// qualifies too.
void TLeftHeader::AutoFitRows(int y) {
    const int b = HitRowBoundary(y);
    if (b < 0) return;
    TTableWinSection* cells = Cells();
    const int* s = cells->selection_;
    std::vector<int> rows;
    if (cells->WholeRowsSelected() && b >= s[1] + 1 && b <= s[3] + 1) {
        for (int r = s[1]; r <= s[3]; ++r) rows.push_back(r);
    }
    else if (b >= 1) {
        rows.push_back(b - 1);
    }
    BusyCursorScope busy;
    const DeviceMetrics& metrics = pane_->Metrics();
    const int grid = table_->GetGridLines() ? 1 : 0;
    bool changed = false;
    int done = 0;
    for (int row : rows) {
        // Messages are pumped once per 500 rows, since one row is quick to measure. Breaking off
        // keeps the rows already fitted.
        if (++done % 500 == 0 && PumpMessages()) break;
        const int tableRow = cells->DisplayRowToTableRow(row);
        if (tableRow >= table_->GetRowCount()) continue;
        int tallest = 0;
        for (int c = 0; c + 1 < cells->displayColumns_ && c < table_->GetColumnCount(); ++c) {
            cell* view = table_->GetCell(c, tableRow);
            if (!view || view->IsEmpty()) continue;
            // A negative font index means the cell has no font of its own here, so the section's
            // known character height serves without measuring.
            const int height = view->GetFont() < 0
                                   ? cells->charHeight_
                                   : metrics.TextHeight(FontFor(table_->GetCellLogFont(c, tableRow)));
            tallest = std::max(tallest, height);
        }
        // A row with no text keeps its height.
        if (tallest == 0) continue;
        const int line = std::max(1, cells->lineHeight_);
        if (tallest * 10 / line != table_->GetRowHeight(tableRow)) {
            table_->SetRowHeight(tableRow, (tallest + grid) * 10 / line);
            changed = true;
        }
    }
    if (ErrorCode() == 1) ClearError();
    if (!changed) return;
    cells->BuildRowPositions();
    table_->MarkModified();
    cells->InvalidateAll();
    InvalidateAll();
}

// --- the corner ------------------------------------------------------------------------

void TCornerHeader::MouseMove(unsigned modifiers, int x, int y, bool realMessage) {
    // Once a press has been passed to the top header, all moves go there until the release,
    // wherever the pointer is. Subtracting the corner's width turns x into the top header's
    // coordinates: x 57 in a 60-pixel corner becomes -3.
    TTopHeader* top = pane_->TopHeader();
    if (forwarded_ && top) {
        top->MouseMove(modifiers, x - clientWidth_, y, realMessage);
        return;
    }
    if (modifiers & kModLeftButton) movedWithButton_ = true;
    // Hovering over the last six pixels lets the top header show its resize cursor there.
    if (top && x >= clientWidth_ - 6) top->MouseMove(modifiers, x - clientWidth_, y, realMessage);
}

void TCornerHeader::ButtonDown(unsigned modifiers, int x, int y) {
    TTopHeader* top = pane_->TopHeader();
    if (top && x >= clientWidth_ - 6) {
        // The right edge of column 0 can be dragged from the corner.
        forwarded_ = true;
        top->ButtonDown(modifiers, x - clientWidth_, y);
        // The top header has just captured the mouse for itself. The corner takes the capture
        // back, because MouseMove and ButtonUp here expect corner coordinates and shift them
        // before passing them on.
        if (top->Dragging()) pane_->Capture(this);
        return;
    }
    TTableWinSection* cells = Cells();
    // On a group sheet the corner selects just the used range, and the steps below are skipped.
    if (ClassifySheet(*table_) == SheetKind::kGroup) {
        cells->SelectUsedRange();
        return;
    }
    cells->SetCurrent(cells->FirstVisibleColumn(), cells->FirstVisibleRow());
    // The block runs to the last display column and row; the lower limit of 0 keeps it valid when
    // a count is 0.
    cells->SetSelectionBlock(0, 0, std::max(0, cells->displayColumns_ - 1), std::max(0, cells->displayRows_ - 1));
    pane_->MirrorSelectionIntoHeaders();
    pane_->PlaceEditorsOnCurrentCell();
    cells->InvalidateAll();
    InvalidateAll();
    if (pane_->TopHeader()) pane_->TopHeader()->InvalidateAll();
    if (pane_->LeftHeader()) pane_->LeftHeader()->InvalidateAll();
}

void TCornerHeader::ButtonUp(unsigned modifiers, int x, int y) {
    TTopHeader* top = pane_->TopHeader();
    if (forwarded_ && top) {
        // Cleared before the call, so later moves are handled by the corner again. The top header
        // gives up the capture only after a drag, hence the release here for every forwarded
        // press.
        forwarded_ = false;
        top->ButtonUp(modifiers, x - clientWidth_, y);
        pane_->Capture(nullptr);
    }
}
