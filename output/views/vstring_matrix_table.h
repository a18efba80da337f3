// VStringMatrixTable, the table of a grid of texts with row and column
// labels: row 0 holds the column labels (the n-th word of the column label
// text), column 0 the row labels (the n-th word of the row label text), and
// text (i, j) sits at column j + 1, row i + 1. Every cell is a text cell,
// none numeric; the view keeps its own copy of the grid. It derives from
// Table directly: a grid of texts is no data object with switches or
// observations.
#pragma once

#include <string>
#include <vector>

#include "output/table/table.h"

class VStringMatrixTable : public Table {
public:
    // texts: rows x columns texts, row after row (missing ones are empty).
    VStringMatrixTable(int rows, int columns, std::vector<std::string> texts, const std::string& rowLabels,
                       const std::string& columnLabels, const vstring& title);

    cell* GetCell(int column, int row) override;
    int GetColumnKind(int column) override { return column > 0 ? 1 : 0; }
    // The text at (row, column) of the grid, 0-based; empty outside it.
    const std::string& Text(int row, int column) const;

private:
    int rows_, columns_;
    std::vector<std::string> texts_;
    std::vector<std::string> rowLabels_;
    std::vector<std::string> columnLabels_;
    strRefCell text_;
};
