// Spreadsheet cell ranges: A1 addresses written and parsed, sheet names
// checked, and the range record's edits.
#include "import/sheet_range.h"

#include <cstdio>
#include <cstring>

#include "core/lists/object_list.h"

namespace {

// Turns A1 text into zero-based row and column numbers and back, and keeps a SheetRange's
// coordinates and its rangeText in step. Parsing runs from SheetRange::Parse, which splits off the
// sheet name, through CopySheetName and ParseRangeText down to ParseCellRef; formatting runs from
// UpdateText through FormatRangeText to FormatCellAddress. ToText copies the stored rangeText
// instead of formatting anew, so code that sets coordinates directly must call UpdateText first.
// On a set range the edits keep the first cell at or before the last.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
const char* SkipBlanks(const char* p) {
    while (IsBlank(*p)) ++p;
    return p;
}
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
int LetterNumber(char c) { return (c >= 'a' ? c - 'a' : c - 'A'); }

}  // namespace

// Row and column are zero-based, and two letters reach as far as column 701. Column 255 gives 255
// / 26 - 1 = 8, an I, and 255 % 26 = 21, a V. The returned count leaves out the closing NUL.
int FormatCellAddress(char* buffer, int row, int column) {
    char* p = buffer;
    *p++ = '$';
    if (column < 26) {
        *p++ = static_cast<char>('A' + column);
    } else {
        *p++ = static_cast<char>('A' + column / 26 - 1);
        *p++ = static_cast<char>('A' + column % 26);
    }
    p += std::snprintf(p, 8, "$%d", row + 1);
    return static_cast<int>(p - buffer);
}

// Tests only the low side of the first cell and the high side of the last, so the caller must pass
// them in order.
bool FormatRangeText(char* buffer, int firstRow, int firstColumn, int lastRow, int lastColumn) {
    if (firstRow < 0 || firstColumn < 0 || lastRow > SheetRange::kMaxRow || lastColumn > SheetRange::kMaxColumn) {
        buffer[0] = 0;
        return false;
    }
    int n = FormatCellAddress(buffer, firstRow, firstColumn);
    if (lastRow != firstRow || lastColumn != firstColumn) {
        // The colon overwrites the NUL that ended the first address.
        buffer[n++] = ':';
        FormatCellAddress(buffer + n, lastRow, lastColumn);
    }
    return true;
}

// A null or empty name is accepted and empties the destination, which must hold kSheetNameSize
// bytes.
bool CopySheetName(char* destination, const char* name, int count) {
    if (!name || (count == -1 ? name[0] == 0 : count == 0)) {
        destination[0] = 0;
        return true;
    }
    const int length = count == -1 ? static_cast<int>(std::strlen(name)) : count;
    if (name[0] == '\'' || name[length - 1] == '\'') {
        destination[0] = 0;
        return false;
    }
    int n = 0;
    // A name stopped here leaves its accepted start in the destination, so a refusal shows only in
    // the return value.
    while (n < length && n < SheetRange::kSheetNameSize - 1) {
        const char c = name[n];
        if (c == 0 || std::strchr("*/:?[\\]", c)) break;
        destination[n] = c;
        ++n;
    }
    destination[n] = 0;
    if (n < length) return false;  // a forbidden character, a NUL or past 255
    return std::strcmp(destination, "#REF") != 0;
}

// The text must start at the reference itself, as leading blanks are not skipped. Row and column
// are set only on success, and the limits are left to the caller.
int ParseCellRef(const char* text, int* row, int* column, bool firstCell) {
    const char* p = text;
    if (*p == '$') p = SkipBlanks(p + 1);
    if (!IsLetter(*p)) return 0;
    int col = LetterNumber(*p++);
    // The first letter counts from 1 once a second follows: IV gives 26 * (8 + 1) + 21 = 255, and
    // AA gives 26.
    if (IsLetter(*p)) col = 26 * (col + 1) + LetterNumber(*p++);
    // A third letter leaves no row digits where they must be.
    p = SkipBlanks(p);
    if (*p == '$') p = SkipBlanks(p + 1);
    int r;
    if (*p == 0 || *p == ':') {
        r = firstCell ? 0 : SheetRange::kMaxRow;
    } else {
        if (*p < '0' || *p > '9') return 0;
        long long number = 0;
        while (*p >= '0' && *p <= '9') {
            // Further digits are passed over once the number has eight, so it fits an int and
            // still lies beyond kMaxRow.
            if (number < 10000000) number = number * 10 + (*p - '0');
            ++p;
        }
        r = static_cast<int>(number - 1);
    }
    *row = r;
    *column = col;
    return static_cast<int>(p - text);
}

// The outputs may already be changed when this returns false.
bool ParseRangeText(const char* text, int* firstRow, int* firstColumn, int* lastRow, int* lastColumn) {
    const char* p = SkipBlanks(text);
    int n = ParseCellRef(p, firstRow, firstColumn, true);
    if (n == 0) return false;
    p = SkipBlanks(p + n);
    // A lone C therefore means the cell $C$1, while C:C takes the whole column, rows 0 to 65,535.
    if (*p == 0) {
        *lastRow = *firstRow;
        *lastColumn = *firstColumn;
    } else {
        if (*p != ':') return false;
        p = SkipBlanks(p + 1);
        n = ParseCellRef(p, lastRow, lastColumn, false);
        if (n == 0) return false;
        p = SkipBlanks(p + n);
    }
    if (*p != 0) return false;
    // Corners in the wrong order, as in D4:B2, are refused and not swapped. Row number 0 arrives
    // as -1 and fails here too.
    return 0 <= *firstRow && *firstRow <= *lastRow && *lastRow <= SheetRange::kMaxRow && 0 <= *firstColumn &&
           *firstColumn <= *lastColumn && *lastColumn <= SheetRange::kMaxColumn;
}

void SheetRange::Reset() {
    firstRow = firstColumn = 0;
    lastRow = lastColumn = -1;
    rangeText[0] = 0;
}

void SheetRange::CopyFrom(const SheetRange& range) { *this = range; }

// rangeText is left out because it is derived from the coordinates.
bool SheetRange::Equals(const SheetRange& range) const {
    return firstRow == range.firstRow && firstColumn == range.firstColumn && lastRow == range.lastRow &&
           lastColumn == range.lastColumn && CompareObjectNames(sheetName, range.sheetName) == 0;
}

char* SheetRange::ToText(char* buffer) const {
    buffer[0] = 0;
    if (!IsSet()) return buffer;
    char* p = buffer;
    if (sheetName[0]) {
        const bool quote = std::strchr(sheetName, ' ') != nullptr;
        // The longest prefix is 255 characters, two quotes and the "!", 258 in all; with the 20
        // bytes of the range text that makes 278, within kTextSize.
        p += std::snprintf(p, kTextSize, quote ? "'%s'!" : "%s!", sheetName);
    }
    std::snprintf(p, kRangeTextSize, "%s", rangeText);
    return buffer;
}

// Needed after each change of a coordinate. Past the limits the text becomes empty but the
// coordinates stay.
bool SheetRange::UpdateText() { return FormatRangeText(rangeText, firstRow, firstColumn, lastRow, lastColumn); }

// Text without a "!" keeps the present sheet name and replaces only the coordinates.
bool SheetRange::Parse(const char* text) {
    const char* p = SkipBlanks(text);
    if (*p == '=') p = SkipBlanks(p + 1);
    bool quoted = false;
    const char* bang = nullptr;
    // Only a "!" outside single quotes ends the sheet name, so a quoted name may contain one.
    for (const char* q = p; *q; ++q) {
        if (*q == '\'') quoted = !quoted;
        else if (*q == '!' && !quoted) {
            bang = q;
            break;
        }
    }
    if (bang) {
        const char* name = p;
        int length = static_cast<int>(bang - p);
        if (length >= 2 && name[0] == '\'' && name[length - 1] == '\'') {
            ++name;
            length -= 2;
        }
        // The name goes to a local copy first, so that a refused one leaves sheetName as it was.
        char copied[kSheetNameSize];
        if (!CopySheetName(copied, name, length)) {
            Reset();
            return false;
        }
        std::memcpy(sheetName, copied, sizeof sheetName);
        p = bang + 1;
    }
    if (!ParseRangeText(p, &firstRow, &firstColumn, &lastRow, &lastColumn)) {
        Reset();
        return false;
    }
    UpdateText();
    return true;
}

bool SheetRange::SetFirstCell(const char* text) {
    int row, column;
    if (ParseCellRef(text, &row, &column, true) == 0) {
        Reset();
        return false;
    }
    firstRow = row;
    firstColumn = column;
    // The last cell is pushed along when the first passes it: B2:C3 with first cell D1 becomes
    // D1:D3. On an unset range the -1 values give way to a single cell.
    if (lastRow < firstRow) lastRow = firstRow;
    if (lastColumn < firstColumn) lastColumn = firstColumn;
    UpdateText();
    return true;
}

bool SheetRange::SetLastCell(const char* text) {
    int row, column;
    if (ParseCellRef(text, &row, &column, false) == 0) {
        Reset();
        return false;
    }
    lastRow = row;
    lastColumn = column;
    // The mirror of SetFirstCell: B2:C3 with last cell A5 becomes A2:A5.
    if (firstRow > lastRow) firstRow = lastRow;
    if (firstColumn > lastColumn) firstColumn = lastColumn;
    UpdateText();
    return true;
}

// A refused move changes nothing. Only down and right can carry the first cell past the last, so
// only they adjust the last.
bool SheetRange::MoveFirst(int direction) {
    switch (direction) {
        case 0:
            if (firstRow <= 0) return false;
            --firstRow;
            break;
        case 1:
            if (firstRow > kMaxRow - 1) return false;
            ++firstRow;
            if (lastRow < firstRow) lastRow = firstRow;
            break;
        case 2:
            if (firstColumn <= 0) return false;
            --firstColumn;
            break;
        case 3:
            if (firstColumn > kMaxColumn - 1) return false;
            ++firstColumn;
            if (lastColumn < firstColumn) lastColumn = firstColumn;
            break;
        default: return false;
    }
    UpdateText();
    return true;
}

bool SheetRange::MoveLast(int direction) {
    switch (direction) {
        case 0:
            // Also refuses an unset range, whose last row is -1.
            if (lastRow <= 0) return false;
            --lastRow;
            if (firstRow > lastRow) firstRow = lastRow;
            break;
        case 1:
            if (lastRow > kMaxRow - 1) return false;
            ++lastRow;
            break;
        case 2:
            if (lastColumn <= 0) return false;
            --lastColumn;
            if (firstColumn > lastColumn) firstColumn = lastColumn;
            break;
        case 3:
            if (lastColumn > kMaxColumn - 1) return false;
            ++lastColumn;
            break;
        default: return false;
    }
    UpdateText();
    return true;
}
