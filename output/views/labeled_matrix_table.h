// LabeledMatrixTable, the spreadsheet view of a matrix with row and column
// labels: row 0 holds the column labels (the n-th word of the column label
// text), column 0 the row labels (the n-th word of the row label text), and
// element (i, j) sits at column j + 1, row i + 1. The view has a title.
#pragma once

#include <string>
#include <vector>

#include "output/views/spread_sheet.h"

class nvMatrix;

class LabeledMatrixTable : public SpreadSheet {
public:
    // The matrix is not owned unless said; the view goes before it.
    LabeledMatrixTable(nvMatrix* shown, const std::string& rowLabels, const std::string& columnLabels,
                       const vstring& title, bool owns = false);

    cell* GetCell(int column, int row) override;
    int GetColumnKind(int column) override { return column > 0 ? 2 : 0; }
    int Rebuild() override;

private:
    nvMatrix* matrix_;
    std::vector<std::string> rowLabels_;
    std::vector<std::string> columnLabels_;
    strRefCell text_;
};
