// What the filters share about reading a table: the visible-row walk of a
// block and the text of one cell as a document writes it.
#pragma once

#include "core/text/vstring.h"

class Table;
struct TableWriteRequest;

// The rows of a block as the filters visit them: hidden rows are skipped and
// do not count; rows asked for past the table's end come out as the row
// count (written with empty cells).
class FilterRowWalk {
public:
    FilterRowWalk(Table& table, int firstRow);
    int Row() const { return row_; }
    void Next();

private:
    Table& table_;
    int row_;
};

// The cell's text for a document: nothing for no cell or an empty cell
// (except a graph cell, drawn to the column's width in characters), nothing
// for a dependent part of a merged run; else the cell's text with the
// request's number form and missing-number text. 1 when text was given.
int FilterCellText(Table& table, int column, int row, const TableWriteRequest& request, vstring& out);

// The line height in pixels of a font of the given points.
int FontLineHeight(int points);
