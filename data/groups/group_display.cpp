// The group spreadsheet's display procedures: justification, indentation,
// display format and width of a range of columns, and the sort keys of its
// rows.
#include <cctype>
#include <string>

#include "core/numbers/number_values.h"
#include "core/objects/option_list.h"
#include "core/text/cell_ranges.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/groups/series_list.h"
#include "matrix/objects/matrix_window.h"

namespace {

constexpr int kMaxSortKeys = 3;

// The last member whose written text names the text, -1 when none.
int FindColumn(series_list& group, const std::string& text) {
    int found = -1;
    const std::string wanted = Upper1252(text);
    for (int i = 0; i < group.Count(); ++i)
        if (Upper1252(group.Entry(i).writtenText) == wanted) found = i;
    return found;
}

// A range that names no member read as a table's cell range: column
// letters (B:D) name members by position, and a range of rows alone (2:4)
// counts them from 1. A range with both rows and columns is no column
// range: error 1511 with the text as detail, as for any bad range.
bool ColumnsOfCellRange(const std::string& range, int* first, int* last) {
    const vstring option(range.c_str());
    int cells[4] = {-1, -1, -1, -1};
    if (!ParseCellRange(&option, 1, cells, 0)) return false;
    const bool columns = cells[0] >= 0 || cells[2] >= 0;
    const bool rows = cells[1] >= 0 || cells[3] >= 0;
    if (columns == rows) {
        SetErrorWithChars(kErrorInvalidCellRange, "", range.c_str());
        return false;
    }
    *first = columns ? cells[0] : cells[1];
    *last = columns ? cells[2] : cells[3];
    return true;
}

// Sets the field of every display record of the range that the first
// option names; stops at the first record that refuses the value.
void SetRangeField(series_list& group, int matrixCode, const OptionList& options, const vstring& arguments,
                   bool valueRequired, int missingValueError) {
    if (ErrorPending()) return;
    if (valueRequired && arguments.Trimmed().IsEmpty()) {
        SetErrorWithChars(missingValueError, "", "");
        return;
    }
    const char* range = options.count > 0 ? options.items[0].c_str() : nullptr;
    int first = 0, last = 0;
    if (!ParseGroupColumnRange(group, range, &first, &last)) return;
    if (first < 0 || last > group.Count()) {
        SetErrorWithChars(kErrorInvalidCellRange, "", range);
        return;
    }
    // The justification words compare in upper case; the other values are
    // numbers and format words, which read either case.
    vstring value = arguments.Trimmed();
    if (matrixCode == kMatrixProcSetJust) value.MakeUpperAll();
    for (int i = first; i <= last; ++i)
        if (!SetCellFormatField(group.GetElementFormat(i), matrixCode, value.c_str(),
                                "Value width must be >0 and <200"))
            return;
    group.MarkModified();
}

}  // namespace

bool ParseGroupColumnRange(series_list& group, const char* text, int* first, int* last) {
    const std::string range = TrimmedBlanks(text ? text : "", kSpacesAndTabs);
    if (range.empty()) {
        SetErrorWithChars(kErrorInvalidCellRange, "", "");
        return false;
    }
    if (Upper1252(range) == "@ALL") {
        *first = 0;
        *last = group.Count();
        return true;
    }
    const size_t colon = range.find(':');
    int a = -1, b = -1;
    if (colon == std::string::npos) {
        a = b = FindColumn(group, range);
    } else {
        a = FindColumn(group, TrimmedBlanks(range.substr(0, colon), kSpacesAndTabs));
        b = FindColumn(group, TrimmedBlanks(range.substr(colon + 1), kSpacesAndTabs));
    }
    if ((a < 0 || b < 0) && !ColumnsOfCellRange(range, &a, &b)) return false;
    *first = a < b ? a : b;
    *last = a < b ? b : a;
    return true;
}

void series_list::SetColumnJustification(const OptionList& options, const vstring& arguments) {
    SetRangeField(*this, kMatrixProcSetJust, options, arguments, true, kErrorInvalidJustification);
}

void series_list::SetColumnIndent(const OptionList& options, const vstring& arguments) {
    SetRangeField(*this, kMatrixProcSetIndent, options, arguments, false, 0);
}

void series_list::SetColumnFormat(const OptionList& options, const vstring& arguments) {
    SetRangeField(*this, kMatrixProcSetFormat, options, arguments, true, kErrorInvalidDisplayFormat);
}

void series_list::SetColumnWidth(const OptionList& options, const vstring& arguments) {
    SetRangeField(*this, kMatrixProcSetWidth, options, arguments, false, 0);
    RedrawMatrixWindow(this);
}

void series_list::SortSheet(const vstring* keys, int count) {
    if (ErrorPending()) return;
    if (count > kMaxSortKeys) {
        SetError(kErrorTooManySheetSortKeys);
        return;
    }
    int positions[kMaxSortKeys] = {0, 0, 0};
    int option = 0;
    for (int k = 0; k < count; ++k) {
        std::string key = TrimmedBlanks(keys[k].c_str(), kSpacesAndTabs);
        const bool descending = !key.empty() && key[0] == '-';
        if (!key.empty() && (key[0] == '-' || key[0] == '+')) key = TrimmedBlanks(key.substr(1), kSpacesAndTabs);
        std::string lower = key;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "obs") {
            option = descending ? 1 : 0;
            break;
        }
        int position = 0;
        const std::string upper = Upper1252(key);
        for (int i = 0; i < Count() && position == 0; ++i)
            if (Upper1252(Entry(i).writtenText) == upper) position = i + 1;
        if (position == 0 && IsNumericText(key.c_str())) {
            const double number = ToNumber(vstring(key.c_str()));
            if (number == static_cast<int>(number) && number >= 1 && number <= Count())
                position = static_cast<int>(number);
        }
        if (position == 0) {
            SetErrorWithChars(kErrorInvalidSortSeries, "", key.c_str());
            return;
        }
        positions[k] = descending ? -position : position;
    }
    SetSortKeys(positions[0], positions[1], positions[2], option);
    RedrawMatrixWindow(this);
}
