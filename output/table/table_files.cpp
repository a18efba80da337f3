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

// A cell's text as the text rendering writes it, trailing blanks removed:
// a graph cell draws itself at its column's own width (a correlogram's bar
// keeps its scale however wide the column is laid out); false for a cell
// with nothing to write.
bool RenderedCellText(Table& table, int column, int row, std::string* text, int* justify) {
    cell* view = column < table.GetColumnCount() ? table.GetCell(column, row) : nullptr;
    if (!view || (view->IsEmpty() && view->GetKind() != kCellGraph)) return false;
    *text = TrimmedRight(view->GetKind() == kCellGraph || view->IsEmpty()
                             ? view->GetDefaultText(table.GetColumnWidth(column) / 10).c_str()
                             : view->GetText(0, "NA").c_str());
    *justify = view->GetJustification();
    return true;
}

// Where a text of the given length starts in a column w characters wide:
// right-justified text ends at the column's right edge (reaching left over
// the columns before it when it is longer), centred text shares the free
// width, other text starts at the column's left edge.
int TextOffset(int justify, int length, int w) {
    if (justify & kCellJustifyRight) return w - length;
    if ((justify & kCellJustifyCentre) && length < w) return (w - length) / 2;
    return 0;
}

// The rows whose cells are laid out in columns: not hidden from text, no
// rule and no text spanning the table.
// A label view's first remark row, and the width its texts column prints
// at (tenths of a character).
constexpr int kLabelFirstLineRow = 7;
constexpr int kLabelPrintedWidth = 650;

bool IsColumnarRow(Table& table, int row) {
    const int style = table.GetRowStyle(row);
    return !Table::IsRowStyleHidden(style, kVisibleInText) && !(style & (kRowRule | kRowSpanning));
}

// The text layout of the block's columns: each column's width in
// characters and the blanks after it. A column starts as wide as the table
// says and grows until no text runs into the next text of its row, so that
// every column's texts line up down the table (right-justified numbers on
// their last digit, labels on their first letter) however wide its widest
// cell is. A text may still run over the empty cells beside it, as a
// heading or a note does. A right-justified or centred text that comes too
// close widens its own column; any other the column before it,
// or, when that column holds the text it comes too close to, the blanks
// after that column, which leaves that column's own texts where they were.
void FitTextColumns(Table& table, const std::vector<int>& columns, const std::vector<int>& rows,
                    std::vector<int>* widths, std::vector<int>* gaps) {
    // Columns only grow and a row is settled from left to right in one
    // pass; a later widening can unsettle an earlier row, so passes go on
    // until one changes nothing (a few in practice; the cap only guards
    // against a layout that never settles, and the renderer still keeps
    // one blank between texts).
    for (int pass = 0; pass < 16; ++pass) {
        bool changed = false;
        for (int row : rows) {
            if (!IsColumnarRow(table, row)) continue;
            int position = 0;
            int previousEnd = 0;
            int previous = -1;
            for (size_t i = 0; i < columns.size(); ++i) {
                std::string text;
                int justify = 0;
                if (RenderedCellText(table, columns[i], row, &text, &justify)) {
                    const size_t lead = text.find_first_not_of(' ');
                    if (lead != std::string::npos) {
                        const int length = static_cast<int>(text.size());
                        int start = position + TextOffset(justify, length, (*widths)[i]) + static_cast<int>(lead);
                        const int deficit = previous < 0 ? -start : previousEnd + 1 - start;
                        if (deficit > 0) {
                            changed = true;
                            if (justify & kCellJustifyRight) {
                                (*widths)[i] += deficit;
                            } else if ((justify & kCellJustifyCentre) && length < (*widths)[i]) {
                                // Centred text moves by half of what its
                                // column gains; one longer than its column
                                // starts at its left edge, as left-justified
                                // text does.
                                (*widths)[i] += 2 * deficit;
                            } else {
                                if (previous == static_cast<int>(i) - 1) (*gaps)[i - 1] += deficit;
                                else (*widths)[i - 1] += deficit;
                                position += deficit;
                            }
                            start = position + TextOffset(justify, length, (*widths)[i]) + static_cast<int>(lead);
                        }
                        previousEnd = start + length - static_cast<int>(lead);
                        previous = static_cast<int>(i);
                    }
                }
                position += (*widths)[i] + (*gaps)[i];
            }
        }
        if (!changed) return;
    }
}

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
    // A label view reads in text as it prints: its texts column, far wider
    // than a line, at the printed width (a long text runs on past it), and
    // the empty lines after its last remark or history line left out.
    const bool labelView = GetKindCode() == kTableKindLabel;
    if (labelView) {
        while (!rows.empty() && rows.back() > kLabelFirstLineRow) {
            std::string text;
            int justify = 0;
            if (RenderedCellText(*this, 1, rows.back(), &text, &justify) &&
                text.find_first_not_of(' ') != std::string::npos)
                break;
            rows.pop_back();
        }
    }
    auto tableWidth = [&](int column) {
        return labelView && column == 1 ? std::min(GetColumnWidth(column), kLabelPrintedWidth) : GetColumnWidth(column);
    };
    std::vector<int> widths;
    for (int column : columns) widths.push_back(tableWidth(column) / 10);
    std::vector<int> gaps(columns.size(), 0);
    FitTextColumns(*this, columns, rows, &widths, &gaps);
    // The line is as wide as the table's columns, and wider by what the
    // layout added to them.
    // A range of columns is as wide as its own columns: the rules and the
    // centred title of a few columns of a wide sheet stay over them.
    const bool someColumns = !(firstColumn < 0 || lastColumn < 0 || firstRow < 0 || lastRow < 0);
    int width = someColumns ? 0 : GetWidthSum(-1, 0) / 10;
    if (labelView && !someColumns) width -= (GetColumnWidth(1) - tableWidth(1)) / 10;
    for (size_t i = 0; i < columns.size(); ++i)
        width += someColumns ? widths[i] + gaps[i] : widths[i] - tableWidth(columns[i]) / 10 + gaps[i];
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
        for (size_t k = 0; k < columns.size(); ++k) {
            const int column = columns[k];
            const int w = widths[k];
            std::string text;
            int justify = 0;
            if (RenderedCellText(*this, column, row, &text, &justify)) {
                const int length = static_cast<int>(text.size());
                int offset = 0;
                if ((style & kRowSpanning) && column != 0) {
                    offset = (width - length - position) / 2;
                    if (offset < 0) offset = 0;
                } else {
                    offset = TextOffset(justify, length, w);
                    if (position + offset < 0) offset = -position;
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
            cell* view = column < GetColumnCount() ? GetCell(column, row) : nullptr;
            if (view && (view->GetFlags() & kCellDoubleRule)) {
                // The rule runs on over the blanks after the column, as
                // far as the next column.
                // A rule cell past the table's width (a frozen sheet's
                // column that is not displayed) stops with the other rules.
                const size_t at = static_cast<size_t>(position);
                const size_t ruled =
                    static_cast<size_t>(std::max(0, std::min(w + gaps[k], width - position)));
                if (line.size() < at + ruled) line.resize(at + ruled, ' ');
                line.replace(at, ruled, ruled, '=');
            }
            position += w + gaps[k];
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
