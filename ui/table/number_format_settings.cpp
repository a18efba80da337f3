// Loading and applying the number-format and border choices of a block of
// table cells or of display formats.
#include "ui/table/number_format_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/numbers/display_format.h"
#include "output/table/cell_record.h"
#include "output/table/cells.h"
#include "output/table/table.h"

namespace {

// Translates between user choices and the packed flags and format words of cells. Loading folds
// the values of a block into one per field and marks disagreement with -1, 2 or an empty string,
// depending on the field. Applying skips fields so marked, so cells that differed keep their own
// values. Single formats take the same path through NumberFormatMerge, which can also combine
// several. Borders are folded likewise, then turned into one mask of bits to set and another of
// bits to clear.
const char* const kPeriodPictures[] = {"Current workfile", "YYYY", "YYYY:S", "YYYY[S]S", "YYYY:Q", "YYYY[Q]Q",
                                       "YYYY:MM", "YYYY[M]MM", "YYYYMon", "YYYY-Mon", "Mon-YYYY"};
const char* const kDayPictures[] = {"mm/dd/YYYY", "mm/DD/YYYY", "MM/DD/YYYY", "YYYY-MM-DD", "Mon dd YYYY",
                                    "Mon dd, YYYY", "Month dd YYYY", "Month dd, YYYY", "YYYY Mon dd", "YYYY Month dd"};
// Must keep as many entries as the month-first list, because DatePictureList reports that list's
// length for both.
const char* const kDayFirstPictures[] = {"dd/mm/YYYY", "dd/MM/YYYY", "DD/MM/YYYY", "YYYY-MM-DD", "dd Mon YYYY",
                                         "dd Mon, YYYY", "dd Month YYYY", "dd Month, YYYY", "YYYY Mon dd",
                                         "YYYY Month dd"};
const char* const kDayTimePictures[] = {"mm/dd/YYYY hh:MI", "mm/dd/YYYY hh:MI:SS", "mm/dd/YY hh:MI:SS.SSS",
                                        "mm/DD/YYYY HH:MI", "mm/DD/YYYY HH:MI:SS", "mm/DD/YY HH:MI:SS.SSS",
                                        "YYYY-MM-DD HH:MI", "YYYY-MM-DD HH:MI:SS", "YY-MM-DD HH:MI:SS.SSS"};
// Paired with kDayTimePictures in the same way: nine entries each, and one count for both.
const char* const kDayFirstTimePictures[] = {"dd/mm/YYYY hh:MI", "dd/mm/YYYY hh:MI:SS", "dd/mm/YY hh:MI:SS.SSS",
                                             "dd/MM/YYYY HH:MI", "dd/MM/YYYY HH:MI:SS", "dd/MM/YY HH:MI:SS.SSS",
                                             "YYYY-MM-DD HH:MI", "YYYY-MM-DD HH:MI:SS", "YY-MM-DD HH:MI:SS.SSS"};
const char* const kTimePictures[] = {"hh:MI", "hh:MI:SS", "hh:MI:SS.SSS", "HH:MI", "HH:MI:SS",
                                     "HH:MI:SS.SSS", "hm:MI am", "hm:MI:SS am", "hm:MI:SS.SSS am"};

// Justification combo index from cell flag bits and back.
int JustificationIndex(uint32_t flags) {
    // Gives 0 for automatic, 1 for left, 2 for centre and 3 for right. Left is the default, so any
    // other value under the mask also reads as left.
    switch (flags & kCellJustifyMask) {
    case kCellJustifyAuto: return 0;
    case kCellJustifyCentre: return 2;
    case kCellJustifyRight: return 3;
    default: return 1;
    }
}
// The inverse of JustificationIndex. Clamping would turn the "mixed" value -1 into automatic, so
// callers test for a negative index first.
uint32_t JustificationCode(int index) {
    static const uint32_t codes[] = {kCellJustifyAuto, kCellJustifyLeft, kCellJustifyCentre, kCellJustifyRight};
    return codes[std::clamp(index, 0, 3)];
}
// The top bit wins over the middle bit, and a cell with neither is bottom-aligned, index 2.
int VerticalIndex(uint32_t flags) {
    if (flags & kCellTopAligned) return 0;
    if (flags & kCellMiddleAligned) return 1;
    return 2;
}
// Bottom has no bit of its own, so index 2 gives 0 and the caller has to clear the vertical mask
// beforehand.
uint32_t VerticalCode(int index) {
    if (index == 0) return kCellTopAligned;
    return index == 1 ? static_cast<uint32_t>(kCellMiddleAligned) : 0u;
}

// Folds one value into a field shared by every cell: the first value is
// taken, a different one marks the field as mixed.
struct Shared {
    bool seen = false;
    bool mixed = false;
    int value = 0;
    // Once set, mixed stays set: adding 3, 3, 5 leaves value 3 with mixed true, and later values
    // cannot undo it.
    void Add(int v) {
        if (!seen) {
            seen = true;
            value = v;
        } else if (v != value) {
            mixed = true;
        }
    }
    // -1 stands for both "mixed" and "no cell seen", so a list shows no choice in either case.
    int Combo() const { return seen && !mixed ? value : -1; }
    // 2 is the third state of a check box, and ApplyFlag leaves the bit alone for it.
    int Check() const { return seen && !mixed ? value : 2; }
};

// Sizes are kept in tenths: 125 becomes "12.5".
std::string OneDecimal(int tenths) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", tenths / 10.0);
    return buffer;
}

// A number text that starts with a digit, or false.
bool LeadingNumber(const std::string& text, double* value) {
    // The empty text of a mixed field fails here, which is how such fields are left unapplied.
    // Signs, blanks and a leading point are refused too, while trailing text is ignored: "12 x"
    // gives 12.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && std::isfinite(*value);
}

// State 0 clears the bit, 1 sets it, and any other state keeps what the word had.
uint16_t ApplyFlag(uint16_t word, int state, uint16_t bit) {
    if (state == 0) return static_cast<uint16_t>(word & ~bit);
    if (state == 1) return static_cast<uint16_t>(word | bit);
    return word;
}

// Writes the kind, digits and flags that were chosen into a format word.
uint16_t ApplyToWord(const NumberFormatSettings& s, uint16_t word, bool withTwoDigitYear) {
    word = ApplyFlag(word, s.european, DisplayFormat::kDecimalComma);
    word = ApplyFlag(word, s.thousands, DisplayFormat::kGroupSeparators);
    word = ApplyFlag(word, s.parentheses, DisplayFormat::kParenNegative);
    word = ApplyFlag(word, s.trailingPercent, DisplayFormat::kPercentSign);
    if (withTwoDigitYear) word = ApplyFlag(word, s.twoDigitYear, DisplayFormat::kTwoDigitYear);
    // A negative kind means mixed or none, and then the kind and digit bits stay as they are.
    if (s.kind >= 0 && s.kind <= kKindTime) {
        int digits = -1;
        // Date and time kinds keep their picture number in the bits that other kinds use for the
        // digit count.
        if (s.kind >= kKindPeriod) digits = std::clamp(s.dateFormat, 0, 15);
        else digits = DigitsForKind(s.kind, s.digits);
        // Kind and digits are written together, so without a usable digit count both keep their
        // old values.
        if (digits >= 0) {
            // The kind is stored one higher, above the four digit bits: kind 2 with 3 digits gives
            // 3 * 16 + 3 = 51. SharedWord::Add undoes this with a shift by 4 and a subtraction of
            // 1.
            word = static_cast<uint16_t>((word & ~(DisplayFormat::kModeMask | DisplayFormat::kDigitsMask)) |
                                         ((s.kind + 1) * 16) | digits);
        }
    }
    return word;
}

// Reads kind, digits and flags of a word into the shared fields.
struct SharedWord {
    Shared kind, digits, european, thousands, parentheses, trailing, twoDigit;
    void Add(uint16_t word) {
        const int mode = (word & DisplayFormat::kModeMask) >> 4;
        // Mode 0 becomes kind -1, which Combo reports the same way as a mixed kind.
        kind.Add(mode - 1);
        digits.Add(word & DisplayFormat::kDigitsMask);
        european.Add((word & DisplayFormat::kDecimalComma) ? 1 : 0);
        thousands.Add((word & DisplayFormat::kGroupSeparators) ? 1 : 0);
        parentheses.Add((word & DisplayFormat::kParenNegative) ? 1 : 0);
        trailing.Add((word & DisplayFormat::kPercentSign) ? 1 : 0);
        twoDigit.Add((word & DisplayFormat::kTwoDigitYear) ? 1 : 0);
    }
    void Store(NumberFormatSettings& s) const {
        s.kind = kind.Combo();
        // Modes above the time kind have no choice to show and are reported as none.
        if (s.kind > kKindTime) s.kind = -1;
        s.european = european.Check();
        s.thousands = thousands.Check();
        s.parentheses = parentheses.Check();
        s.trailingPercent = trailing.Check();
        s.twoDigitYear = twoDigit.Check();
        // For date kinds the low bits are a picture number, so they go to dateFormat and digits
        // gets a fixed text. For other kinds a mixed count becomes an empty string, which
        // DigitsForKind rejects.
        if (s.kind >= kKindPeriod) {
            s.digits.assign(1, '6');
            s.dateFormat = digits.Combo();
        } else {
            s.digits = digits.Combo() >= 0 ? std::to_string(digits.Combo()) : std::string();
            s.dateFormat = 0;
        }
    }
};

// Any slot other than 1 and 2 means part0.
DisplayFormat& Part(CellFormat& format, int slot) {
    return slot == 1 ? format.part1 : slot == 2 ? format.part2 : format.part0;
}
const DisplayFormat& Part(const CellFormat& format, int slot) {
    return slot == 1 ? format.part1 : slot == 2 ? format.part2 : format.part0;
}

}  // namespace

// Proposes a digit text when the kind changes. Going between fixed decimal and percentage gives an
// empty string, as their counts mean the same; coming from any other kind gives "2". Scientific
// gives "4" whatever came before.
std::string DefaultDigitsForKind(int kind, int previousKind) {
    switch (kind) {
    case kKindFixedCharacters:
    case kKindSignificantDigits: return previousKind > kKindSignificantDigits ? "8" : "";
    case kKindFixedDecimal:
    case kKindPercentage:
        return previousKind == kKindFixedDecimal || previousKind == kKindPercentage ? "" : "2";
    case kKindScientific: return "4";
    default: return "";
    }
}

// Returns -1 when the text does not start with a digit. Otherwise the count is held to 15, the
// most that four bits can carry, and to at least 1 for three of the kinds: "20" gives 15, and "0"
// gives 1 for scientific but 0 for fixed decimal.
int DigitsForKind(int kind, const std::string& digits) {
    if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits[0]))) return -1;
    int count = std::atoi(digits.c_str());
    count = std::min(count, 15);
    const bool needsOne = kind == kKindFixedCharacters || kind == kKindSignificantDigits || kind == kKindScientific;
    return std::max(count, needsOne ? 1 : 0);
}

// The count is set on every path, to 0 with a null list for kinds without pictures. The lists are
// static, so the caller must not free them.
const char* const* DatePictureList(int kind, bool dayFirst, int* count) {
    switch (kind) {
    case kKindPeriod: *count = static_cast<int>(std::size(kPeriodPictures)); return kPeriodPictures;
    case kKindDay:
        *count = static_cast<int>(std::size(kDayPictures));
        return dayFirst ? kDayFirstPictures : kDayPictures;
    case kKindDayTime:
        *count = static_cast<int>(std::size(kDayTimePictures));
        return dayFirst ? kDayFirstTimePictures : kDayTimePictures;
    case kKindTime: *count = static_cast<int>(std::size(kTimePictures)); return kTimePictures;
    default: *count = 0; return nullptr;
    }
}

void NumberFormatSettings::LoadFromTable(Table& table, int firstRow, int firstColumn, int lastRow, int lastColumn) {
    // Both ends of the range are inclusive and are cut to the table. If nothing remains, the loops
    // do not run and every field comes out as unset.
    firstRow = std::max(0, firstRow);
    firstColumn = std::max(0, firstColumn);
    lastRow = std::min(lastRow, table.GetRowCount() - 1);
    lastColumn = std::min(lastColumn, table.GetColumnCount() - 1);
    Shared widths, heights;
    for (int c = firstColumn; c <= lastColumn; ++c) widths.Add(table.GetColumnWidth(c));
    for (int r = firstRow; r <= lastRow; ++r) heights.Add(table.GetRowHeight(r));
    width = widths.Combo() >= 0 ? OneDecimal(widths.value) : std::string();
    rowHeight = heights.Combo() >= 0 ? OneDecimal(heights.value) : std::string();
    Shared justify, verticalShared, indentShared;
    SharedWord word;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            // Empty cells are skipped, so blanks in a block do not make its format look mixed.
            // Column widths and row heights above are counted regardless.
            if (table.IsCellEmpty(c, r, 1)) continue;
            cell* view = table.GetCell(c, r);
            if (!view) continue;
            const uint32_t flags = view->GetFlags();
            justify.Add(JustificationIndex(flags));
            verticalShared.Add(VerticalIndex(flags));
            indentShared.Add(view->GetIndent());
            word.Add(view->GetNumberFormat());
        }
    }
    justification = justify.Combo();
    vertical = verticalShared.Combo();
    indent = indentShared.Combo() >= 0 ? std::to_string(indentShared.value) : std::string();
    word.Store(*this);
}

void NumberFormatSettings::ApplyToTable(Table& table, int firstRow, int firstColumn, int lastRow,
                                        int lastColumn) const {
    // Unlike loading, a last row or column outside the table rejects the whole call rather than
    // being cut back.
    if (lastRow >= table.GetRowCount() || lastColumn >= table.GetColumnCount() || lastRow < 0 || lastColumn < 0) return;
    firstRow = std::max(0, firstRow);
    firstColumn = std::max(0, firstColumn);
    double value = 0;
    // Accepts widths above 0 and below 200, and stores them in tenths: "8.5" becomes 85. An empty
    // or out-of-range text leaves the columns alone.
    if (LeadingNumber(width, &value) && value > 0 && value < 200)
        for (int c = firstColumn; c <= lastColumn; ++c)
            table.SetColumnWidth(c, static_cast<int>(std::lround(value * 10)));
    if (LeadingNumber(rowHeight, &value) && value > 0 && value < 100)
        for (int r = firstRow; r <= lastRow; ++r) table.SetRowHeight(r, static_cast<int>(std::lround(value * 10)));
    // -1 means no change; zero is a valid indent, so it cannot serve as the marker.
    int newIndent = -1;
    if (LeadingNumber(indent, &value) && value < 127) newIndent = static_cast<int>(value);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            cell* view = table.GetCell(c, r);
            if (!view) continue;
            if (newIndent >= 0) view->SetIndent(newIndent);
            uint32_t flags = view->GetFlags();
            // The old bits are cleared before the new code is added, as two codes combined could
            // read as a third. The vertical bits below are treated the same way.
            if (justification >= 0) flags = (flags & ~kCellJustifyMask) | JustificationCode(justification);
            if (vertical >= 0) flags = (flags & ~kCellVerticalMask) | VerticalCode(vertical);
            view->SetFlags(flags);
            // The table page applies "Two digit year" as the display
            // dialog does, so that the box it shows is not ignored.
            view->SetNumberFormat(ApplyToWord(*this, view->GetNumberFormat(), true));
            // The changes were made on the cell object from GetCell, and this hands them back to
            // the table at the same position.
            table.StoreCell(c, r, view);
        }
    }
    table.MarkModified();
}

// A merge with a single numeric member, so one format and several are decoded by the same code.
// Every field is replaced, not just those found in the format.
void NumberFormatSettings::LoadFromFormat(const CellFormat& format, bool withWidth, int kindSlot) {
    NumberFormatMerge merge;
    merge.Add(format, withWidth, kindSlot, true);
    *this = merge.Result();
}

void NumberFormatMerge::Add(const CellFormat& format, bool withWidth, int kindSlot, bool numeric) {
    NumberFormatSettings& s = settings_;
    // Two counters are needed because width and justification come from all members, number fields
    // from numeric ones only. After a text member and then a number, members_ is 2 but numeric_ is
    // 1, so the number still supplies the starting values.
    ++members_;
    const std::string widthText = OneDecimal(format.width);
    const int justify = JustificationIndex(static_cast<uint32_t>(format.justification));
    if (members_ == 1) {
        if (withWidth) s.width = widthText;
        s.justification = justify;
    } else {
        // A cleared width stays cleared, since OneDecimal never returns an empty string; -1 is
        // equally lasting for the justification, whose indexes run from 0 to 3.
        if (withWidth && s.width != widthText) s.width.clear();
        if (s.justification != justify) s.justification = -1;
    }
    if (!numeric) return;
    ++numeric_;
    NumberFormatSettings single;
    // Passing one word through SharedWord gives the same decoding as for table cells, with nothing
    // mixed.
    SharedWord shared;
    shared.Add(Part(format, kindSlot).word);
    shared.Store(single);
    if (numeric_ == 1) {
        s.kind = single.kind;
        s.digits = single.digits;
        s.dateFormat = single.dateFormat;
        s.european = single.european;
        s.thousands = single.thousands;
        s.parentheses = single.parentheses;
        s.trailingPercent = single.trailingPercent;
        s.twoDigitYear = single.twoDigitYear;
        return;
    }
    if (s.kind != single.kind) s.kind = -1;
    if (s.digits != single.digits) s.digits.clear();
    if (s.dateFormat != single.dateFormat) s.dateFormat = -1;
    // A single word yields 0 or 1, so a field that has become 2 differs from every later value and
    // stays 2.
    auto mix = [](int& field, int value) {
        if (field != value) field = 2;
    };
    mix(s.european, single.european);
    mix(s.thousands, single.thousands);
    mix(s.parentheses, single.parentheses);
    mix(s.trailingPercent, single.trailingPercent);
    mix(s.twoDigitYear, single.twoDigitYear);
}

// Touches only the part chosen by kindSlot, plus the width and justification shared by the whole
// format. The limit of 200 keeps the stored tenths at 2000 or less, well within 16 bits.
void NumberFormatSettings::ApplyToFormat(CellFormat& format, int kindSlot) const {
    double value = 0;
    if (LeadingNumber(width, &value) && value > 0 && value < 200)
        format.width = static_cast<int16_t>(std::lround(value * 10));
    if (justification >= 0) format.justification = static_cast<int8_t>(JustificationCode(justification));
    DisplayFormat& part = Part(format, kindSlot);
    part.word = ApplyToWord(*this, part.word, true);
}

// --- borders ---------------------------------------------------------------------------------------

void BorderSettings::LoadFromTable(Table& table, int firstColumn, int firstRow, int lastColumn, int lastRow) {
    firstColumn = std::max(0, firstColumn);
    firstRow = std::max(0, firstRow);
    lastColumn = std::min(lastColumn, table.GetColumnCount() - 1);
    lastRow = std::min(lastRow, table.GetRowCount() - 1);
    const bool oneColumn = firstColumn == lastColumn, oneRow = firstRow == lastRow;
    // 0 is a single cell, 1 one column, 2 one row and 3 a block with both directions.
    shape = oneColumn && oneRow ? 0 : oneColumn ? 1 : oneRow ? 2 : 3;
    Shared topShared, bottomShared, leftShared, rightShared, innerH, innerV, doubleShared;
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const uint32_t flags = table.GetCellFlags(c, r);
            // Cells of a merged area that do not hold its content are left out, so their flags
            // cannot make a border look mixed.
            if ((flags & (kCellMergeLeft | kCellMergeRight)) && !(flags & kCellMergeContent)) continue;
            if (r == firstRow) topShared.Add((flags & kCellTopBorder) ? 1 : 0);
            if (r == lastRow) bottomShared.Add((flags & kCellBottomBorder) ? 1 : 0);
            if (c == firstColumn) leftShared.Add((flags & kCellLeftBorder) ? 1 : 0);
            if (c == lastColumn) rightShared.Add((flags & kCellRightBorder) ? 1 : 0);
            // Inner lines are read from the top border of each row after the first and the left
            // border of each column after the first. For rows 2 to 4, rows 3 and 4 supply the
            // horizontal ones.
            if (r > firstRow) innerH.Add((flags & kCellTopBorder) ? 1 : 0);
            if (c > firstColumn) innerV.Add((flags & kCellLeftBorder) ? 1 : 0);
            doubleShared.Add((flags & kCellDoubleRule) ? 1 : 0);
        }
    }
    // Unlike Combo, a border that no cell supplied counts as off, so a single cell gets 0 for its
    // inner lines, not -1.
    auto state = [](const Shared& s) { return !s.seen ? 0 : s.mixed ? -1 : s.value; };
    top = state(topShared);
    bottom = state(bottomShared);
    left = state(leftShared);
    right = state(rightShared);
    innerHorizontal = state(innerH);
    innerVertical = state(innerV);
    doubleLine = !doubleShared.seen ? 0 : doubleShared.mixed ? 2 : doubleShared.value;
    RebuildMask();
}

// Only borders that are definitely on add a bit. The result is stored, so this must run again
// after a border field changes.
void BorderSettings::RebuildMask() {
    setMask = 0;
    // This bit needs all four outer sides on; the bits of the separate sides are added as well.
    if (top == 1 && bottom == 1 && left == 1 && right == 1) setMask |= 1;
    if (top == 1) setMask |= kCellTopBorder;
    if (bottom == 1) setMask |= kCellBottomBorder;
    if (left == 1) setMask |= kCellLeftBorder;
    if (right == 1) setMask |= kCellRightBorder;
    if (innerHorizontal == 1) setMask |= 8;
    if (innerVertical == 1) setMask |= 4;
}

// Collects the borders that are definitely off. A mixed border, -1, is in neither mask: with top
// 1, bottom 0 and left -1, top is set, bottom is cleared and left is in neither. It is worked out
// on each call and needs no rebuild.
uint32_t BorderSettings::ClearMask() const {
    uint32_t mask = 0;
    if (top == 0) mask |= kCellTopBorder;
    if (bottom == 0) mask |= kCellBottomBorder;
    if (left == 0) mask |= kCellLeftBorder;
    if (right == 0) mask |= kCellRightBorder;
    if (innerHorizontal == 0) mask |= 8;
    if (innerVertical == 0) mask |= 4;
    return mask;
}
