// The common base of the spreadsheet readers and writers: the data block
// placed at an upper-left cell, target positions mapped to sheet cells and
// back, the size check before a write and the little-endian primitives of
// record files.
#pragma once

#include <cstdint>
#include <string>

#include "import/foreign_file.h"

class SpreadSheetFile : public ForeignFile {
public:
    // The start cell from the options' upper-left cell (error 143 when it
    // is not a cell address).
    SpreadSheetFile(ForeignFileOptions& options, ForeignTarget& target);

    // Row and column from a cell address such as B2 or aa10; false with
    // error 143 for a text that is none.
    static bool ParseUpperLeftCell(const std::string& text, int* row, int* column);
    // The sheet cell of a target position (by observation the row is start
    // row + observation); valid when both are non-negative.
    void MapCellToSheet(const CellPosition& position, int* row, int* column) const;
    // The target position of a sheet cell, the inverse of MapCellToSheet.
    CellPosition SheetToPosition(int row, int column) const;
    // Error 147 with its "(n > m rows)" or columns detail when the data
    // block would pass the limits (the largest row and column index).
    void CheckSheetLimits(int maximumRow, int maximumColumn);
    // The written block's bounds, the label row and column included: first
    // and last row and column of the sheet.
    void WrittenBlock(int* firstRow, int* firstColumn, int* lastRow, int* lastColumn);

    void WriteDoubleBytes(double value);
    // Eight bytes as a double: NA for the missing-value patterns and for
    // values whose exponent bits are all ones, NA above 1e100, 0 below 1e-100.
    double ReadDoubleNumber();
    // The same range rules for a value read in another form.
    static double LimitNumber(double value);
    std::string ReadChars(long long n);

    int StartRow() const { return startRow_; }
    int StartColumn() const { return startColumn_; }

protected:
    int startRow_ = -1;
    int startColumn_ = -1;
};
