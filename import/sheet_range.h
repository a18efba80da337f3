// A rectangular block of cells on one sheet of a spreadsheet file in the
// absolute A1 notation: the record, its text forms and the parsers and
// formatters of cell addresses.
#pragma once

// Rows run from 0 to 65,535 and columns from 0 to 255 (A to IV). A range
// is unset while its last row or last column is -1. Copied by value.
struct SheetRange {
    static constexpr int kMaxRow = 65535;
    static constexpr int kMaxColumn = 255;
    static constexpr int kSheetNameSize = 256;  // 255 characters and a NUL
    static constexpr int kRangeTextSize = 20;   // $AA$10000:$IV$65536 and a NUL
    static constexpr int kTextSize = 280;       // ToText's buffer

    char sheetName[kSheetNameSize] = {};
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = -1;
    int lastColumn = -1;
    char rangeText[kRangeTextSize] = {};

    // The reset state: first (0, 0), last (-1, -1), empty range text; the
    // sheet name stays.
    void Reset();
    bool IsSet() const { return lastRow != -1 && lastColumn != -1; }
    void CopyFrom(const SheetRange& range);
    // Same coordinates and sheet names equal under the object-name collation.
    bool Equals(const SheetRange& range) const;
    // The sheet name (single-quoted when it holds a blank), "!" and the
    // range text; empty for an unset range. buffer holds kTextSize bytes.
    char* ToText(char* buffer) const;
    bool UpdateText();
    // "=", a sheet before "!" and a range; false (and reset) when refused.
    bool Parse(const char* text);
    bool SetFirstCell(const char* text);
    bool SetLastCell(const char* text);
    // Directions 0 up, 1 down, 2 left, 3 right; false when refused.
    bool MoveFirst(int direction);
    bool MoveLast(int direction);
};

// "$", the column letters, "$", the row + 1; the characters written.
int FormatCellAddress(char* buffer, int row, int column);
// The first cell and, when the last differs, ":" and the last; false with
// an empty text past the limits.
bool FormatRangeText(char* buffer, int firstRow, int firstColumn, int lastRow, int lastColumn);
// count -1: the name runs to its NUL. False for a refused name (a quote at
// either end, a character of * / : ? [ \ ], longer than 255, "#REF").
bool CopySheetName(char* destination, const char* name, int count);
// The characters of the cell reference that starts the text, 0 for none. A
// bare column gives row 0 for a first cell and 65,535 for a last.
int ParseCellRef(const char* text, int* row, int* column, bool firstCell);
bool ParseRangeText(const char* text, int* firstRow, int* firstColumn, int* lastRow, int* lastColumn);
