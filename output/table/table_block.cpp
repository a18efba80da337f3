// TableBlock: vectors and matrices written into a rectangle of a table, and
// the lines and merges of such a rectangle.
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"

// The longer dimension sets the count, so a 1 by 5 vector and a 5 by 1 vector both fill five cells
// downwards from the block's first cell. The block's last row is not consulted.
void TableBlock::PutVector(nvMatrix& vector) {
    const int rows = vector.GetRowCount();
    const int columns = vector.GetColumnCount();
    const int n = rows > columns ? rows : columns;
    for (int i = 0; i < n; ++i) {
        // ElementAt takes the column first, then the row. A null element leaves its cell as it
        // was, and later elements keep their own rows.
        const double* element = rows >= columns ? vector.ElementAt(0, i) : vector.ElementAt(i, 0);
        if (element) table->SetNumberWithDefaults(firstColumn, firstRow + i, *element);
    }
}

// The matrix's size, not the block's last row and column, decides how far the writing reaches.
void TableBlock::PutMatrix(nvMatrix& matrix) {
    for (int j = 0; j < matrix.GetColumnCount(); ++j)
        for (int i = 0; i < matrix.GetRowCount(); ++i)
            if (const double* element = matrix.ElementAt(j, i))
                table->SetNumberWithDefaults(firstColumn + j, firstRow + i, *element);
}

void TableBlock::PutSymmetricMatrix(TriangularMatrix& matrix) {
    const int n = matrix.Order();
    // Rows start at the diagonal, so order 3 writes six cells and leaves those above the diagonal
    // untouched. At takes the row first, unlike ElementAt.
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i)
            if (const double* element = matrix.At(i, j))
                table->SetNumberWithDefaults(firstColumn + j, firstRow + i, *element);
}

void TableBlock::SetNumberFormat(uint16_t word) {
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            // A block may reach past the table; the cells outside are skipped.
            if (c < 0 || r < 0 || c >= table->GetColumnCount() || r >= table->GetRowCount()) continue;
            cell* view = table->GetCell(c, r);
            if (!view) continue;
            view->SetNumberFormat(word);
            table->StoreCell(c, r, view);
        }
    }
}

// Each row gets its own merge, so rows are never joined to one another.
void TableBlock::MergeEachRow(int contentAtRight) {
    for (int r = firstRow; r <= lastRow; ++r)
        table->MergeCells(firstColumn, lastColumn, contentAtRight ? lastColumn : firstColumn, r);
}

// Draws up to four lines, counted from 1: a from the top, b from the left, c from the bottom, d
// from the right. Zero or a negative number draws none.
void TableBlock::UnderlineRow(int a, int b, int c, int d) {
    // Row numbers are compared with the stepped column count and column
    // numbers with the stepped row count; square blocks behave the same
    // either way.
    const int columnSteps = (lastColumn - firstColumn) / (columnStep > 0 ? columnStep : 1) + 1;
    // A step of zero or less counts as 1, which avoids dividing by zero. Rows 2 to 8 with step 3
    // give 6 / 3 + 1 = 3.
    const int rowSteps = (lastRow - firstRow) / (rowStep > 0 ? rowStep : 1) + 1;
    if (a > 0 && a <= columnSteps)
        table->SetLines(firstColumn, firstRow + a - 1, lastColumn, firstRow + a - 1, kCellBottomBorder, 0, 0);
    if (b > 0 && b <= rowSteps)
        table->SetLines(firstColumn + b - 1, firstRow, firstColumn + b - 1, lastRow, kCellRightBorder, 0, 0);
    // With a last row of 9, c = 3 puts the line on top of row 7.
    if (c > 0 && c <= columnSteps)
        table->SetLines(firstColumn, lastRow - c + 1, lastColumn, lastRow - c + 1, kCellTopBorder, 0, 0);
    if (d > 0 && d <= rowSteps)
        table->SetLines(lastColumn - d + 1, firstRow, lastColumn - d + 1, lastRow, kCellLeftBorder, 0, 0);
}
