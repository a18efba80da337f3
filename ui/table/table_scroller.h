// TTableScroller, the scroll state of one section of a table pane (the cell
// area, the column header or the row header) and how the three sections
// move together.
#pragma once

#include <vector>

enum TableSectionKind { kSectionCells = 0, kSectionTopHeader = 1, kSectionLeftHeader = 2 };

class TTableScroller {
public:
    explicit TTableScroller(int kind) : kind_(kind) {}

    // The headers that follow the cell area, or the cell area that a header
    // moves (not owned).
    void Link(TTableScroller* cells, TTableScroller* top, TTableScroller* left) {
        cells_ = cells;
        top_ = top;
        left_ = left;
    }
    // Clamps to the largest first column and row; nothing happens when both
    // are the current ones. A jump of a page or more (or a row header moved
    // to its last row) repaints the section; a smaller move scrolls it.
    void ScrollTo(int column, int row);

    int Kind() const { return kind_; }
    int Column() const { return column_; }
    int Row() const { return row_; }
    int OriginX() const { return originX_; }
    int OriginY() const { return originY_; }
    int Repaints() const { return repaints_; }
    int Scrolls() const { return scrolls_; }

    // Geometry: uniform sizes, or cumulative pixel offsets when sizes vary.
    int columnWidth = 70;
    int rowHeight = 16;
    std::vector<int> columnOffsets;
    std::vector<int> rowOffsets;
    int pageColumns = 10;
    int pageRows = 20;
    int largestColumn = 0;
    int largestRow = 0;
    bool hasSection = true;

private:
    void Move(int column, int row, bool propagate);
    int OffsetX(int column) const;
    int OffsetY(int row) const;

    int kind_;
    int column_ = 0, row_ = 0;
    int originX_ = 0, originY_ = 0;
    int repaints_ = 0, scrolls_ = 0;
    TTableScroller* cells_ = nullptr;
    TTableScroller* top_ = nullptr;
    TTableScroller* left_ = nullptr;
};
