// The cell references and ranges that table procedures and table files
// read: A1 references (column letters then a 1-based row), R1C1 references,
// and ranges of one or two corners. Results are 0-based, -1 for a part not
// given.
#pragma once

class vstring;

// 1 with the column and row of a reference of letters followed directly by
// a row number (no sign, blank or leading zero). Without letters the column
// is -1, without digits the row -1 (0 for both when not strict). 0 with
// error 1511 and the reference as detail.
int ParseA1Reference(const char* text, int* column, int* row, int strict);
// 1 with both parts of "RnCm"; otherwise 0, both -1, no error.
int ParseR1C1Reference(const char* text, int* column, int* row);
// The range (first column, first row, last column, last row) of the first
// four options; corners put in order unless keepOrder. 1, or 0 with error
// 1511 and what was wrong as detail.
int ParseCellRange(const vstring* options, int optionCount, int range[4], int keepOrder);
// The column letters of a 0-based column: A, ..., Z, AA, ...
vstring ColumnLetters(int column);
