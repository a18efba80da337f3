// The table of a grid of texts.
#include "output/views/vstring_matrix_table.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "core/text/current_error.h"

namespace {

// Splits at whitespace, and a run of blanks counts as one break, so "a  b" gives two labels. A
// label can therefore hold no blank, and none can be left empty to skip a row or column.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Text returns a reference, so its answer for a position outside the grid has to be an object that
// outlives the call.
const std::string kEmpty;

}  // namespace

VStringMatrixTable::VStringMatrixTable(int rows, int columns, std::vector<std::string> texts,
                                       const std::string& rowLabels, const std::string& columnLabels,
                                       const vstring& title)
    : Table(std::max(columns, 0) + 1, std::max(rows, 0) + 1, 120, 10, 0),
      rows_(std::max(rows, 0)),
      columns_(std::max(columns, 0)),
      texts_(std::move(texts)),
      rowLabels_(Words(rowLabels)),
      columnLabels_(Words(columnLabels)) {
    // Pads a short list with empty texts and drops surplus ones, so that every position Text
    // accepts has an entry: a 2 x 3 grid given 4 texts ends up with 6.
    texts_.resize(static_cast<size_t>(rows_) * static_cast<size_t>(columns_));
    // One heading row and column, shown fixed as in the spreadsheet views,
    // with grid lines.
    kind_ = kTableKindSpreadSheet;
    SetHeaderCounts(1, 1);
    SetHeaderRow(0);
    SetGridLines(1);
    // The label column allows 10 units a character plus 20, but at least 80: labels of up to 6
    // characters get 80, one of 10 gets 120.
    size_t longest = 0;
    for (const std::string& label : rowLabels_) longest = std::max(longest, label.size());
    SetColumnWidth(0, std::max(80, static_cast<int>(longest) * 10 + 20));
    SetTitle(title);
}

const std::string& VStringMatrixTable::Text(int row, int column) const {
    if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return kEmpty;
    // Row after row: with 3 columns, (1, 2) is entry 1 * 3 + 2 = 5.
    return texts_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
}

// Every call refills and returns the same member cell, so a result holds only until the next call.
// A position outside the table gives null.
cell* VStringMatrixTable::GetCell(int column, int row) {
    if (column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount()) return nullptr;
    strRefCell& text = text_;
    text.InitRecord();
    text.SetFlags(kCellFixed | (column == 0 ? kCellJustifyLeft : kCellJustifyRight));
    text.SetText(vstring());
    if (row == 0 || column == 0) {
        const std::vector<std::string>& labels = row == 0 ? columnLabels_ : rowLabels_;
        // The heading takes position 0, so column 3 of row 0 shows label 2. The corner gives -1
        // and stays blank, as does a row or column beyond the last label.
        const int n = (row == 0 ? column : row) - 1;
        if (n >= 0 && n < static_cast<int>(labels.size())) text.SetText(vstring(labels[static_cast<size_t>(n)].c_str()));
        return &text;
    }
    text.SetText(vstring(Text(row - 1, column - 1).c_str()));
    return &text;
}
