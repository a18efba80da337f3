// The geometry of table sections: measuring the table font, the extent,
// the position arrays, hit tests, visible ranges, cell rectangles and the
// display-row map, and the cell cache.
#include "ui/table/table_section.h"

#include <algorithm>

#include "output/table/dense_table.h"
#include "output/views/group_spreadsheet.h"
#include "output/views/matrix_table.h"
#include "output/views/series_spreadsheet.h"
#include "output/table/table.h"
#include "ui/table/table_pane.h"

SheetKind ClassifySheet(Table& table) {
    switch (table.GetKindCode()) {
    case kTableKindStored: return SheetKind::kStored;
    case kTableKindLabel: return SheetKind::kLabel;
    case kTableKindGroupReport: return SheetKind::kGroupReport;
    case 3: return SheetKind::kSeries;
    case 4: return SheetKind::kMatrix;
    case 5: return SheetKind::kPool;
    case kTableKindSpreadSheet:
        // Every spreadsheet view shares one code: the class tells them apart
        // (a series sheet is a matrix sheet of one column).
        if (dynamic_cast<SeriesSpreadSheet*>(&table)) return SheetKind::kSeries;
        if (dynamic_cast<MatrixTable*>(&table)) return SheetKind::kMatrix;
        return SheetKind::kGroup;
    default: break;
    }
    if (table.IsStoredTable()) return SheetKind::kStored;
    return SheetKind::kOther;
}

CanvasColour SelectedColour(CanvasColour colour) {
    if (colour == kSystemWindowColour) return kMarkColour;
    const int r = static_cast<int>(colour & 0xFF) * 8 / 10;
    const int g = static_cast<int>((colour >> 8) & 0xFF) * 8 / 10;
    const int b = static_cast<int>((colour >> 16) & 0xFF) * 8 / 10;
    return CanvasRgb(r, g, b);
}

std::string ColumnLettersOf(int column) {
    std::string letters;
    if (column < 0) return letters;
    int n = column + 1;
    while (n > 0) {
        const int digit = (n - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + digit));
        n = (n - 1) / 26;
    }
    return letters;
}

TTableWinSection::TTableWinSection(TTableSubWindow* pane, Table* table, int kind)
    : pane_(pane), table_(table), kind_(kind) {}

TTableWinSection::~TTableWinSection() = default;

TTableWinSection* TTableWinSection::Cells() const { return pane_ ? pane_->CellSection() : nullptr; }

UiFont TTableWinSection::FontFor(const LogFont& font) const {
    FontDescription description;
    description.faceName = font.faceName;
    description.height = font.height;
    description.weight = font.weight;
    description.italic = font.italic;
    description.underline = font.underline;
    const DeviceMetrics& metrics = pane_->Metrics();
    UiFont made = metrics.MakeFont(description);
    if (fontScale_ != 1.0) made.pixelHeight = static_cast<int>(made.pixelHeight * fontScale_);
    return made;
}

void TTableWinSection::MeasureFont() {
    const DeviceMetrics& metrics = pane_->Metrics();
    const UiFont font = FontFor(table_->GetTableFont());
    charHeight_ = std::max(1, metrics.TextHeight(font));
    // Column widths count characters of the labels and numbers the tables
    // hold: a character is as wide as the table measure's (the wider of a
    // word's letters and the digits), not as the narrow letters of a
    // proportional font, so that a column sized for its texts shows them
    // whole. In a font whose characters are all one width it is that width.
    const int word = metrics.TextWidth(font, "Coefficien", 10) * 2 / 17;
    const int digits = (metrics.TextWidth(font, "0123456789", 10) + 9) / 10;
    charWidth_ = std::max({1, word, digits});
    pixelsPerInch_ = metrics.LogicalPixelsPerInch();
    lineHeight_ = charHeight_ + (table_->GetGridLines() ? 1 : 0);
}

void TTableWinSection::Initialize() {
    MeasureFont();
    keepsHeights_ = table_->KeepsRowHeights() != 0;
    dragMode_ = table_->GetColumnDragMode();
    tableRows_ = table_->GetRowCount();
    const int visible = table_->CountVisibleRows(kVisibleInWindow);
    hiddenRows_ = visible != tableRows_;
    hidden_.clear();
    if (hiddenRows_) {
        for (int r = 0; r < tableRows_ && hidden_.size() <= kHiddenListLimit; ++r)
            if (Table::IsRowStyleHidden(table_->GetRowStyle(r), kVisibleInWindow)) hidden_.push_back(r);
    }
    visibleTableRows_ = visible;
    const bool stored = table_->IsStoredTable() != 0;
    displayColumns_ = table_->GetColumnCount() + (stored ? std::max(0, table_->GetEditColumnLimit()) : 0);
    displayRows_ = visible + (stored ? std::max(0, table_->GetEditRowLimit()) : 0);
    ForgetCellCache();
    BuildColumnPositions();
    BuildRowPositions();
}

void TTableWinSection::Rebuild() {
    const int oldRows = displayRows_;
    Initialize();
    if (displayRows_ != oldRows && kind_ == kCellSection) PlaceInitialCell(20);
}

void TTableWinSection::BuildColumnPositions() {
    std::vector<int>& positions = ownColumns_;
    const int count = std::max(displayColumns_ + 10, table_->GetColumnCount() + 2);
    positions.assign(static_cast<size_t>(count), 0);
    const int columns = table_->GetColumnCount();
    for (int i = 0; i + 1 < count; ++i) {
        const int width = i < columns ? table_->GetColumnWidth(i) : 120;
        const int pixels = std::max(charWidth_ * width / 10, i < columns ? HeadingWidth(i) : 0);
        positions[static_cast<size_t>(i) + 1] = positions[static_cast<size_t>(i)] + pixels;
    }
    columnPositions_ = &ownColumns_;
}

int TTableWinSection::HeadingWidth(int column) const {
    // A heading never overflows into its neighbours (heading rows restart
    // the text room), and names in capitals run wider than the characters
    // a view's widths count: the column of a view shows its headings whole
    // in the font drawn, the table's widths left as they are. A stored
    // table keeps the widths its user gave.
    if (table_->IsStoredTable()) return 0;
    const DeviceMetrics& metrics = pane_->Metrics();
    const int headingRows = std::min(table_->GetHeaderRowCount(), table_->GetRowCount());
    int widest = 0;
    for (int row = 0; row < headingRows; ++row) {
        cell* heading = table_->GetCell(column, row);
        if (!heading || heading->IsEmpty() || heading->GetKind() == kCellGraph) continue;
        const int indentPoints = heading->GetIndent();
        const std::string text = heading->GetText(0, "NA").c_str();
        // Looking at the font reloads the flyweight cell view.
        const UiFont font = FontFor(table_->GetCellLogFont(column, row));
        const int indent = indentPoints < 0 ? charWidth_ / 2 : indentPoints * pixelsPerInch_ / 72;
        widest = std::max(widest, metrics.TextWidth(font, text.c_str(), static_cast<int>(text.size())) + 2 * indent + 2);
    }
    return widest;
}

void TTableWinSection::BuildRowPositions() {
    ownRows_.clear();
    rowPositions_ = &ownRows_;
    if (!keepsHeights_) return;
    const int count = displayRows_ + 10;
    ownRows_.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i + 1 < count; ++i) {
        int next;
        if (i < visibleTableRows_) {
            next = ownRows_[static_cast<size_t>(i)] +
                   table_->GetRowHeight(DisplayRowToTableRow(i)) * lineHeight_ / 10;
        }
        else if (i == 0) {
            next = lineHeight_;
        }
        else {
            next = 2 * ownRows_[static_cast<size_t>(i)] - ownRows_[static_cast<size_t>(i) - 1];
        }
        ownRows_[static_cast<size_t>(i) + 1] = next;
    }
}

int TTableWinSection::ColumnPos(int i) const {
    const std::vector<int>& positions = *columnPositions_;
    if (i <= 0 || positions.empty()) return i <= 0 ? 0 : i * charWidth_ * 12;
    const int last = static_cast<int>(positions.size()) - 1;
    if (i <= last) return positions[static_cast<size_t>(i)];
    return positions[static_cast<size_t>(last)] + (i - last) * charWidth_ * 12;
}

int TTableWinSection::RowPos(int i) const {
    const std::vector<int>& positions = *rowPositions_;
    if (positions.empty()) return i * lineHeight_;
    if (i <= 0) return i * lineHeight_;
    const int last = static_cast<int>(positions.size()) - 1;
    if (i <= last) return positions[static_cast<size_t>(i)];
    const int step = last > 0 ? positions[static_cast<size_t>(last)] - positions[static_cast<size_t>(last) - 1]
                              : lineHeight_;
    return positions[static_cast<size_t>(last)] + (i - last) * step;
}

namespace {
// The largest index whose position is <= value, over positions that grow
// (ties: the last of equal positions, so that zero-width columns are
// passed). Past the array the step of pastStep continues.
int Bisect(const std::vector<int>& positions, int value, int pastStep) {
    if (value < 0) return -1;
    if (positions.empty()) return pastStep > 0 ? value / pastStep : 0;
    const int last = static_cast<int>(positions.size()) - 1;
    if (value >= positions[static_cast<size_t>(last)]) {
        if (pastStep <= 0) return last;
        return last + (value - positions[static_cast<size_t>(last)]) / pastStep;
    }
    const auto it = std::upper_bound(positions.begin(), positions.end(), value);
    return static_cast<int>(it - positions.begin()) - 1;
}
}  // namespace

int TTableWinSection::ColumnAtX(int x) const {
    return Bisect(*columnPositions_, x + scrollX_ - leftOffset_, charWidth_ * 12);
}

int TTableWinSection::RowAtY(int y) const {
    const int value = y + scrollY_ - topOffset_;
    if (rowPositions_->empty()) return value < 0 ? -1 : value / std::max(1, lineHeight_);
    const std::vector<int>& positions = *rowPositions_;
    const int last = static_cast<int>(positions.size()) - 1;
    const int step = last > 0 ? positions[static_cast<size_t>(last)] - positions[static_cast<size_t>(last) - 1]
                              : lineHeight_;
    return Bisect(positions, value, step);
}

void TTableWinSection::VisibleColumns(const UiRect& area, int* first, int* last) const {
    *first = std::max(0, ColumnAtX(area.left));
    *last = ColumnAtX(std::max(area.left, area.right - 1));
    *last = std::min(*last, std::max(0, displayColumns_ - 1));
    if (*last < *first) *last = *first;
}

void TTableWinSection::VisibleRows(const UiRect& area, int* first, int* last) const {
    *first = std::max(0, RowAtY(area.top));
    *last = RowAtY(std::max(area.top, area.bottom - 1));
    *last = std::min(*last, std::max(0, displayRows_ - 1));
    if (*last < *first) *last = *first;
}

UiRect TTableWinSection::CellRect(int column, int row) const {
    UiRect rect;
    rect.left = ColumnPos(column) + leftOffset_ - scrollX_;
    rect.right = ColumnPos(column + 1) + leftOffset_ - scrollX_;
    rect.top = RowPos(row) + topOffset_ - scrollY_;
    rect.bottom = RowPos(row + 1) + topOffset_ - scrollY_;
    return rect;
}

int TTableWinSection::FirstVisibleColumn() const { return std::max(0, ColumnAtX(0)); }
int TTableWinSection::FirstVisibleRow() const { return std::max(0, RowAtY(0)); }

int TTableWinSection::DisplayRowToTableRow(int row) {
    if (row < 0) return -1;
    if (!hiddenRows_) return row;
    if (row >= visibleTableRows_) return tableRows_ + (row - visibleTableRows_);
    if (hidden_.size() <= kHiddenListLimit) {
        // Few hidden rows (the label rows of a spreadsheet): step over them.
        int table = row;
        for (int h : hidden_) {
            if (h <= table) ++table;
            else break;
        }
        return table;
    }
    return table_->RowForVisibleIndex(row, kVisibleInWindow);
}

void TTableWinSection::ForgetCellCache() {
    cachedColumn_ = -1;
    cachedRow_ = -1;
    cachedCell_ = nullptr;
}

cell* TTableWinSection::CellAt(int column, int row) {
    if (column < 0 || row < 0) return nullptr;
    const int tableRow = DisplayRowToTableRow(row);
    if (column >= table_->GetColumnCount() || tableRow < 0 || tableRow >= table_->GetRowCount()) return nullptr;
    // The table's views are flyweights: the cache is valid only until the
    // next lookup, which is the only way callers use it.
    cachedColumn_ = column;
    cachedRow_ = row;
    cachedCell_ = table_->GetCell(column, tableRow);
    return cachedCell_;
}

bool TTableWinSection::IsCellEmptyAt(int column, int row) {
    cell* view = CellAt(column, row);
    return !view || view->IsEmpty();
}

uint32_t TTableWinSection::FlagsAt(int column, int row) {
    cell* view = CellAt(column, row);
    return view ? view->GetFlags() : 0;
}

void TTableWinSection::SetSelectionBlock(int firstColumn, int firstRow, int lastColumn, int lastRow) {
    std::copy(selection_, selection_ + 4, previous_);
    selection_[0] = std::min(firstColumn, lastColumn);
    selection_[1] = std::min(firstRow, lastRow);
    selection_[2] = std::max(firstColumn, lastColumn);
    selection_[3] = std::max(firstRow, lastRow);
}

bool TTableWinSection::WholeColumnsSelected() const {
    TTableWinSection* cells = Cells();
    if (!cells || selection_[0] < 0) return false;
    return cells->selection_[1] <= 0 && cells->selection_[3] >= cells->displayRows_ - 1;
}

bool TTableWinSection::WholeRowsSelected() const {
    TTableWinSection* cells = Cells();
    if (!cells || selection_[0] < 0) return false;
    int lastColumn = cells->displayColumns_ - 1;
    // A group sheet's trailing entry column is not part of a whole row.
    if (ClassifySheet(*table_) == SheetKind::kGroup) lastColumn = std::max(0, lastColumn - 1);
    return cells->selection_[0] <= 0 && cells->selection_[2] >= lastColumn;
}

void TTableWinSection::InvalidateBlock(const int* block) {
    const int* b = block ? block : selection_;
    if (b[0] < 0 || !table_) return;
    UiRect first = CellRect(b[0], std::max(0, b[1]));
    UiRect last = CellRect(b[2], b[3]);
    Invalidate(UiRect{first.left - 2, first.top - 2, last.right + 2, last.bottom + 2});
}

void TTableWinSection::InvalidateCell(int column, int row) {
    const int block[4] = {column, row, column, row};
    InvalidateBlock(block);
}
