// The spreadsheet view of a matrix, and the label rows that series views
// share with it.
#include "output/views/matrix_table.h"

#include <cstdio>
#include <string>

#include "core/numbers/display_format.h"
#include "core/text/current_error.h"
#include "matrix/objects/matrix_objects.h"

namespace {

// Label entries 0 to 3 are the label fields; from 4 on the remarks and the
// history.
constexpr int kLabelFieldCount = 4;
// Used by Rebuild when the matrix keeps no label width above 9.
constexpr int kDefaultLabelWidth = 80;

}  // namespace

// Only a placeholder size is set here; the matrix's own dimensions, widths and title come with
// Rebuild.
MatrixTable::MatrixTable(nvMatrix* shown, viewObject* page, bool owns)
    : SpreadSheet(2, kFirstObservationRow, shown, owns, page), matrix_(shown) {}

// Entries past the label fields are renumbered from 0, so entry 4 reads remark or history 0. An
// entry out of range gives an empty text.
vstring MatrixTable::LabelEntry(int entry) {
    if (!matrix_ || entry < 0 || entry >= kLabelRowCount) return vstring();
    return entry < kLabelFieldCount ? vstring(matrix_->GetLabelField(entry))
                                    : vstring(matrix_->GetRemarkOrHistory(entry - kLabelFieldCount));
}

void MatrixTable::SetLabelEntry(int entry, const char* text) {
    if (!matrix_ || entry < 0 || entry >= kLabelRowCount) return;
    if (entry < kLabelFieldCount) matrix_->SetLabelField(entry, text);
    else matrix_->SetRemarkOrHistory(entry - kLabelFieldCount, text);
}

// Table row r shows entry r - 1. A row is hidden when its entry is empty or labels are switched
// off, so the data rows keep their positions either way.
void MatrixTable::LayOutLabelRows() {
    const bool labelView = !HasSwitch(kSheetLabelsOff);
    for (int r = 1; r <= kLabelRowCount && r < GetRowCount(); ++r)
        SetRowStyle(r, labelView && !LabelEntry(r - 1).IsEmpty() ? kRowSpanning : kRowHidden);
}

cell* MatrixTable::LabelRowCell(int column, int row) {
    strRefCell& text = textView_;
    text.InitRecord();
    text.SetFlags(kCellFixed | kCellJustifyLeft);
    // The whole label text sits in column 1; the other columns of the row give blank fixed cells.
    if (column == 1) {
        // Label entries are typed in edit mode.
        text.SetFlags((HasSwitch(kSheetEditMode) ? 0u : static_cast<uint32_t>(kCellFixed)) | kCellJustifyLeft);
        text.SetText(LabelEntry(row - 1));
    } else {
        text.SetText(vstring());
    }
    return &text;
}

int MatrixTable::Rebuild() {
    if (ErrorPending() || !matrix_) return 0;
    // Taken from the matrix on each rebuild, so a switch changed there takes effect at the next
    // one.
    switches_ = matrix_->GetFlagByte(0);
    const int rows = matrix_->GetRowCount(), columns = matrix_->GetColumnCount();
    const CellFormat& format = matrix_->cellFormat;
    const int labelWidth = format.viewField > 9 ? format.viewField : kDefaultLabelWidth;
    const int dataWidth = format.width > 9 ? format.width : 120;
    SpreadSheet::SetDimensions(columns + 1, rows + kFirstObservationRow, dataWidth);
    Table::SetColumnWidth(0, labelWidth);
    for (int c = 1; c <= columns; ++c) Table::SetColumnWidth(c, dataWidth);
    // At least five columns are asked for: a matrix of 2 columns has 3 table columns but still
    // gets 5.
    SetDisplayColumnCount(columns + 1 < 5 ? 5 : columns + 1);
    // Must follow SetDimensions, since the loop over the label rows stops at the current row
    // count.
    LayOutLabelRows();
    SetTitle(vstring(matrix_->HasName() ? matrix_->GetNameChars() : ""));
    return ErrorPending() ? 0 : 1;
}

cell* MatrixTable::GetCell(int column, int row) {
    if (!matrix_ || column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount()) return nullptr;
    // Label rows are answered before the headings, so column 0 of these rows never gets an "R"
    // number.
    if (row >= 1 && row < kFirstObservationRow) return LabelRowCell(column, row);
    strRefCell& text = textView_;
    text.InitRecord();
    text.SetFlags(kCellFixed | kCellJustifyRight);
    char heading[16] = "";
    if (row == 0 && column > 0) std::snprintf(heading, sizeof heading, "C%d", column);
    // Numbering starts after the label rows: row kFirstObservationRow reads "R1".
    if (column == 0 && row >= kFirstObservationRow) std::snprintf(heading, sizeof heading, "R%d", row - kFirstObservationRow + 1);
    if (row == 0 || column == 0) {
        text.SetText(vstring(heading));
        return &text;
    }
    const uint32_t editable = HasSwitch(kSheetEditMode) ? 0u : static_cast<uint32_t>(kCellFixed);
    valueCell_.InitRecord();
    valueCell_.ApplyCellFormat(matrix_->cellFormat, editable);
    // Attach takes the row first, while ElementAt in SetTextChars takes the column first; both
    // count from 0.
    valueCell_.Attach(matrix_, row - kFirstObservationRow, column - 1);
    return &valueCell_;
}

void MatrixTable::SetTextChars(int column, int row, const char* chars) {
    if (ErrorPending() || !matrix_ || column < 1 || row < 1 || column >= GetColumnCount() || row >= GetRowCount())
        return;
    // Refuses headings, and outside edit mode the labels and values too, because GetCell marks
    // those cells fixed.
    if (GetCellFlags(column, row) & kCellFixed) return;
    if (row < kFirstObservationRow) {
        if (column != 1) return;
        SetLabelEntry(row - 1, chars);
        // A label that was just filled or emptied changes whether its row is shown.
        LayOutLabelRows();
        return;
    }
    double* element = matrix_->ElementAt(column - 1, row - kFirstObservationRow);
    if (!element) return;
    *element = ParseByDisplayFormat(chars, matrix_->cellFormat.GetPart(0));
    matrix_->MarkModified();
}

// The width is also written to the matrix's cell format, where Rebuild reads it back. The data
// columns share one stored width, so widening column 3 to 150 gives all of them 150 at the next
// Rebuild, and a width of 9 or less returns to the default then.
void MatrixTable::SetColumnWidth(int column, int width) {
    Table::SetColumnWidth(column, width);
    if (!matrix_ || column < 0 || column >= GetColumnCount()) return;
    if (column == 0) matrix_->cellFormat.viewField = static_cast<int16_t>(width);
    else matrix_->cellFormat.width = static_cast<int16_t>(width);
}
