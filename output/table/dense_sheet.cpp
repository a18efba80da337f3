// DenseSheet, the stored TABLE object: construction, frozen copies of other
// tables, the used extent and the stored-table overrides.
#include "output/table/dense_table.h"

#include "core/objects/nobject.h"
#include "core/text/current_error.h"
#include "output/table/label_table.h"
#include "output/table/table_measure_access.h"

// Builds stored tables that stand on their own, either as a frozen copy of another table or as a
// three-column listing of named objects, and measures how much of a sheet is in use. Both builders
// return null when an error is pending, and check again after construction so that a failed sheet
// is deleted. Cells are read through the views that GetCell loads and land in the records of the
// DenseTable store. The used extent is a snapshot, so UpdateUsedExtent has to run after cells and
// row styles are in place.
DenseSheet::DenseSheet(int columns, int rows, int columnWidth, int statisticsLayout)
    : DenseTable(columns, rows, columnWidth, statisticsLayout) {
    kind_ = kTableKindStored;
    ClearSelection();
    SetScrollPosition(0, 0);
    SetHeaderSeparatorFlag(1);
    SetTableFont(TableDefaultFont());
}

// CheckCell grows the store, so a rule set below the last row adds that row to the sheet.
void DenseSheet::SetRowRule(int row) {
    if (row < 0 || !CheckCell(0, row, 0)) return;
    for (int c = 0; c < GetColumnCount(); ++c) SetCellFlags(c, row, GetCellFlags(c, row) | kCellDoubleRule);
    MarkModified();
}

int DenseSheet::GetSelection(int values[6]) const {
    Table::GetSelection(values);
    return selectionValid_;
}

void DenseSheet::SetSelection(const int values[6]) {
    Table::SetSelection(values);
    selectionValid_ = 1;
}

void DenseSheet::GetUsedExtent(int* rowsOut, int* columnsOut, int mode) {
    auto used = [this](int c, int r) {
        cell* view = GetCell(c, r);
        if (!view) return false;
        const uint32_t flags = view->GetFlags();
        // A graph view reports itself empty even with a plot, so its kind is tested separately.
        return !view->IsEmpty() || view->GetKind() == kCellGraph || (flags & kCellDoubleRule);
    };
    int lastRow = -1;
    for (int r = GetRowCount() - 1; r >= 0 && lastRow < 0; --r) {
        if (IsRowStyleHidden(GetRowStyle(r), mode)) continue;
        // A ruled row counts as used without a look at its cells, so the extent can have rows but
        // zero columns.
        if (GetRowStyle(r) & kRowRule) {
            lastRow = r;
            break;
        }
        for (int c = 0; c < GetColumnCount(); ++c) {
            if (used(c, r)) {
                lastRow = r;
                break;
            }
        }
    }
    if (lastRow < 0) {
        *rowsOut = *columnsOut = 0;
        return;
    }
    int lastColumn = -1;
    // Hidden rows are scanned past but not counted: with lastRow 7 and two hidden rows above it,
    // rowsOut is 8 - 2 = 6.
    int hidden = 0;
    for (int r = 0; r <= lastRow; ++r) {
        if (IsRowStyleHidden(GetRowStyle(r), mode)) {
            ++hidden;
            continue;
        }
        // Columns up to lastColumn are already known to be used. Merged cells count here but not
        // in the row search, so a merge can widen the extent without lengthening it.
        for (int c = GetColumnCount() - 1; c > lastColumn; --c) {
            if (used(c, r) || (GetCellFlags(c, r) & (kCellMergeLeft | kCellMergeRight))) {
                lastColumn = c;
                break;
            }
        }
    }
    *rowsOut = lastRow + 1 - hidden;
    *columnsOut = lastColumn + 1;
}

void DenseSheet::UpdateUsedExtent() {
    int rows = 0;
    int columns = 0;
    GetUsedExtent(&rows, &columns, kVisibleInWindow);
    lastUsedRow_ = rows - 1;
    lastUsedColumn_ = columns - 1;
}

DenseSheet* DenseSheet::ConstructFrozenCopy(Table& source) {
    if (ErrorPending()) return nullptr;
    const int headerRow = source.GetHeaderRow();
    // A header row without the separator flag gets a ruled row of its own below it in the copy,
    // hence one more row.
    const bool separator = headerRow >= 0 && !source.GetHeaderSeparatorFlag();
    const int columns = source.GetColumnCount();
    int rows = source.CountVisibleRows(kVisibleInText) - source.GetFirstOutputRow();
    if (rows < 0) rows = 0;
    if (separator) ++rows;
    DenseSheet* copy = new DenseSheet(columns, rows, 100, 0);
    if (ErrorPending()) {
        delete copy;
        return nullptr;
    }
    copy->SetDisplayColumnCount(source.GetDisplayColumnCount());
    for (int c = 0; c < columns; ++c) copy->SetColumnWidth(c, source.GetColumnWidth(c));

    int target = 0;
    for (int r = source.GetFirstOutputRow(); r < source.GetRowCount() && target < rows; ++r) {
        const int style = source.GetRowStyle(r);
        if (Table::IsRowStyleHidden(style, kVisibleInText)) continue;
        for (int c = 0; c < columns; ++c) {
            cell* view = source.GetCell(c, r);
            if (!view) continue;
            CellRecord* record = copy->RecordAt(c, target);
            // CopyRecordToTable overwrites the record without freeing what it held, so it is
            // cleared first.
            record->Clear(true);
            view->CopyRecordToTable(*record, *copy, source);
            if (style & kRowRule) record->flags |= kCellDoubleRule;
        }
        // The rule has moved into the cell flags, and a row that passed the text test must not
        // stay hidden in the window of the copy.
        copy->SetRowStyle(target, style & ~(kRowLineUnder | kRowRule | kRowHiddenInWindow | kRowHiddenInText));
        copy->SetRowHeight(target, source.GetRowHeight(r));
        ++target;
        if (r == headerRow) {
            copy->SetHeaderRow(target - 1);
            if (separator && target < rows) {
                for (int c = 0; c < columns; ++c) copy->SetCellFlags(c, target, kCellDoubleRule);
                ++target;
            }
        }
    }
    // A row is left over when the separator row was reserved but the loop did not reach the header
    // row, because it is hidden or lies above the first output row.
    for (; target < rows; ++target) copy->SetRowHeight(target, 10);
    copy->SetHeaderCounts(0, 0);
    copy->SetFirstOutputRow(0);
    copy->SetStoredSettings(source.GetStoredSettings());
    copy->SetStoredWord(0, source.GetStoredWord(0));
    copy->SetStoredWord(1, source.GetStoredWord(1));
    copy->SetTableFont(source.GetTableFont());
    copy->SetGridLines(0);
    copy->SetTitle(source.GetTitle());
    copy->SetEditMode(FrozenTablesEditable() ? 1 : 0);
    copy->UpdateUsedExtent();
    return copy;
}

namespace {

// The description on one line: control characters become two blanks; at
// most 85 characters.
vstring ListedDescription(nobject& object) {
    constexpr int kLimit = 85;
    const vstring description(object.GetLabelField(0).c_str());
    vstring shown;
    // A control character adds two blanks, so the text can pass the limit by one: 84 characters
    // and a tab give 86, cut to 85 at the end.
    for (int i = 0; i < description.Length() && shown.Length() < kLimit; ++i) {
        const unsigned char c = static_cast<unsigned char>(description[i]);
        if (c < 32)
            shown.AppendChars("  ");
        else
            shown.AppendChar(static_cast<char>(c));
    }
    return shown.Length() > kLimit ? vstring(shown.Left(kLimit).c_str()) : shown;
}

}  // namespace

DenseSheet* DenseSheet::ConstructFromObjectList(const PtrList<object>& list) {
    if (ErrorPending()) return nullptr;
    const int count = list.Count();
    DenseSheet* sheet = new DenseSheet(3, count > 0 ? count : 1, 100, 0);
    if (ErrorPending()) {
        delete sheet;
        return nullptr;
    }
    sheet->SetColumnWidth(0, 200);
    sheet->SetColumnWidth(1, 80);
    sheet->SetColumnWidth(2, 600);
    int row = 0;
    for (int i = 0; i < count; ++i) {
        object* entry = list.At(i);
        // Skipped entries leave no gap, since row advances after a write: of five entries with two
        // skipped, rows 0 to 2 are filled and hiding starts at row 3.
        if (!entry || !entry->IsNamedObject()) continue;
        nobject& named = *static_cast<nobject*>(entry);
        sheet->SetText(0, row, named.GetNameText());
        sheet->SetText(1, row, CapitalisedTypeName(named));
        sheet->SetText(2, row, ListedDescription(named));
        ++row;
    }
    sheet->HideRowsFrom(row);
    sheet->SetTableFont(TableDefaultFont());
    return sheet;
}
