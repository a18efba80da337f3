// Scrolling the sections of a table pane.
#include "ui/table/table_scroller.h"

#include <algorithm>
#include <cstdlib>

// Moves a section to a clamped first column and row, derives its pixel origin, counts a repaint or
// a scroll, then passes the move to linked sections.
int TTableScroller::OffsetX(int column) const {
    // An index past the table takes its last entry: with offsets 0, 70, 150, column 5 gives 150.
    if (!columnOffsets.empty()) return columnOffsets[std::min<size_t>(column, columnOffsets.size() - 1)];
    return column * columnWidth;
}

int TTableScroller::OffsetY(int row) const {
    if (!rowOffsets.empty()) return rowOffsets[std::min<size_t>(row, rowOffsets.size() - 1)];
    return row * rowHeight;
}

void TTableScroller::ScrollTo(int column, int row) { Move(column, row, true); }

void TTableScroller::Move(int column, int row, bool propagate) {
    if (!hasSection) return;
    // A negative limit counts as 0, because std::clamp needs an upper bound no lower than 0.
    column = std::clamp(column, 0, std::max(largestColumn, 0));
    row = std::clamp(row, 0, std::max(largestRow, 0));
    if (column == column_ && row == row_) return;
    const int oldColumn = column_, oldRow = row_;
    column_ = column;
    row_ = row;
    const int x = OffsetX(column), y = OffsetY(row);
    const bool jump = std::abs(row - oldRow) >= pageRows || std::abs(column - oldColumn) >= pageColumns ||
                      (kind_ == kSectionLeftHeader && row == largestRow);
    originX_ = x;
    originY_ = y;
    if (jump) ++repaints_;
    else ++scrolls_;
    if (!propagate) return;
    // The sections move together: the cell area takes its headers along; a
    // header moves the cell area along its own axis only.
    if (kind_ == kSectionCells) {
        // The header's own row is passed back so only its column changes; false keeps it from
        // moving the cell area again.
        if (top_) top_->Move(column, top_->row_, false);
        if (left_) left_->Move(left_->column_, row, false);
    } else if (kind_ == kSectionTopHeader && cells_) {
        // With true the cell area updates both headers; this one, already at that column, returns
        // early.
        cells_->Move(column, cells_->row_, true);
    } else if (kind_ == kSectionLeftHeader && cells_) {
        cells_->Move(cells_->column_, row, true);
    }
}
