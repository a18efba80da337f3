// The matrix window, the text builders of the matrix objects' spreadsheet
// and statistics views, and their registration with the matrix layer.
#include "ui/matrix/matrix_object_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/numbers/display_format.h"
#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/matrix_window.h"
#include "statlayers/ob_view_graph.h"

namespace {

constexpr int kMatrixTypeCodes[] = {40, 41, 42, 43};

// Justification codes of the cell format.
constexpr int kJustifyLeft = 0;
constexpr int kJustifyCentre = 4;

TNOBWindow* MakeMatrixWindow(nobject* object, workbook* book) { return new TMatrixWindow(object, book); }

// The cell padded to the width; automatic justification puts numbers on
// the right, as right justification does.
std::string Justified(const std::string& cell, size_t width, int justification) {
    if (cell.size() >= width) return cell;
    size_t room = width - cell.size();
    if (justification == kJustifyLeft) return cell + std::string(room, ' ');
    if (justification == kJustifyCentre) return std::string(room / 2, ' ') + cell + std::string(room - room / 2, ' ');
    return std::string(room, ' ') + cell;
}

// A text view holding the text, its lines ended in CR LF as text objects
// keep them. Null when the text does not fit (the error stays pending).
viewObject* MakeTextView(const std::string& text) {
    auto* view = new TextObject();
    size_t start = 0;
    while (start < text.size() && !ErrorPending()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        view->AppendLine(vstring(text.substr(start, end - start).c_str()), true);
        start = end + 1;
    }
    if (ErrorPending()) {
        delete view;
        return nullptr;
    }
    return view;
}

// The options of a command as a list: the text split at commas outside
// double quotes and parentheses, each item trimmed, empty items dropped.
OptionList OptionsFromText(const char* text) {
    OptionList list;
    std::string item;
    bool quoted = false;
    int depth = 0;
    auto flush = [&]() {
        std::string trimmed = TrimmedBlanks(item.c_str());
        if (!trimmed.empty()) list.Add(trimmed.c_str());
        item.clear();
    };
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == '"') quoted = !quoted;
        else if (!quoted && *c == '(') ++depth;
        else if (!quoted && *c == ')' && depth > 0) --depth;
        if (*c == ',' && !quoted && depth == 0) flush();
        else item += *c;
    }
    flush();
    return list;
}

viewObject* MakeSpreadsheet(nvMatrix* object) {
    if (!object || ErrorPending()) return nullptr;
    std::string text = MatrixSheetText(*object);
    if (ErrorPending()) return nullptr;
    return MakeTextView(text);
}

viewObject* ShowStatisticsText(nvMatrix*, const char* text) { return MakeTextView(text ? text : ""); }

void FinishView(nvMatrix* object, viewObject* view, int code, int) {
    if (object) object->FinishView(code, view, nullptr, true);
}

viewObject* RunCommonProc(nvMatrix* object, int* code, const char* options, const char* arguments) {
    if (!object) return nullptr;
    return object->RunCommonProc(code, OptionsFromText(options), vstring(arguments ? arguments : ""));
}

void RedrawWindow(nvMatrix* object) { UpdateObjectWindow(object); }

viewObject* MakeGraphView(nvMatrix* object, int* code, const OptionList& options, const vstring& arguments) {
    return CreateGraphViewFromCommand(object, code, options, arguments);
}

}  // namespace

std::string MatrixSheetText(nvMatrix& object) {
    if (ErrorPending()) return std::string();
    const int columns = object.GetColumnCount();
    const int rows = object.GetRowCount();
    const CellFormat& format = object.cellFormat;
    const DisplayFormat shown = format.GetPart(format.kind);
    const size_t minimumWidth = format.width > 0 ? static_cast<size_t>(format.width / 10) : 0;

    std::vector<std::string> labels(static_cast<size_t>(std::max(columns, 0)));
    std::vector<size_t> widths(labels.size(), minimumWidth);
    for (int column = 0; column < columns; ++column) {
        labels[column] = MatrixColumnLabel(object, column, 0);
        widths[column] = std::max(widths[column], labels[column].size());
    }
    std::vector<std::vector<std::string>> cells(static_cast<size_t>(std::max(rows, 0)),
                                                std::vector<std::string>(labels.size()));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            std::string cell = TrimmedBlanks(FormatByDisplayFormat(object.GetElementValue(column, row), shown, false));
            widths[column] = std::max(widths[column], cell.size());
            cells[row][column] = std::move(cell);
        }
    if (ErrorPending()) return std::string();

    const size_t numberWidth = std::to_string(std::max(rows, 1)).size();
    auto finish = [](std::string line) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line + "\n";
    };
    std::string header(numberWidth, ' ');
    for (int column = 0; column < columns; ++column)
        header += "  " + Justified(labels[column], widths[column], format.justification);
    std::string text = finish(header);
    for (int row = 0; row < rows; ++row) {
        std::string line = Justified(std::to_string(row + 1), numberWidth, 2);
        for (int column = 0; column < columns; ++column)
            line += "  " + Justified(cells[row][column], widths[column], format.justification);
        text += finish(line);
    }
    return text;
}

void RegisterMatrixWindowServices() {
    for (int typeCode : kMatrixTypeCodes) RegisterObjectWindowMaker(typeCode, MakeMatrixWindow);

    MatrixViewAccess access;
    access.MakeSpreadsheet = MakeSpreadsheet;
    access.ShowStatisticsText = ShowStatisticsText;
    access.FinishView = FinishView;
    access.RunCommonProc = RunCommonProc;
    access.RedrawWindow = RedrawWindow;
    access.MakeGraphView = MakeGraphView;
    RegisterMatrixViewAccess(access);
}
