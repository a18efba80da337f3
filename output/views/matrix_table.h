// MatrixTable, the spreadsheet view of a matrix or vector: row 0 the column
// headings "C1", "C2", ..., column 0 the row headings "R1", "R2", ...; rows
// 1 to 20 the object's label entries (shown in the label view where they
// hold text); element (i, j) of the matrix at column j + 1, row i + 21.
// Series views derive from it and lay their observations out instead.
#pragma once

#include "output/views/spread_sheet.h"

class nvMatrix;

class MatrixTable : public SpreadSheet {
public:
    // The matrix is not owned unless said; the view goes before it.
    MatrixTable(nvMatrix* shown, viewObject* page, bool owns = false);

    cell* GetCell(int column, int row) override;
    // A label row stores the label entry; a data cell the typed number.
    void SetTextChars(int column, int row, const char* chars) override;
    int GetColumnKind(int column) override { return column > 0 ? 2 : 0; }
    // Column 0's width is kept as the object's label width, any other as its
    // data width, so that the next view opens alike.
    void SetColumnWidth(int column, int width) override;
    int Rebuild() override;

    nvMatrix* Matrix() const { return matrix_; }

protected:
    // The text of label entry 0..19: the label fields, then the remarks and
    // the history.
    vstring LabelEntry(int entry);
    void SetLabelEntry(int entry, const char* text);
    // Lays the label rows out: hidden, or in the label view spanning rows
    // for the entries holding text.
    void LayOutLabelRows();
    // The label row's cell (column 1 only).
    cell* LabelRowCell(int column, int row);

    nvMatrix* matrix_;
    strRefCell textView_;
};
