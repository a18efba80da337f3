// NumberFormatSettings, the number-format choices of a block of table cells
// or of spreadsheet display formats (the table sheet's Format page and the
// "Display Format" dialog share it), and BorderSettings, the line states of
// a block for the Borders/Lines page. Each starts from what every cell of
// the block shares; a value that differs reads as none chosen (-1), blank
// or the third state (2) of a check box, and applying leaves those alone.
#pragma once

#include <cstdint>
#include <string>

class Table;
struct CellFormat;

// Combo indices of the numeric display: index i is format kind (i + 1) x 16.
enum NumberKindIndex {
    kKindFixedCharacters = 0,
    kKindSignificantDigits = 1,
    kKindFixedDecimal = 2,
    kKindScientific = 3,
    kKindPercentage = 4,
    kKindFraction = 5,
    kKindPeriod = 6,
    kKindDay = 7,
    kKindDayTime = 8,
    kKindTime = 9,
};

struct NumberFormatSettings {
    std::string width;        // characters, one decimal; blank when the columns differ
    int justification = -1;   // 0 Auto, 1 Left, 2 Center, 3 Right; -1 none chosen
    std::string indent;       // blank when the cells differ
    int kind = -1;            // NumberKindIndex; -1 none chosen
    std::string digits;
    int european = 2;         // "Comma as decimal" / "Day/month order"
    int thousands = 2;
    int parentheses = 2;
    int trailingPercent = 2;
    int dateFormat = -1;      // index in the date picture list of the kind
    int twoDigitYear = 2;
    int alphaOnly = 0;        // display dialog: the selection holds alpha series only
    int applyToSeries = 0;    // display dialog: "Apply to underlying series"
    std::string rowHeight;    // table only; blank when the rows differ
    int vertical = -1;        // table only: 0 Top, 1 Center, 2 Bottom; -1 none chosen

    // The block (corners inclusive, clipped to the table): widths and
    // heights of its columns and rows, and the formats of its non-empty
    // cells.
    void LoadFromTable(Table& table, int firstRow, int firstColumn, int lastRow, int lastColumn);
    // Writes what was chosen into every cell of the block, empty ones too;
    // nothing unless the block's last cell lies in the table. Texts that are
    // no numbers, or out of range, are ignored.
    void ApplyToTable(Table& table, int firstRow, int firstColumn, int lastRow, int lastColumn) const;
    // The same against a display format (part kindSlot of it: 0, 1 or 2);
    // withWidth takes its width too.
    void LoadFromFormat(const CellFormat& format, bool withWidth, int kindSlot);
    void ApplyToFormat(CellFormat& format, int kindSlot) const;
};

// The settings that the display formats of several members share: each
// member's format is folded in, differences become none chosen; an alpha
// member (numeric false) adds only its width and justification.
class NumberFormatMerge {
public:
    void Add(const CellFormat& format, bool withWidth, int kindSlot, bool numeric);
    const NumberFormatSettings& Result() const { return settings_; }
    int NumericMembers() const { return numeric_; }

private:
    NumberFormatSettings settings_;
    int members_ = 0;
    int numeric_ = 0;
};

// The digits text a kind brings when the user chooses it, coming from the
// kind before ("" keeps the box as it is).
std::string DefaultDigitsForKind(int kind, int previousKind);
// The digit count a kind stores from a digits text: -1 when the text does
// not start with a digit (the kind is then not changed).
int DigitsForKind(int kind, const std::string& digits);
// The pictures of a date kind's list (day/month order swaps the day and
// month fields of the Day and Day-Time lists).
const char* const* DatePictureList(int kind, bool dayFirst, int* count);

// Line states of a block: each edge -1 mixed, 0 off, 1 on.
struct BorderSettings {
    uint32_t setMask = 0;
    int top = 0, bottom = 0, left = 0, right = 0, innerHorizontal = 0, innerVertical = 0;
    int shape = 0;       // 0 one cell, 1 one column, 2 one row, 3 a block
    int doubleLine = 0;  // 0 off, 1 on, 2 mixed

    // Counts the cells that are not members of a merged run (or are its
    // content cell): top is flag 0x2000 on the first row, bottom 0x4000 on
    // the last, left 0x1000 on the first column, right 0x80 on the last,
    // inner horizontal 0x2000 on the rows after the first and inner
    // vertical 0x1000 on the columns after the first.
    void LoadFromTable(Table& table, int firstColumn, int firstRow, int lastColumn, int lastRow);
    // The set mask from the states that are on: outline 1 while all four
    // edges are, each edge's bit, 8 and 4 for the inner lines.
    void RebuildMask();
    // The clear mask of the edges that are exactly off.
    uint32_t ClearMask() const;
};
