// The Table base: construction, dimensions and arrays, the visible-row walk,
// the cell queries and the default cell operations.
#include "output/table/table.h"

#include <algorithm>
#include <cstring>

#include "output/table/dense_table.h"

#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/error_codes.h"

// Holds the grid's size, column widths, row heights and row styles, and routes reads and default
// writes of cells through views that the virtual GetCell supplies. SetDimensions sizes the arrays,
// so the constructor leaves a 0 by 0 table when an error is already pending. Many cell operations
// go through CellForEdit, which tests the range and answers null for a cell outside, and the
// operation then does nothing or returns a default. Visible rows are found from the row styles.
// RowForVisibleIndex keeps a cached row and index to step from, while FirstVisibleRowFrom and
// NextVisibleRow share a separate cursor, walkRow_.
Table::Table(int columns, int rows, int columnWidth, int, int purge) : purge_(purge) {
    referenceView_.SetNumberFormat(kDefaultCellFormat);
    numberView_.SetNumberFormat(kDefaultCellFormat);
    graphView_.SetNumberFormat(kDefaultCellFormat);
    if (ErrorPending()) return;
    SetDimensions(columns, rows, columnWidth, 10);
}

Table::~Table() = default;

// The position is reported row first and counted from 1, so column 0, row 2 reads "(3,1)".
// Widening to long long before adding 1 keeps the largest int from overflowing.
int Table::CheckCell(int column, int row, int report) {
    if (column >= 0 && column < columns_ && row >= 0 && row < rows_) return 1;
    if (report) {
        vstring subject("table ");
        subject.Append(GetNameText());
        vstring detail("(");
        detail.Append(IntToString(static_cast<long long>(row) + 1));
        detail.AppendChar(',');
        detail.Append(IntToString(static_cast<long long>(column) + 1));
        detail.AppendChar(')');
        SetErrorWithText(kErrorNotValidIndex, subject, detail);
    }
    return 0;
}

viewObject* Table::MakeFrozenCopy() { return DenseSheet::ConstructFrozenCopy(*this); }

// --- the table interface -------------------------------------------------------

void Table::ClearSelection() {
    for (int& value : selection_) value = -1;
}

void Table::SetTitle(const vstring& title) { title_ = title; }

cell* Table::GetCell(int, int) {
    SetError(kErrorNotProvided);
    return nullptr;
}

// A cell outside the table gives null without setting an error, unlike CheckCell with report;
// callers rely on this to skip such cells quietly.
cell* Table::CellForEdit(int column, int row) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
    return GetCell(column, row);
}

void Table::SetCellFlags(int column, int row, uint32_t flags) {
    if (cell* view = CellForEdit(column, row)) view->SetFlags(flags);
}

void Table::SetCellDigits(int column, int row, int digits) {
    cell* view = CellForEdit(column, row);
    if (!view) return;
    view->SetNumberFormat(CellFormatFromDigits(digits));
    // Hands the changed view back, so that a table overriding StoreCell can keep the new format;
    // the base StoreCell does nothing.
    StoreCell(column, row, view);
}

void Table::SetNumber(int column, int row, double value, uint16_t format) {
    if (cell* view = GetNumberCellForWrite(column, row)) view->SetNumber(value, format);
}

void Table::SetNumberSpecAndFlags(int column, int row, double value, double spec, uint32_t flags) {
    // The value goes in first, so the flags are set on the view that the cell has after the write.
    SetNumberSpec(column, row, value, spec);
    SetCellFlags(column, row, flags);
}

void Table::SetTextCharsAndFlags(int column, int row, const char* chars, uint32_t flags) {
    SetTextAndFlags(column, row, vstring(chars), flags);
}

void Table::SetTextAndFlags(int column, int row, const vstring& text, uint32_t flags) {
    SetText(column, row, text);
    SetCellFlags(column, row, flags);
}

void Table::SetNumberSpec(int column, int row, double value, double spec) {
    if (cell* view = GetNumberCellForWrite(column, row)) view->SetNumberSpec(value, spec);
}

void Table::SetTextChars(int column, int row, const char* chars) { SetText(column, row, vstring(chars)); }

void Table::SetTextCharsAlias(int column, int row, const char* chars, int) { SetTextChars(column, row, chars); }

// The other text setters here all end in this virtual, so an override sees their texts too. The
// table is marked modified only when the cell exists.
void Table::SetText(int column, int row, const vstring& text) {
    cell* view = CellForEdit(column, row);
    if (!view) return;
    view->SetText(text);
    MarkModified();
}

void Table::SetColumnWidth(int column, int width) {
    if (column >= 0 && column < columns_) widths_[column] = static_cast<int16_t>(width);
}

// Replaces the whole style word, so any other style bits of the row are lost, a hidden bit
// included.
void Table::SetRowRule(int row) { SetRowStyle(row, kRowRule); }

int Table::GetSelection(int values[6]) const {
    // A cleared selection comes back as six values of -1 with the same answer 1, so the values
    // themselves tell whether anything is selected.
    for (int i = 0; i < 6; ++i) values[i] = selection_[i];
    return 1;
}

void Table::SetSelection(const int values[6]) {
    for (int i = 0; i < 6; ++i) selection_[i] = values[i];
}

void Table::GetScrollPosition(int* row, int* column) const {
    *row = scrollRow_;
    *column = scrollColumn_;
}

// The row comes first here and in GetScrollPosition, the reverse of the cell methods' column, row
// order.
void Table::SetScrollPosition(int row, int column) {
    scrollRow_ = row;
    scrollColumn_ = column;
}

void Table::GetUsedExtent(int* rows, int* columns, int mode) {
    *rows = CountVisibleRows(mode);
    *columns = columns_;
}

// --- dimensions and arrays -----------------------------------------------------------

void Table::SetDimensions(int columns, int rows, int columnWidth, int rowHeight) {
    if (ErrorPending()) return;
    // The cached row and index were found with the old row count and styles, so they are dropped
    // before either changes.
    InvalidateWalk();
    if (columns == 0 && rows == 0) {
        widths_.clear();
        heights_.clear();
        styles_.clear();
        columns_ = displayColumns_ = rows_ = 0;
        return;
    }
    columns_ = displayColumns_ = columns;
    rows_ = rows;
    // Six spare entries follow the real columns. columnWidth matters only while widths_ is empty,
    // since the loop below otherwise overwrites each entry.
    std::vector<int16_t> widths(static_cast<size_t>(columns) + 6, static_cast<int16_t>(columnWidth));
    // Spare entries are copied too and become the widths of added columns. With 3 columns made at
    // 100 there are 9 entries; after column 2 is set to 200, growing to 5 columns gives columns 3
    // and 4 the spare 100, not 200. Only entries 9 and 10 of the new 11 repeat the old last one.
    for (size_t i = 0; i < widths.size() && !widths_.empty(); ++i)
        widths[i] = i < widths_.size() ? widths_[i] : widths_.back();
    widths_.swap(widths);
    if (keepHeights_) {
        std::vector<int16_t> heights(static_cast<size_t>(rows) + 6, static_cast<int16_t>(rowHeight));
        for (size_t i = 0; i < heights.size() && !heights_.empty(); ++i)
            heights[i] = i < heights_.size() ? heights_[i] : heights_.back();
        heights_.swap(heights);
    }
    // Styles have no spare entries, so an index must be below rows_. Added rows start with style
    // 0, which is visible in every mode.
    std::vector<uint16_t> styles(static_cast<size_t>(rows), 0);
    for (size_t i = 0; i < styles.size() && i < styles_.size(); ++i) styles[i] = styles_[i];
    styles_.swap(styles);
}

void Table::SetRowHeightMode(int dragMode, int keepHeights) {
    dragMode_ = dragMode;
    keepHeights_ = keepHeights;
    // Heights already kept are left alone. Switching the mode off frees them, so switching it on
    // again starts every row at 10.
    if (keepHeights && heights_.empty())
        heights_.assign(static_cast<size_t>(rows_) + 6, 10);
    else if (!keepHeights)
        heights_.clear();
}

int Table::GetColumnWidth(int column) const {
    return column >= 0 && column < columns_ ? widths_[column] : 0;
}

void Table::AutoFitColumnWidths(int maximum) {
    for (int column = 0; column < columns_; ++column) {
        size_t longest = 0;
        for (int row = 0; row < rows_; ++row) {
            cell* shown = GetCell(column, row);
            if (shown) longest = std::max(longest, std::strlen(shown->GetText(0, "").c_str()));
        }
        // The length is capped before it is multiplied, which keeps a very long text from
        // overflowing int. The extra 1 lets a maximum that is no multiple of 10 be reached: for
        // 125 the cap is 13, giving 130, which the next line cuts to 125.
        const int wanted = static_cast<int>(std::min<size_t>(longest, static_cast<size_t>(maximum / 10 + 1))) * 10;
        const int width = std::min(wanted, maximum);
        if (width > GetColumnWidth(column)) SetColumnWidth(column, width);
    }
}

int Table::GetRowHeight(int row) const {
    if (row < 0 || row >= rows_) return 0;
    return keepHeights_ && !heights_.empty() ? heights_[row] : 10;
}

void Table::SetRowHeight(int row, int height) {
    if (keepHeights_ && row >= 0 && row < rows_ && !heights_.empty()) heights_[row] = static_cast<int16_t>(height);
}

int Table::GetRowStyle(int row) const { return row >= 0 && row < rows_ ? styles_[row] : 0; }

void Table::SetRowStyle(int row, int style) {
    if (row < 0 || row >= rows_) return;
    if ((styles_[row] | style) & kRowHidden) InvalidateWalk();
    styles_[row] = static_cast<uint16_t>(style);
}

int Table::GetWidthSum(int n, int extend) const {
    // Any n outside the display columns means all of them. With 3 columns of 100 and 5 display
    // columns, n = -1 gives 500 with extend and 300 without.
    if (n < 0 || n >= displayColumns_) n = displayColumns_;
    int sum = 0;
    for (int c = 0; c < n; ++c) {
        if (c < columns_)
            sum += widths_[c];
        else if (extend && columns_ > 0)
            sum += widths_[columns_ - 1];
    }
    return sum;
}

// --- visibility ------------------------------------------------------------------------

int Table::IsRowStyleHidden(int style, int mode) {
    // This bit hides the row in every mode. The other two count in their own mode only, so a row
    // with 0x40 is hidden in mode 0 and visible in modes 1 and 2.
    if (style & kRowHidden) return 1;
    if (mode == kVisibleInWindow) return (style & kRowHiddenInWindow) != 0;
    if (mode == kVisibleInText) return (style & kRowHiddenInText) != 0;
    return 0;
}

void Table::InvalidateWalk() {
    // A negative index makes the next RowForVisibleIndex search from the top. walkRow_ is not
    // touched, so a walk under way keeps its place.
    cachedRow_ = cachedIndex_ = cachedMode_ = -1;
}

int Table::CountVisibleRows(int mode) {
    int count = 0;
    for (int r = 0; r < rows_; ++r)
        if (!IsRowStyleHidden(styles_[r], mode)) ++count;
    return count;
}

int Table::RowForVisibleIndex(int n, int mode) {
    if (n < 0) return -1;
    // The cached pair serves only its own mode. It is also given up when n is nearer the top: from
    // index 10, n = 4 restarts at the first visible row, while n = 5 steps back.
    if (cachedMode_ != mode || cachedIndex_ < 0 || n < cachedIndex_ / 2) {
        cachedMode_ = mode;
        cachedRow_ = -1;
        cachedIndex_ = -1;
        for (int r = 0; r < rows_; ++r) {
            if (!IsRowStyleHidden(styles_[r], mode)) {
                cachedRow_ = r;
                cachedIndex_ = 0;
                break;
            }
        }
        if (cachedRow_ < 0) return -1;
    }
    int row = cachedRow_;
    int index = cachedIndex_;
    // Only visible rows advance the index. If row 1 of 4 is hidden, n = 1 starts at row 0, passes
    // row 1 and stops at row 2.
    while (index < n) {
        do ++row;
        while (row < rows_ && IsRowStyleHidden(styles_[row], mode));
        // The cache is left as it was, so a request past the last visible row does not cost the
        // next lookup its starting point.
        if (row >= rows_) return -1;
        ++index;
    }
    while (index > n) {
        do --row;
        while (row >= 0 && IsRowStyleHidden(styles_[row], mode));
        // Running out of rows before reaching n means the cached index does not agree with the
        // styles, so the pair is discarded.
        if (row < 0) {
            InvalidateWalk();
            return -1;
        }
        --index;
    }
    cachedRow_ = row;
    cachedIndex_ = index;
    return row;
}

int Table::FirstVisibleRowFrom(int n, int mode) {
    if (n == 0) {
        walkRow_ = 0;
        while (walkRow_ < rows_ && IsRowStyleHidden(styles_[walkRow_], mode)) ++walkRow_;
        return walkRow_ < rows_ ? walkRow_ : -1;
    }
    // When n has no visible row the cursor becomes -1, from which NextVisibleRow would begin at
    // the top; a caller has to stop on the -1 answer.
    walkRow_ = RowForVisibleIndex(n, mode);
    return walkRow_;
}

int Table::NextVisibleRow(int mode) {
    if (walkRow_ < 0) walkRow_ = -1;
    do ++walkRow_;
    while (walkRow_ < rows_ && IsRowStyleHidden(styles_[walkRow_], mode));
    // Holds the cursor at the row count, so repeated calls after the end keep returning rows_. The
    // end of the walk is therefore rows_, not -1.
    if (walkRow_ > rows_) walkRow_ = rows_;
    return walkRow_;
}

int Table::IsRuleRowAt(int row, int firstColumn, int lastColumn) {
    if (GetRowStyle(row) & kRowRule) return 1;
    if (row < 0 || row >= rows_) return 0;
    if (firstColumn < 0) firstColumn = 0;
    if (lastColumn >= columns_) lastColumn = columns_ - 1;
    // Without this an empty span would pass the loop untested and count as a rule. With 4 columns,
    // a span of 5 to 9 is clipped to 5 to 3 and answers 0.
    if (firstColumn > lastColumn) return 0;
    for (int c = firstColumn; c <= lastColumn; ++c)
        if (!(GetCellFlags(c, row) & kCellDoubleRule)) return 0;
    return 1;
}

// --- cell queries ----------------------------------------------------------------------------

uint32_t Table::GetCellFlags(int column, int row) {
    cell* view = CellForEdit(column, row);
    return view ? view->GetFlags() : 0;
}

int Table::IsCellEmpty(int column, int row, int any) {
    cell* view = CellForEdit(column, row);
    if (!view) return 1;
    if (!any && !view->IsEditable()) return 0;
    return view->IsEmpty();
}

vstring* Table::GetCellText(int column, int row, int flag) {
    cell* view = CellForEdit(column, row);
    if (!view || view->IsEmpty()) return nullptr;
    // The pointer refers to the string that the view's GetText returns, so the caller does not own
    // it.
    return &view->GetText(flag, nullptr);
}

int Table::GetCellIndent(int column, int row) {
    cell* view = CellForEdit(column, row);
    return view ? view->GetIndent() : 1;
}

LogFont Table::GetCellLogFont(int column, int row) {
    cell* view = CellForEdit(column, row);
    // A missing cell, a missing font table and an index without an entry all leave entry null and
    // end in the table font.
    const LogFont* entry = view ? GetFontEntry(view->GetFont()) : nullptr;
    return entry ? *entry : GetTableFont();
}

Colour Table::GetCellTextColour(int column, int row) {
    cell* view = CellForEdit(column, row);
    // The view numbers pairs from 1 and the lookup from 0: a stored 3 asks for pair 2, and a
    // stored 0 asks for -1. The default text colour is used directly only when there is no cell.
    return view ? GetPairTextColour(view->GetColourPair() - 1) : textColour_;
}

Colour Table::GetCellBackColour(int column, int row) {
    cell* view = CellForEdit(column, row);
    return view ? GetPairBackColour(view->GetColourPair() - 1) : backColour_;
}

const LogFont* Table::GetFontEntry(int n) const {
    const LogFontEntry* entry = fonts_ ? fonts_->At(n) : nullptr;
    // Points into the table's own entry, so it must not be held after that entry is removed.
    return entry ? &entry->font : nullptr;
}

// --- comments ---------------------------------------------------------------------------------------

void Table::SetCellComment(int column, int row, const char* text) {
    cell* view = CellForEdit(column, row);
    if (!view) return;
    view->Record().SetComment(text);
    // The comment was set on the view's record, so the view is stored back as in SetCellDigits.
    StoreCell(column, row, view);
}
