// The row walk and cell text shared by the output filters.
#include "output/filters/filter_cells.h"

#include "output/filters/output_filter.h"
#include "output/output_front_end_access.h"
#include "output/table/table.h"
#include "output/table/table_measure_access.h"

FilterRowWalk::FilterRowWalk(Table& table, int firstRow) : table_(table), row_(firstRow < 0 ? 0 : firstRow) {
    while (row_ < table_.GetRowCount() && Table::IsRowStyleHidden(table_.GetRowStyle(row_), kVisibleInWindow)) ++row_;
}

void FilterRowWalk::Next() {
    if (row_ >= table_.GetRowCount()) return;
    ++row_;
    while (row_ < table_.GetRowCount() && Table::IsRowStyleHidden(table_.GetRowStyle(row_), kVisibleInWindow)) ++row_;
}

int FilterCellText(Table& table, int column, int row, const TableWriteRequest& request, vstring& out) {
    out.Clear();
    if (row >= table.GetRowCount() || column >= table.GetColumnCount()) return 0;
    cell* view = table.GetCell(column, row);
    if (!view) return 0;
    const uint32_t flags = view->GetFlags();
    if ((flags & (kCellMergeLeft | kCellMergeRight)) && !(flags & kCellMergeContent)) return 0;
    if (view->IsEmpty()) {
        if (view->GetKind() != kCellGraph) return 0;
        out = view->GetDefaultText(table.GetColumnWidth(column) / 10);
        return 1;
    }
    // A missing number without a text of its own shows as the cell shows it,
    // except at full precision, where it is left empty.
    const char* na = request.naText ? request.naText : (request.fullPrecision ? "" : "NA");
    out = view->GetText(request.fullPrecision, na);
    return 1;
}

int FontLineHeight(int points) {
    const int perInch = ScreenPixelsPerInch();
    const long long scaled = static_cast<long long>(perInch) * points;
    return static_cast<int>((scaled + 36) / 72);
}
