// The structure edits of tables: resizing, inserting and deleting rows,
// columns and blocks of cells, trimming to the used extent, moving cells and
// the typed entry of a stored table's cells.
#include <cassert>
#include <cstdlib>
#include <string>

#include "core/numbers/number_values.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/specification_services.h"
#include "core/text/cell_ranges.h"
#include "output/table/dense_table.h"

namespace {

// An empty cell that the user may type into passes only these on when the
// store is rebuilt.
bool IsEditableEmpty(const CellRecord& record) {
    // A fixed cell fails this test even when it is empty, so it is copied whole, like a cell with
    // content.
    return (record.kind != kCellString && record.kind != kCellNumber && record.kind != kCellGraph &&
            record.kind != kCellShortText) &&
           !(record.flags & kCellFixed);
}

}  // namespace

int DenseTable::RebuildStore(int columns, int rows, const CellSource& cellSource, const LineSource& columnSource,
                             const LineSource& rowSource) {
    // Every refusal comes before the first record is touched, so a result of 0 leaves cells,
    // widths, heights and styles as they were.
    if (ErrorPending()) return 0;
    const int oldColumns = GetColumnCount();
    const int oldRows = GetRowCount();
    // The product is taken in 64 bits, as 70000 columns by 70000 rows is 4.9 billion and would
    // overflow an int before the limit could be tested.
    const int64_t count = static_cast<int64_t>(columns) * rows;
    if (columns < 0 || rows < 0 || count > kLargestCellCount) {
        SetError(kErrorOutOfMemory);
        return 0;
    }
    std::vector<CellRecord> scratch(static_cast<size_t>(count), NewRecord());
    std::vector<char> moved(cells_.size(), 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            int sourceColumn = -1, sourceRow = -1;
            if (!cellSource(c, r, &sourceColumn, &sourceRow)) continue;
            // A source outside the old store is allowed and leaves a new record in place. Resize
            // relies on this when it grows: going from 3 to 5 columns, targets 3 and 4 name
            // columns that did not exist.
            if (sourceColumn < 0 || sourceRow < 0 || sourceColumn >= oldColumns || sourceRow >= oldRows) continue;
            const size_t from = static_cast<size_t>(static_cast<int64_t>(sourceColumn) +
                                                    static_cast<int64_t>(sourceRow) * oldColumns);
            // Copying a record copies its pointers, so two targets with one source would both own
            // the same string object and comments.
            assert(!moved[from] && "a source cell reaches one target only");
            CellRecord& target = scratch[static_cast<size_t>(static_cast<int64_t>(c) + static_cast<int64_t>(r) * columns)];
            const CellRecord& source = cells_[from];
            if (IsEditableEmpty(source)) {
                target.flags = source.flags;
                target.colourPair = source.colourPair;
                target.comments = source.comments;
            } else {
                target = source;
            }
            // Marked even when only three fields were taken, because the comments now belong to
            // the target and clearing the old record below would release them.
            moved[from] = 1;
        }
    // What found no place goes with the old store.
    for (size_t i = 0; i < cells_.size(); ++i)
        if (!moved[i]) cells_[i].Clear(true);

    // Collected before SetDimensions, because columnSource and rowSource name lines by their old
    // numbers.
    std::vector<int> widths(static_cast<size_t>(oldColumns)), heights(static_cast<size_t>(oldRows)),
        styles(static_cast<size_t>(oldRows));
    for (int c = 0; c < oldColumns; ++c) widths[static_cast<size_t>(c)] = GetColumnWidth(c);
    for (int r = 0; r < oldRows; ++r) {
        heights[static_cast<size_t>(r)] = GetRowHeight(r);
        styles[static_cast<size_t>(r)] = GetRowStyle(r);
    }
    // Records and counts change together: a cell's index is column + row * columns, so the old
    // records read with the new column count would land in the wrong cells.
    cells_.swap(scratch);
    SetDimensions(columns, rows, 100, 10);
    for (int c = 0; c < columns; ++c) {
        const int from = columnSource(c);
        SetColumnWidth(c, from >= 0 && from < oldColumns ? widths[static_cast<size_t>(from)] : 100);
    }
    for (int r = 0; r < rows; ++r) {
        const int from = rowSource(r);
        const bool old = from >= 0 && from < oldRows;
        SetRowHeight(r, old ? heights[static_cast<size_t>(from)] : 10);
        SetRowStyle(r, old ? styles[static_cast<size_t>(from)] : 0);
    }
    SetStructureChanged(1);
    MarkModified();
    return 1;
}

int DenseTable::Resize(int columns, int rows) {
    if (columns < 1 || rows < 1) {
        SetError(kErrorNonPositiveDimension);
        return 0;
    }
    // Noted before the rebuild, which can lower it; only a drop is undone afterwards, so a display
    // count that went from 8 to 5 returns to 8 while a larger one stands.
    const int displayColumns = GetDisplayColumnCount();
    const auto same = [](int index) { return index; };
    const int done = RebuildStore(
        columns, rows,
        [](int c, int r, int* sc, int* sr) {
            *sc = c;
            *sr = r;
            return true;
        },
        same, same);
    if (done && displayColumns > GetDisplayColumnCount()) SetDisplayColumnCount(displayColumns);
    return done;
}

int DenseTable::InsertCells(int a, int b, int k, int m, int first, int end) {
    assert(a >= 0 && b >= 0 && "an insert adds cells");
    if (a == 0 && b == 0) return 1;
    const int oldColumns = GetColumnCount();
    const int oldRows = GetRowCount();
    const int displayColumns = GetDisplayColumnCount();
    // Without a block, or with both counts positive, entire rows and columns shift. A block edit
    // therefore has just one of a and b positive, which the mapping below relies on.
    const bool whole = first < 0 || end < 0 || (a > 0 && b > 0);
    // The block's first line is included and its end is not: first 2 and end 5 shift rows 2, 3 and
    // 4.
    const auto shiftsColumns = [&](int row) { return a > 0 && (whole || (row >= first && row < end)); };
    const auto shiftsRows = [&](int column) { return b > 0 && (whole || (column >= first && column < end)); };
    const int done = RebuildStore(
        oldColumns + a, oldRows + b,
        [&](int c, int r, int* sc, int* sr) {
            int x = c, y = r;
            // Works backwards from the new position to the old one. With a = 2 and k = 3, columns
            // 0 to 2 keep their place, 3 and 4 are new, and column 5 takes old column 3. In rows
            // outside a block the two extra columns at the right ask for sources past the old edge
            // and so stay new.
            if (shiftsColumns(r) && c >= k) {
                if (c < k + a) return false;
                x = c - a;
            }
            // The new column can be tested here although the old one is x: in a block edit that
            // shifts rows a is 0, so the two are equal, and otherwise the column does not matter.
            if (shiftsRows(c) && r >= m) {
                if (r < m + b) return false;
                y = r - b;
            }
            *sc = x;
            *sr = y;
            return true;
        },
        [&](int c) { return !(whole && a > 0) || c < k ? c : (c < k + a ? -1 : c - a); },
        [&](int r) { return !(whole && b > 0) || r < m ? r : (r < m + b ? -1 : r - b); });
    if (!done) return 0;

    // A line at the top of the insertion row stays with the row above it:
    // the first inserted row takes it over.
    if (b > 0 && m < oldRows)
        for (int c = 0; c < GetColumnCount(); ++c) {
            if (!shiftsRows(c)) continue;
            // The old row m now stands at m + b, and m is the first inserted row.
            CellRecord* shifted = RecordAt(c, m + b);
            CellRecord* inserted = RecordAt(c, m);
            if (!shifted || !inserted || !(shifted->flags & kCellTopBorder)) continue;
            // A cell with only a top line hands it up to the inserted cell. A cell that also has a
            // bottom line keeps both, and the inserted cell gets both as well.
            if (!(shifted->flags & kCellBottomBorder)) shifted->flags &= ~kCellTopBorder;
            inserted->flags |= kCellTopBorder;
            if (shifted->flags & kCellBottomBorder) inserted->flags |= kCellBottomBorder;
        }
    // A line at the left of the insertion column moves with its cell.
    if (a > 0 && k < oldColumns)
        for (int r = 0; r < GetRowCount(); ++r) {
            if (!shiftsColumns(r)) continue;
            CellRecord* shifted = RecordAt(k + a, r);
            if (!shifted || !(shifted->flags & kCellLeftBorder)) continue;
            // With a = 2 and k = 3 the moved cell is in column 5, its old neighbour in column 2
            // and the last new cell in column 4. The line it carries on its left is taken off
            // column 2 and mirrored on the right of column 4; a moved cell with lines on both
            // sides leaves column 2 as it was. At k = 0 there is no left neighbour and RecordAt
            // gives null.
            if (CellRecord* left = RecordAt(k - 1, r); left && !(shifted->flags & kCellRightBorder))
                left->flags &= ~kCellRightBorder;
            if (CellRecord* beside = RecordAt(k + a - 1, r)) {
                beside->flags |= kCellRightBorder;
                if (shifted->flags & kCellRightBorder) beside->flags |= kCellLeftBorder;
            }
        }
    SetDisplayColumnCount(displayColumns > GetColumnCount() ? displayColumns : GetColumnCount());
    return 1;
}

int DenseTable::DeleteCells(int a, int b, int k, int m, int first, int end) {
    assert(a >= 0 && b >= 0 && "a delete removes cells");
    if (a == 0 && b == 0) return 1;
    const int oldColumns = GetColumnCount();
    const int oldRows = GetRowCount();
    const int displayColumns = GetDisplayColumnCount();
    const bool whole = first < 0 || end < 0 || (a > 0 && b > 0);
    // Only a whole delete is bounded here. In a block, a source past the edge simply leaves a new
    // cell at the far end.
    if (whole && (k + a > oldColumns || m + b > oldRows)) {
        SetError(kErrorNonPositiveDimension);
        return 0;
    }
    const auto shiftsColumns = [&](int row) { return a > 0 && (whole || (row >= first && row < end)); };
    const auto shiftsRows = [&](int column) { return b > 0 && (whole || (column >= first && column < end)); };
    const int done = RebuildStore(
        whole ? oldColumns - a : oldColumns, whole ? oldRows - b : oldRows,
        [&](int c, int r, int* sc, int* sr) {
            // The reverse of the insert mapping: deleting 2 columns at column 3 lets new column 3
            // take old column 5. Old columns 3 and 4 are then asked for by no target, and
            // RebuildStore releases their records.
            const int x = shiftsColumns(r) && c >= k ? c + a : c;
            const int y = shiftsRows(x) && r >= m ? r + b : r;
            *sc = x;
            *sr = y;
            return true;
        },
        [&](int c) { return whole && a > 0 && c >= k ? c + a : c; },
        [&](int r) { return whole && b > 0 && r >= m ? r + b : r; });
    if (!done) return 0;

    // The lines of the seam: a line over the first row that moved up (left
    // of the first column that moved left) is kept on both of its cells.
    if (b > 0) {
        for (int c = 0; c < GetColumnCount() && m > 0; ++c) {
            // Row m now holds the first row that moved up. When the last rows were deleted m
            // equals the new row count, so there is no such record and nothing to carry over.
            const CellRecord* seam = RecordAt(c, m);
            CellRecord* above = RecordAt(c, m - 1);
            if (seam && above && shiftsRows(c) && (seam->flags & kCellTopBorder)) above->flags |= kCellBottomBorder;
        }
        // Completes the pairing downwards: the row above the seam may have had a bottom line of
        // its own, which the row that moved up under it must now show as its top line. The pass
        // covers the whole table, not just the seam.
        for (int r = 1; r < GetRowCount(); ++r)
            for (int c = 0; c < GetColumnCount(); ++c)
                if (RecordAt(c, r - 1)->flags & kCellBottomBorder) RecordAt(c, r)->flags |= kCellTopBorder;
    }
    if (a > 0) {
        for (int r = 0; r < GetRowCount() && k > 0; ++r) {
            const CellRecord* seam = RecordAt(k, r);
            CellRecord* left = RecordAt(k - 1, r);
            if (seam && left && shiftsColumns(r) && (seam->flags & kCellLeftBorder)) left->flags |= kCellRightBorder;
        }
        // The same pairing sideways, from each right line to the left line of the next cell; it
        // starts at column 1 because column 0 has no left neighbour.
        for (int r = 0; r < GetRowCount(); ++r)
            for (int c = 1; c < GetColumnCount(); ++c)
                if (RecordAt(c - 1, r)->flags & kCellRightBorder) RecordAt(c, r)->flags |= kCellLeftBorder;
    }
    // Only a whole column delete narrows the display. With 8 shown and 6 columns, deleting 2 gives
    // 6 shown over 4 columns; a spanning row 2 holds the figure at 5 or more, and it does not fall
    // below the column count.
    int shown = displayColumns - (whole ? a : 0);
    if ((GetRowStyle(2) & kRowSpanning) && shown < 5) shown = 5;
    SetDisplayColumnCount(shown > GetColumnCount() ? shown : GetColumnCount());
    return 1;
}

// Trims from the far edges only, so an empty row or column with content beyond it stays. Both
// results are at least 1, even for a table with nothing in it.
void Table::GetTrimmedExtent(int* rowsOut, int* columnsOut) {
    int columns = GetColumnCount();
    int rows = GetRowCount();
    const auto columnEmpty = [&](int c) {
        for (int r = 0; r < rows; ++r)
            if (!IsCellEmpty(c, r, 1)) return false;
        return true;
    };
    while (columns > 1 && columnEmpty(columns - 1)) --columns;
    // Sees the column count already reduced; the dropped columns were empty in every row, so the
    // answer is the same with fewer cells to test.
    const auto rowEmpty = [&](int r) {
        for (int c = 0; c < columns; ++c)
            if (!IsCellEmpty(c, r, 1)) return false;
        return true;
    };
    while (rows > 1 && rowEmpty(rows - 1)) --rows;
    *rowsOut = rows < 1 ? 1 : rows;
    *columnsOut = columns < 1 ? 1 : columns;
}

int Table::TrimToUsed() {
    int rows = 0, columns = 0;
    GetTrimmedExtent(&rows, &columns);
    if (rows >= GetRowCount() && columns >= GetColumnCount()) return 0;
    // Both surpluses are worked out before the first delete changes the counts. A table of 10
    // columns and 30 rows that uses 4 and 12 loses 6 columns from column 4, then 18 rows from row
    // 12.
    const int extraColumns = GetColumnCount() - columns;
    const int extraRows = GetRowCount() - rows;
    if (extraColumns > 0 && !DeleteCells(extraColumns, 0, columns, 0, -1, -1)) return 0;
    if (extraRows > 0 && !DeleteCells(0, extraRows, 0, rows, -1, -1)) return 0;
    return 1;
}

int Table::InsertDeleteBlock(int left, int top, int right, int bottom, int deleting, int kind) {
    const int columns = right - left + 1;
    const int rows = bottom - top + 1;
    // Kinds 2 and 3 accept the corners in either order. Kinds 0 and 1 use the signed counts above
    // and need left <= right and top <= bottom.
    const int wholeColumns = std::abs(right - left) + 1;
    const int wholeRows = std::abs(bottom - top) + 1;
    int a = 0, b = 0, k = 0, m = 0, first = -1, end = -1;
    switch (kind) {
        // Kinds 0 and 1 shift cells within the block, down or right on an insert, while 2 and 3
        // take whole rows and whole columns. The end is one past the last line, hence the + 1.
        case 0: b = rows, m = top, first = left, end = right + 1; break;
        case 1: a = columns, k = left, first = top, end = bottom + 1; break;
        case 2: b = wholeRows, m = top < bottom ? top : bottom; break;
        case 3: a = wholeColumns, k = left < right ? left : right; break;
        default: assert(false && "a block edit has kinds 0 to 3"); return 0;
    }
    // Reversed corners can give a negative count, such as left 5 and right 2 giving -2; it is
    // stopped here, before the asserts of the edits.
    if (a < 0 || b < 0) return 0;
    const int done = deleting ? DeleteCells(a, b, k, m, first, end) : InsertCells(a, b, k, m, first, end);
    if (!done) return 0;
    if (deleting) {
        int selection[6];
        GetSelection(selection);
        // The selection shrinks to its first cell, since its other corner may lie outside the
        // smaller table. A negative start is left alone.
        if (selection[0] >= 0 && selection[1] >= 0) {
            selection[2] = selection[4] = selection[0];
            selection[3] = selection[5] = selection[1];
            SetSelection(selection);
        }
    }
    UpdateUsedExtent();
    MarkModified();
    return 1;
}

namespace {

constexpr int kAnswerYes = 6;

}  // namespace

int DenseSheet::InsertDeleteCells(const int selection[4], int deleting) {
    // Sorted because kind 0 of InsertDeleteBlock needs its corners in order, whichever way the
    // selection was dragged.
    int left = selection[0] < selection[2] ? selection[0] : selection[2];
    int right = selection[0] < selection[2] ? selection[2] : selection[0];
    int top = selection[1] < selection[3] ? selection[1] : selection[3];
    int bottom = selection[1] < selection[3] ? selection[3] : selection[1];
    if (left < 0 || top < 0) return 0;
    const bool asked = !GetEditMode();
    if (asked) {
        const char* question = deleting ? "Must be in edit mode to modify table.\n\nWould you like to switch to edit "
                                          "mode and delete cells?"
                                        : "Must be in edit mode to modify table.\n\nWould you like to switch to edit "
                                          "mode and insert cells?";
        const int answer = AskWindowQuestion("MSG_QUESTION_YN", question, kAnswerYes);
        if (answer != kAnswerYes) return 0;
    }
    // The comparison is >= because a selection may reach past the last column or row. With the
    // whole table selected both tests hold, and rows win.
    const bool wholeRows = left == 0 && right >= GetColumnCount() - 1;
    const bool wholeColumns = top == 0 && bottom >= GetRowCount() - 1;
    // No dialog asks what to insert or delete yet: the selection decides.
    const int kind = wholeRows ? 2 : (wholeColumns ? 3 : 0);
    if (!InsertDeleteBlock(left, top, right, bottom, deleting, kind)) return 0;
    // Switched on only once the edit has worked, so a failed one leaves the table outside edit
    // mode.
    if (asked) SetEditMode(1);
    return 1;
}

// --- moving cells ---------------------------------------------------------------------

void DenseSheet::ClearBordersAndApply(int column, int row, uint32_t mask) {
    ClearCellFlagsAt(column, row, kCellBorderMask);
    AddBorders(column, row, mask & kCellBorderMask);
}

void DenseSheet::MoveCell(int fromColumn, int fromRow, int toColumn, int toRow) {
    const int farColumn = (fromColumn > toColumn ? fromColumn : toColumn) + 1;
    const int farRow = (fromRow > toRow ? fromRow : toRow) + 1;
    if (fromColumn < 0 || fromRow < 0 || toColumn < 0 || toRow < 0 || !CheckCell(farColumn, farRow, 0)) return;
    // Moving a cell onto itself must stop here, as clearing the target below would destroy the
    // very record to be moved.
    if (fromColumn == toColumn && fromRow == toRow) return;
    // Taken only after CheckCell, because growth replaces the store and earlier pointers would
    // dangle.
    CellRecord* source = RecordAt(fromColumn, fromRow);
    CellRecord* target = RecordAt(toColumn, toRow);
    // Releases what the target held before the copy overwrites its pointers.
    target->Clear(true);
    *target = *source;
    const uint32_t lines = source->flags & kCellLineMask;
    // The target owns the text and comments now.
    source->comments = nullptr;
    // Passes false, unlike the clearing of the target, because the string object now belongs to
    // the target. The lines were saved above, since they are put back at the target after this.
    source->Clear(false);
    ClearBordersAndApply(toColumn, toRow, lines);
    MarkModified();
}

void DenseSheet::MoveBlock(int fromColumn, int columnCount, int toColumn, int fromRow, int rowCount, int toRow) {
    if (columnCount < 1 || rowCount < 1) return;
    const int farColumn = (fromColumn > toColumn ? fromColumn : toColumn) + columnCount;
    if (!CheckCell(farColumn, toRow + rowCount, 0)) return;
    if (fromColumn == toColumn && fromRow == toRow) return;
    // Overlapping blocks need this order. Moving columns 1 to 3 one to the right must start with 3
    // to 4; starting with 1 to 2 would clear column 2 before it had moved.
    const bool right = toColumn > fromColumn;
    const bool down = toRow > fromRow;
    for (int i = 0; i < rowCount; ++i) {
        const int r = down ? rowCount - 1 - i : i;
        for (int j = 0; j < columnCount; ++j) {
            const int c = right ? columnCount - 1 - j : j;
            MoveCell(fromColumn + c, fromRow + r, toColumn + c, toRow + r);
        }
    }
    for (int r = 0; r < rowCount; ++r)
        for (int c = 0; c < columnCount; ++c) ClearBordersAndApply(fromColumn + c, fromRow + r, 0);
    // Widths belong to whole columns, so they follow only a block that fills the table but for one
    // row. The growth above leaves at least toRow + rowCount + 1 rows, so this can hold only when
    // toRow is 0.
    if (GetRowCount() == rowCount + 1)
        for (int c = 0; c < columnCount; ++c) SetColumnWidth(toColumn + c, GetColumnWidth(fromColumn + c));
    MarkModified();
}

// --- typed entry ----------------------------------------------------------------------

void DenseSheet::SetTextChars(int column, int row, const char* chars) {
    // Null counts as empty text. The trimmed capital copy serves only to recognise and evaluate a
    // formula, so plain text is stored with its own case.
    vstring typed(chars ? chars : "");
    vstring upper(typed.Trimmed());
    upper.ToUpper();
    if (row > lastUsedRow_ || column > lastUsedColumn_) {
        if (row > lastUsedRow_) lastUsedRow_ = row;
        if (column > lastUsedColumn_) lastUsedColumn_ = column;
        SetStructureChanged(1);
    }
    if (!CheckCell(column, row, 0)) return;
    // A lone "=" has no expression after it and does not count as a formula.
    const bool formula = upper.Length() > 1 && upper[0] == '=';
    const bool numeric = IsNumericText(typed.c_str());
    if (!formula && !numeric) {
        cell* view = GetTextCellForWrite(column, row, typed.Length());
        view->SetText(typed);
        StoreCell(column, row, view);
        return;
    }
    if (formula) {
        const double value = EvaluateAsNumber(upper.c_str() + 1);
        // The value goes back into typed as text, so formulas and plain numbers share the
        // ParseNumber call below; a formula's value is thereby rounded to the digits this format
        // writes.
        typed = FormatValue(value, "g.12");
        // The cell takes what the evaluation gave even when it failed.
        if (ErrorPending()) ShowError();
    }
    cell* view = GetNumberCellForWrite(column, row);
    view->SetNumberDigits(typed.ParseNumber(), -99);
    StoreCell(column, row, view);
    MarkModified();
}
