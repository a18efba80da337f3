// The spreadsheet view of a labelled matrix.
#include "output/views/labeled_matrix_table.h"

#include <sstream>

#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"

namespace {

// Splits on whitespace, so a label cannot contain a blank, and a run of blanks yields no empty
// label: "a  b" gives two words.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

LabeledMatrixTable::LabeledMatrixTable(nvMatrix* shown, const std::string& rowLabels, const std::string& columnLabels,
                                       const vstring& title, bool owns)
    : SpreadSheet(2, 2, shown, owns, nullptr),
      matrix_(shown),
      rowLabels_(Words(rowLabels)),
      columnLabels_(Words(columnLabels)) {
    // The base starts at a placeholder 2 x 2. Rebuild needs the matrix and both word lists, which
    // the initializers above have already set.
    Rebuild();
    SetTitle(title);
}

int LabeledMatrixTable::Rebuild() {
    if (ErrorPending() || !matrix_) return 0;
    const int rows = matrix_->GetRowCount(), columns = matrix_->GetColumnCount();
    // A stored width of 9 or less counts as unset and gives 120.
    const int width = matrix_->cellFormat.width > 9 ? matrix_->cellFormat.width : 120;
    SpreadSheet::SetDimensions(columns + 1, rows + 1, width);
    size_t longest = 0;
    for (const std::string& label : rowLabels_) longest = std::max(longest, label.size());
    // Ten units per character of the longest row label plus 20, but at least 80: 6 characters give
    // 80, 12 give 140.
    Table::SetColumnWidth(0, std::max(80, static_cast<int>(longest) * 10 + 20));
    return 1;
}

cell* LabeledMatrixTable::GetCell(int column, int row) {
    if (!matrix_ || column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount()) return nullptr;
    // One member cell is refilled on each call, so a returned label holds only until the next
    // GetCell.
    strRefCell& text = text_;
    text.InitRecord();
    text.SetFlags(kCellFixed | (column == 0 ? kCellJustifyLeft : kCellJustifyRight));
    text.SetText(vstring());
    if (row == 0 || column == 0) {
        const std::vector<std::string>& labels = row == 0 ? columnLabels_ : rowLabels_;
        // The corner gives n = -1 and stays blank, as does a row or column beyond the last label
        // word.
        const int n = (row == 0 ? column : row) - 1;
        if (n >= 0 && n < static_cast<int>(labels.size())) text.SetText(vstring(labels[static_cast<size_t>(n)].c_str()));
        return &text;
    }
    valueCell_.InitRecord();
    valueCell_.ApplyCellFormat(matrix_->cellFormat, kCellFixed);
    // The row goes first here: the cell at column 3, row 2 shows element (1, 2), counted from 0.
    valueCell_.Attach(matrix_, row - 1, column - 1);
    return &valueCell_;
}
