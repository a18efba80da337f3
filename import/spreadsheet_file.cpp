// The upper-left cell, the mapping between target positions and sheet
// cells, the size check and the byte primitives of the spreadsheet files.
#include "import/spreadsheet_file.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "import/foreign_target.h"

// Places a data block on a sheet from an upper-left cell, converts between target positions and
// sheet cells, and reads and writes doubles as little-endian bytes. The constructor parses the
// start cell once, and the mapping, the size check and WrittenBlock all build on it; it stays (-1,
// -1) when an error is pending or the address is refused. The byObservation option decides
// throughout whether observations run down the rows or across the columns. Failures are raised as
// the pending error, which callers must test after the constructor, CheckSheetLimits and the
// reads.
SpreadSheetFile::SpreadSheetFile(ForeignFileOptions& options, ForeignTarget& target) : ForeignFile(options, target) {
    if (ErrorPending()) return;
    ParseUpperLeftCell(options.upperLeftCell, &startRow_, &startColumn_);
}

bool SpreadSheetFile::ParseUpperLeftCell(const std::string& text, int* row, int* column) {
    *row = *column = -1;
    // Letters form a base-26 number with digits 1 to 26, so A is 1 and AA is 26 + 1 = 27. Less
    // one, aa10 becomes row 9, column 26.
    size_t i = 0;
    long long letters = 0;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
        letters = letters * 26 + (std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
        if (letters > 1000000) break;
        ++i;
    }
    long long number = 0;
    size_t digits = i;
    // The bound keeps the number below 1,000,000,000, which fits an int; digits left over make the
    // address invalid below.
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) && number < 100000000) {
        number = number * 10 + (text[digits] - '0');
        ++digits;
    }
    // Letters, then digits, must fill the whole text. The outputs are still -1 on this path.
    if (i == 0 || digits == i || digits != text.size() || number < 1 || letters > 1000000) {
        SetErrorWithChars(kErrorInvalidUpperLeftCell, "", "");
        return false;
    }
    *row = static_cast<int>(number - 1);
    *column = static_cast<int>(letters - 1);
    return true;
}

// With the start at B2, observation 3 of column 0 lands on B5 by observation and on E2 otherwise.
void SpreadSheetFile::MapCellToSheet(const CellPosition& position, int* row, int* column) const {
    if (Options().byObservation) {
        *row = startRow_ + position.observation;
        *column = startColumn_ + position.column;
    } else {
        *row = startRow_ + position.column;
        *column = startColumn_ + position.observation;
    }
}

CellPosition SpreadSheetFile::SheetToPosition(int row, int column) const {
    CellPosition position;
    position.observation = row - startRow_;
    position.column = column - startColumn_;
    // The differences were taken as if by observation; in the other layout rows carry the columns,
    // so the two trade places. A cell above or left of the start gives a negative member.
    if (!Options().byObservation) std::swap(position.observation, position.column);
    return position;
}

void SpreadSheetFile::CheckSheetLimits(int maximumRow, int maximumColumn) {
    // Wide arithmetic, because a large start cell plus the block's size could overflow an int.
    const long long r = static_cast<long long>(Target().DataRows(*this)) - 1;
    const long long c = static_cast<long long>(Columns()) - 1;
    const bool byObservation = Options().byObservation != 0;
    const long long lastColumn = startColumn_ + (byObservation ? c : r);
    const long long lastRow = startRow_ + (byObservation ? r : c);
    // Columns are tested first, so only one error is set. With 256 columns from start column 1 the
    // last index is 256, past 255, and the detail reads "(257 > 256 columns)".
    if (lastColumn > maximumColumn) {
        const std::string detail =
            "(" + std::to_string(lastColumn + 1) + " > " + std::to_string(maximumColumn + 1) + " columns)";
        SetErrorWithChars(kErrorSpreadsheetTooLarge, "", detail.c_str());
    } else if (lastRow > maximumRow) {
        const std::string detail = "(" + std::to_string(lastRow + 1) + " > " + std::to_string(maximumRow + 1) + " rows)";
        SetErrorWithChars(kErrorSpreadsheetTooLarge, "", detail.c_str());
    }
}

void SpreadSheetFile::WrittenBlock(int* firstRow, int* firstColumn, int* lastRow, int* lastColumn) {
    const ForeignFileOptions& options = Options();
    const int rows = Target().DataRows(*this);
    const int columns = Columns();
    int startRow = startRow_, startColumn = startColumn_;
    // The label columns (or rows) of a WRITE with dates: the date of a
    // group, the identifier and the date of a pool; the header of names
    // one row (or column).
    const bool sampled = options.TargetIsGroup() || options.TargetIsPool();
    const int labels = !sampled || !options.dates ? 0 : options.TargetIsPool() ? 2 : 1;
    const int header = sampled && options.namesInFile ? 1 : 0;
    if (options.byObservation) {
        *lastColumn = startColumn + columns - 1;
        *lastRow = startRow + rows - 1;
        // The first cell stops at the sheet's edge: a pool with dates starting at column 1 asks
        // for two label columns but begins at 0.
        startColumn = std::max(0, startColumn - labels);
        startRow = std::max(0, startRow - header);
    } else {
        *lastColumn = startColumn + rows - 1;
        *lastRow = startRow + columns - 1;
        startRow = std::max(0, startRow - labels);
        startColumn = std::max(0, startColumn - header);
    }
    *firstRow = startRow;
    *firstColumn = startColumn;
}

void SpreadSheetFile::WriteDoubleBytes(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    // Shifting puts the lowest byte first on any machine: 1.0 is written as six zero bytes, F0 and
    // 3F.
    for (int k = 0; k < 8; ++k) PutByte(static_cast<int>((bits >> (8 * k)) & 0xFF));
}

double SpreadSheetFile::LimitNumber(double value) {
    if (IsMissing(value) || !std::isfinite(value)) return NA;
    const double magnitude = std::fabs(value);
    if (magnitude > 1e100) return NA;
    if (magnitude < 1e-100) return 0.0;
    return value;
}

double SpreadSheetFile::ReadDoubleNumber() {
    unsigned char bytes[8];
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(GetChar());
    // Tested once after all eight bytes, so that a value from an incomplete read is never used.
    if (ErrorPending()) return NA;
    // The missing-value pattern of the files: F0 FF (or 7F) over zeros.
    if (bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0 && bytes[4] == 0 && bytes[5] == 0 && bytes[6] == 0xF0 &&
        (bytes[7] == 0xFF || bytes[7] == 0x7F))
        return NA;
    uint64_t bits = 0;
    // Starts from the last byte, the highest, and so reverses WriteDoubleBytes.
    for (int k = 7; k >= 0; --k) bits = (bits << 8) | bytes[k];
    return LimitNumber(std::bit_cast<double>(bits));
}

// The text grows as characters arrive, and a pending error ends it early; the caller must test for
// the error to tell a short result.
std::string SpreadSheetFile::ReadChars(long long n) {
    std::string text;
    for (long long k = 0; k < n && !ErrorPending(); ++k) text += static_cast<char>(GetChar());
    return text;
}
