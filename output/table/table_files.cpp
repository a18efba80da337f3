// A table leaving the program as text: the fixed-width rendering of the
// table's text view, and table files written through an output filter.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/files/paths.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "output/filters/output_filter.h"
#include "output/filters/spool.h"
#include "core/text/cell_ranges.h"
#include "output/table/table.h"

namespace {

constexpr int kMaxTextWidth = 1024;

}  // namespace

TextObject* Table::ToText(int firstColumn, int lastColumn, int firstRow, int lastRow, int withHeaders) {
    if (ErrorPending()) return nullptr;
    std::vector<int> columns;
    std::vector<int> rows;
    if (firstColumn < 0 || lastColumn < 0 || firstRow < 0 || lastRow < 0) {
        for (int c = 0; c < GetColumnCount(); ++c) columns.push_back(c);
        for (int r = GetFirstOutputRow(); r < GetRowCount(); ++r) rows.push_back(r);
    } else {
        if (withHeaders && firstColumn > 0) columns.push_back(0);
        for (int c = firstColumn; c <= lastColumn; ++c) columns.push_back(c);
        if (withHeaders && GetHeaderRow() >= 0) rows.push_back(GetHeaderRow());
        int row = RowForVisibleIndex(firstRow, kVisibleInText);
        for (int n = firstRow; n <= lastRow && row >= 0 && row < GetRowCount(); ++n) {
            rows.push_back(row);
            ++row;
            while (row < GetRowCount() && IsRowStyleHidden(GetRowStyle(row), kVisibleInText)) ++row;
        }
    }
    int width = GetWidthSum(-1, 0) / 10;
    if (width > kMaxTextWidth) width = kMaxTextWidth;
    if (width < 0) width = 0;

    std::vector<std::string> lines;
    const std::string rule(static_cast<size_t>(width), '=');
    if (!GetTitle().IsEmpty()) {
        const int pad = (width - GetTitle().Length()) / 2;
        lines.push_back(std::string(static_cast<size_t>(pad > 0 ? pad : 0), ' ') + GetTitle().c_str());
    }
    lines.push_back(rule);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        if (IsRowStyleHidden(GetRowStyle(row), kVisibleInText)) continue;
        const int style = GetRowStyle(row);
        std::string line = (style & kRowRule) ? rule : std::string(static_cast<size_t>(width + 10), ' ');
        int position = 0;
        size_t textEnd = 0;
        for (int column : columns) {
            const int w = GetColumnWidth(column) / 10;
            cell* view = column < GetColumnCount() ? GetCell(column, row) : nullptr;
            if (view && (!view->IsEmpty() || view->GetKind() == kCellGraph)) {
                std::string text = view->GetKind() == kCellGraph || view->IsEmpty()
                                       ? view->GetDefaultText(w).c_str()
                                       : view->GetText(0, "NA").c_str();
                text = TrimmedRight(text);
                const int length = static_cast<int>(text.size());
                int offset = 0;
                if ((style & kRowSpanning) && column != 0) {
                    offset = (width - length - position) / 2;
                    if (offset < 0) offset = 0;
                } else if (length < w) {
                    const int justify = view->GetJustification();
                    if (justify & kCellJustifyRight) offset = w - length;
                    else if (justify & kCellJustifyCentre) offset = (w - length) / 2;
                }
                size_t at = static_cast<size_t>(position + offset);
                // A text that fills its column would run into the text
                // before it ("2-0.300-0.387"): keep one blank between them.
                const size_t lead = text.find_first_not_of(' ');
                if (!(style & kRowRule) && textEnd > 0 && lead != std::string::npos && at + lead <= textEnd)
                    at = textEnd + 1 - lead;
                // Leading blanks only place a text: written out, they would
                // erase the end of a text that overflowed its column (a
                // root ".01-.87i" cut to ".01-.8" by the blanks before the next).
                if (!(style & kRowRule) && lead != std::string::npos && lead > 0) {
                    at += lead;
                    text.erase(0, lead);
                }
                if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
                line.replace(at, text.size(), text);
                textEnd = at + text.size();
            }
            if (view && (view->GetFlags() & kCellDoubleRule)) {
                const size_t at = static_cast<size_t>(position);
                if (line.size() < at + static_cast<size_t>(w)) line.resize(at + static_cast<size_t>(w), ' ');
                line.replace(at, static_cast<size_t>(w), static_cast<size_t>(w), '=');
            }
            position += w;
        }
        line = TrimmedRight(line);
        lines.push_back(line);
        if (row == GetHeaderRow() && !GetHeaderSeparatorFlag()) {
            const int next = row + 1;
            const bool nextIsRule = next < GetRowCount() && ((GetRowStyle(next) & kRowRule) ||
                                                             IsRuleRowAt(next, columns.front(), columns.back()));
            if (!nextIsRule) lines.push_back(rule);
        }
    }
    if (lines.back().compare(0, 10, "==========") != 0 || lines.back().size() < 10) lines.push_back(rule);

    auto* text = new TextObject(static_cast<int>((rows.size() + 2) * static_cast<size_t>(width + 2)));
    for (const std::string& line : lines) text->AppendLine(vstring(line.c_str()), true);
    return text;
}

int Table::ParseRangeArgs(const vstring* options, int optionCount, int range[4], int keepOrder, int skipRowCheck,
                          int skipColumnCheck) {
    if (optionCount > 0 && vstring(options[0]).ToUpper().EqualsChars("@ALL")) {
        range[0] = 0, range[1] = 0, range[2] = GetColumnCount() - 1, range[3] = GetRowCount() - 1;
        return 1;
    }
    if (!ParseCellRange(options, optionCount, range, keepOrder)) return 0;
    const bool columnsOk = skipColumnCheck || (range[0] >= 0 && range[0] <= GetColumnCount() && range[2] >= 0 &&
                                               range[2] <= GetColumnCount());
    const bool rowsOk =
        skipRowCheck || (range[1] >= 0 && range[1] <= GetRowCount() && range[3] >= 0 && range[3] <= GetRowCount());
    if (!columnsOk || !rowsOk) {
        SetErrorWithChars(kErrorInvalidCellRange, "", "");
        return 0;
    }
    return 1;
}

int Table::SaveToFile(const vstring* options, int optionCount, const vstring& fileName) {
    if (ErrorPending()) return 0;
    if (fileName.IsEmpty()) {
        SetError(kErrorTableFileNameMissing);
        return 0;
    }
    int type = kFilterCsv;
    double scale = 1.0;
    bool selection = false;
    int fullPrecision = 0;
    vstring naText("NA");
    int range[4] = {-1, -1, -1, -1};
    for (int i = 0; i < optionCount && !options[i].IsEmpty(); ++i) {
        std::string option = options[i].c_str();
        bool off = false;
        if (option[0] == '+' || option[0] == '-') {
            off = option[0] == '-';
            option.erase(0, 1);
        }
        if (option.empty()) continue;
        const size_t equals = option.find('=');
        vstring value(equals == std::string::npos ? "" : option.substr(equals + 1).c_str());
        value.ToUpper();
        switch (std::toupper(static_cast<unsigned char>(option[0]))) {
            case 'T':
                if (value.EqualsChars("TXT") || value.EqualsChars("TEXT")) type = kFilterText;
                else if (value.EqualsChars("RTF")) type = kFilterRtf;
                else if (value.EqualsChars("HTML") || value.EqualsChars("HTM")) type = kFilterHtml;
                else if (value.EqualsChars("CSV")) type = kFilterCsv;
                else {
                    SetErrorWithChars(kErrorInvalidFileType, "", options[i].c_str());
                    return 0;
                }
                break;
            case 'R': {
                // The range's corners are written "A1:C3" or as two options'
                // worth joined by a comma inside the value.
                vstring parts[4];
                int count = 0;
                std::string rest = value.c_str();
                while (count < 4 && !rest.empty()) {
                    const size_t comma = rest.find(',');
                    parts[count++] = rest.substr(0, comma).c_str();
                    rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
                }
                if (count == 0 || !ParseRangeArgs(parts, count, range, 0, 0, 0)) {
                    ClearError();
                    SetErrorWithChars(kErrorInvalidCellRange, "", options[i].c_str());
                    return 0;
                }
                selection = true;
                break;
            }
            case 'S': {
                char* end = nullptr;
                const double percent = std::strtod(value.c_str(), &end);
                if (value.IsEmpty() || (end && *end)) {
                    SetErrorWithChars(kErrorInvalidScale, "", options[i].c_str());
                    return 0;
                }
                scale = percent / 100;
                if (scale < 0.05 || scale > 2.0) {
                    SetError(kErrorScaleRange);
                    return 0;
                }
                break;
            }
            case 'N':
                naText = value;
                naText.ApplyCaseSetting();
                naText.Unquote();
                break;
            case 'F': fullPrecision = off ? 0 : 1; break;
            default: SetErrorWithChars(kErrorInvalidSaveOption, "", options[i].c_str()); return 0;
        }
    }
    static const char* const extensions[] = {"", ".txt", ".rtf", ".htm", ".csv"};
    // File names are lower-cased as typed commands give them; folders keep
    // their case, which this file system does not ignore.
    std::string full = fileName.c_str();
    const size_t nameStart = static_cast<size_t>(PathDirectory(fileName).Length());
    for (size_t i = nameStart; i < full.size(); ++i)
        full[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(full[i])));
    vstring path(full.c_str());
    if (PathExtension(path).IsEmpty()) path.AppendChars(extensions[type]);
    if (!ConfirmOverwrite(path)) return 0;

    int firstRow, rowCount, firstColumn, columnCount;
    if (selection && range[0] >= 0 && range[1] >= 0 && range[2] >= 0 && range[3] >= 0) {
        firstColumn = range[0];
        columnCount = range[2] - range[0] + 1;
        firstRow = range[1];
        rowCount = range[3] - range[1] + 1;
    } else {
        int rows = 0, columns = 0;
        GetUsedExtent(&rows, &columns, kVisibleInText);
        firstRow = 0, rowCount = rows, firstColumn = 0, columnCount = columns;
    }
    DiskSpool spool(path.c_str(), "wb+");
    if (!spool.IsOpen()) {
        SetErrorWithChars(kErrorFileOpen, "", path.c_str());
        return 0;
    }
    std::unique_ptr<OutputFilter> filter(CreateOutputFilter(type));
    TableWriteRequest request;
    request.firstRow = firstRow;
    request.rowCount = rowCount;
    request.firstColumn = firstColumn;
    request.columnCount = columnCount;
    request.fullPrecision = fullPrecision;
    request.writeStyleTables = 1;
    request.useScale = 1;
    request.scale = scale;
    request.naText = naText.c_str();
    request.includeHeaders = 0;
    filter->WriteHeader(spool);
    filter->WriteTable(spool, *this, request);
    filter->WriteTrailer(spool);
    return 1;
}
