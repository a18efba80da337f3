// The cell views: text, number, matrix-element and graph cells.
#include "output/table/cells.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/text/temp_strings.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"

// Gives table cells of different kinds a common way to show text, take numbers and be copied into
// records. The views work on record_, whose payload holds the text, number or plot positions,
// while matCell goes to a matrix element and strRefCell to text_. CopyRecord fills a record with
// its own copy of the comments, and CopyRecordToTable also carries font and colours over to
// another table. Texts come back in temporary strings, so a caller that keeps one must copy it.
uint16_t CellFormatFromDigits(int digits) {
    DisplayFormat format;
    format.SetDigitsAndMode(digits);
    return format.word;
}

// A positive spec gives the decimals as its first fractional digit, and its whole part is ignored:
// 8.2 means 2. In binary 8.2 - 8 falls just under 0.2, and the added 0.01 keeps floor from
// yielding 1. A zero spec keeps oldWord.
uint16_t CellFormatFromSpec(uint16_t oldWord, double spec) {
    if (spec > 0) {
        const int decimals = static_cast<int>(std::floor((spec - std::floor(spec)) * 10 + 0.01));
        return CellFormatFromDigits(decimals);
    }
    if (spec < 0) return CellFormatFromDigits(static_cast<int>(spec));  // truncated toward zero
    return oldWord;
}

namespace {

vstring& Temporary(const char* chars) {
    vstring& text = NextTempString();
    text = chars;
    return text;
}

// The texts that text views store for numbers.
vstring& TextOfNumberByWord(double value, uint16_t word) {
    DisplayFormat format;
    format.word = word;
    return Temporary(FormatByDisplayFormat(value, format, false));
}

// Digits of -99, which valCell and matCell take as keeping their format, go on as -10 here;
// TextOfNumberBySpec does the same with a spec of 0.
vstring& TextOfNumberByDigits(double value, int digits) {
    vstring& text = NextTempString();
    AssignNumber(text, value, digits == -99 ? -10 : digits);
    return text;
}

vstring& TextOfNumberBySpec(double value, double spec) {
    vstring& text = NextTempString();
    AssignFormattedNumber(text, value, spec == 0 ? -10.0 : spec, 0);
    return text;
}

// The text of a view stored into a record: short text up to nine
// characters, else a new string object.
void StoreTextIntoRecord(const vstring& text, CellRecord& target) {
    // Nine characters fit beside the NUL; a tenth calls for a string object, owned by target. Both
    // branches overwrite the whole payload, so a pointer copied in from another record does not
    // survive.
    if (text.Length() > kShortTextLimit) {
        target.kind = kCellString;
        std::memset(target.payload, 0, sizeof target.payload);
        target.SetStringObject(new vstring(text));
    } else {
        target.kind = kCellShortText;
        target.SetShortText(text.c_str());
    }
}

}  // namespace

// --- cell ---------------------------------------------------------------------

cell::cell() : cell(kCellEmpty) {}

cell::cell(uint8_t kind) {
    InitRecord();
    record_.kind = kind;
}

cell::~cell() { InitRecord(); }

vstring& cell::GetText(int, const char*) const { return Temporary(""); }

// Only the kind survives; pointers held in the record are overwritten, not deleted.
void cell::InitRecord() {
    const uint8_t kind = record_.kind;
    record_ = CellRecord{};
    record_.flags = kCellJustifyAuto;
    record_.numberFormat = GlobalDefaultCellFormat().part0.word;
    record_.kind = kind;
}

void cell::ApplyCellFormat(const CellFormat& format, uint32_t extraFlags) {
    // The flag word is replaced, not merged: borders or marks remain only if extraFlags brings
    // them.
    record_.flags = static_cast<uint32_t>(static_cast<int32_t>(format.justification)) | extraFlags;
    record_.numberFormat = format.part0.word;
    record_.indent = static_cast<uint8_t>(format.viewByte);
}

// The old contents of target are overwritten without being freed, so a used record has to be
// cleared first. The comments are copied because two records must not own one list. A string
// pointer in the payload is still shared afterwards; strCell::CopyRecord replaces it.
void cell::CopyRecord(CellRecord& target) const {
    target = record_;
    target.flags &= ~static_cast<uint32_t>(kCellFixed);
    target.comments = record_.comments ? record_.comments->Copy() : nullptr;
}

void cell::CopyRecordToTable(CellRecord& target, Table& targetTable, Table& sourceTable) const {
    CopyRecord(target);
    // Font numbers count entries of the source table's list, so the font itself is looked up and
    // added to the target's list, and that entry's reference count is raised. If either step fails
    // the cell falls back to -1, the table font.
    if (target.font >= 0) {
        const LogFont* font = sourceTable.GetFontEntry(target.font);
        const int index = font ? targetTable.AddFontEntry(*font) : -1;
        if (index >= 0) ++targetTable.GetFontTable()->At(index)->references;
        target.font = static_cast<int8_t>(index);
    }
    if (target.colourPair != 0) {
        const int pair = target.colourPair - 1;
        // Cleared before the colours are set, because the old number means a pair of the source
        // table: a colourPair of 3 stands for entry 2 there. Text and back colour are then set
        // separately, each only if the source pair has an index for it.
        target.colourPair = 0;
        const int textIndex = sourceTable.GetPairTextColourIndex(pair);
        const int backIndex = sourceTable.GetPairBackColourIndex(pair);
        if (textIndex >= 0)
            targetTable.SetRecordTextColour(target, sourceTable.GetPairTextColour(pair));
        if (backIndex >= 0)
            targetTable.SetRecordBackColour(target, sourceTable.GetPairBackColour(pair));
    }
}

int cell::GetJustification() const {
    if (record_.flags & kCellJustifyAuto) return kCellJustifyLeft;
    return static_cast<int>(record_.flags & kCellJustifyMask);
}

// --- textCell --------------------------------------------------------------------

void textCell::SetNumber(double value, uint16_t format) { SetText(TextOfNumberByWord(value, format)); }
void textCell::SetNumberDigits(double value, int digits) { SetText(TextOfNumberByDigits(value, digits)); }
void textCell::SetNumberSpec(double value, double spec) { SetText(TextOfNumberBySpec(value, spec)); }

// --- strCell --------------------------------------------------------------------

vstring& strCell::GetText(int, const char*) const {
    const vstring* text = record_.StringObject();
    return Temporary(text ? text->c_str() : "");
}

void strCell::SetText(const vstring& text) {
    vstring* held = record_.StringObject();
    // Empty text is held as a null pointer, which GetText reads as "", so no empty object is kept.
    if (text.IsEmpty()) {
        delete held;
        record_.SetStringObject(nullptr);
        return;
    }
    if (held)
        *held = text;
    else
        record_.SetStringObject(new vstring(text));
}


void strCell::CopyRecord(CellRecord& target) const {
    const vstring* text = record_.StringObject();
    vstring& copy = Temporary(text ? text->c_str() : "");
    cell::CopyRecord(target);
    // Replaces this view's own pointer, which cell::CopyRecord has just put in target. A text of
    // nine characters or fewer becomes kCellShortText there.
    StoreTextIntoRecord(copy, target);
}

// --- inlineCell -------------------------------------------------------------------

vstring& inlineCell::GetText(int, const char*) const {
    // One byte longer than what is copied, so the text ends even if all nine characters are used.
    char chars[kShortTextLimit + 1] = {};
    std::memcpy(chars, record_.payload, kShortTextLimit);
    return Temporary(chars);
}


// --- strRefCell -------------------------------------------------------------------

vstring& strRefCell::GetText(int, const char*) const { return Temporary(text_.c_str()); }


void strRefCell::CopyRecord(CellRecord& target) const {
    cell::CopyRecord(target);
    StoreTextIntoRecord(text_, target);
}

// --- numCell ----------------------------------------------------------------------

double numCell::GetValue() const { return NA; }

int numCell::GetJustification() const {
    if (record_.flags & kCellJustifyAuto) return kCellJustifyRight;
    return static_cast<int>(record_.flags & kCellJustifyMask);
}

vstring& numCell::GetText(int flag, const char* naText) const {
    if (IsEmpty()) return Temporary("");
    const double value = GetValue();
    if (IsMissing(value)) return Temporary(naText ? naText : "");
    DisplayFormat format;
    format.word = record_.numberFormat;
    const char* chars = FormatByDisplayFormat(value, format, flag != 0);
    vstring& text = NextTempString();
    // The opening parenthesis goes after a leading space: " 12.5" becomes " (12.5)" and "12.5"
    // becomes "(12.5)". A nonzero flag leaves the parentheses off.
    if (flag == 0 && (record_.flags & kCellParentheses)) {
        if (chars[0] == ' ') {
            text = " (";
            text.AppendChars(chars + 1);
        } else {
            text = "(";
            text.AppendChars(chars);
        }
        text.AppendChar(')');
        return text;
    }
    if (flag == 0 && (GetJustification() & kCellJustifyRight) && chars[0] == ' ') ++chars;
    text = chars;
    return text;
}

// --- valCell ----------------------------------------------------------------------

void valCell::SetNumber(double value, uint16_t format) {
    record_.SetValue(value);
    record_.numberFormat = format;
}

void valCell::SetNumberDigits(double value, int digits) {
    record_.SetValue(value);
    if (digits != -99) record_.numberFormat = CellFormatFromDigits(digits);
}

void valCell::SetNumberSpec(double value, double spec) {
    record_.SetValue(value);
    record_.numberFormat = CellFormatFromSpec(record_.numberFormat, spec);
}

void valCell::SetText(const vstring& text) { record_.SetValue(text.ParseNumber()); }

// --- matCell ----------------------------------------------------------------------

void matCell::Attach(nvMatrix* matrix, int row, int column) {
    matrix_ = matrix;
    row_ = row;
    column_ = column;
}

// Looked up afresh on each access, so the indexes are checked against the matrix as it is now; the
// matrix must outlive its use here. On null the setters leave value and format alone and GetValue
// gives NA.
double* matCell::Element() const {
    if (!matrix_ || !matrix_->CheckIndex(column_, row_, false)) return nullptr;
    return matrix_->ElementAt(column_, row_);
}

int matCell::IsEmpty() const { return Element() == nullptr; }

double matCell::GetValue() const {
    const double* element = Element();
    return element ? *element : NA;
}

void matCell::SetNumber(double value, uint16_t format) {
    double* element = Element();
    if (!element) return;
    *element = value;
    record_.numberFormat = format;
}

void matCell::SetNumberDigits(double value, int digits) {
    double* element = Element();
    if (!element) return;
    *element = value;
    if (digits != -99) record_.numberFormat = CellFormatFromDigits(digits);
}

void matCell::SetNumberSpec(double value, double spec) {
    double* element = Element();
    if (!element) return;
    *element = value;
    record_.numberFormat = CellFormatFromSpec(record_.numberFormat, spec);
}

void matCell::SetText(const vstring& text) {
    if (double* element = Element()) *element = text.ParseNumber();
}

// Takes a snapshot: the copy is a plain number and no longer follows the matrix. An element out of
// range is stored as NA.
void matCell::CopyRecord(CellRecord& target) const {
    cell::CopyRecord(target);
    target.kind = kCellNumber;
    std::memset(target.payload, 0, sizeof target.payload);
    target.SetValue(GetValue());
}

// --- graphCell --------------------------------------------------------------------

graphCell::graphCell() : cell(kCellGraph) { std::memset(record_.payload, 255, sizeof record_.payload); }

// Maps a position to a column, measured from the zero mark in payload[3]; adding 127, about half
// of 253, rounds the distance. At width 60 with zero at 100, z0 is 23: position 200 adds (5900 +
// 127) / 253 = 23 and lands on 46, position 50 subtracts 12 and lands on 11. A zero of 253 gives
// 60, clamped to 59.
int graphCell::PlotPosition(int position, int width) const {
    const int zero = record_.payload[3];
    const int z0 = width * zero / 253;
    const int offset = (std::abs(position - zero) * (width - 1) + 127) / 253;
    int at = position >= zero ? z0 + offset : z0 - offset;
    if (at < 0) at = 0;
    if (at > width - 1) at = width - 1;
    return at;
}

vstring& graphCell::GetPlotText(int width) const {
    vstring& text = NextTempString();
    std::string chars(width > 0 ? static_cast<size_t>(width) : 0, ' ');
    const uint8_t* p = record_.payload;
    if (width > 0) {
        // Later drawing covers earlier, so the marks come first and the star or bar goes over
        // them. A value of 255 means that a mark is not set.
        for (int mark = 3; mark <= 7; ++mark) {
            if (p[mark] == 255) continue;
            chars[PlotPosition(p[mark], width)] = mark <= 5 ? '|' : '.';
        }
        if (p[0] != 255) {
            chars[PlotPosition(p[0], width)] = '*';
        } else if (p[1] != 255 && p[2] != 255) {
            int from = PlotPosition(p[1], width);
            int to = PlotPosition(p[2], width);
            // The second end may lie left of the first; the fill loop needs them in order.
            if (from > to) std::swap(from, to);
            for (int i = from; i <= to; ++i) chars[i] = '*';
            if (p[3] != 255) {
                // The bar may have covered the zero line, so it is drawn again, at the column that
                // z0 has in PlotPosition.
                const int zero = width * p[3] / 253;
                chars[zero < width ? zero : width - 1] = '|';
            }
        }
    }
    text = chars.c_str();
    return text;
}

void graphCell::ClearMarks() {
    const uint8_t value = static_cast<uint8_t>(record_.payload[7] - 1);
    for (int i = 0; i <= 6; ++i) record_.payload[i] = value;
}
