// The sortable list control with check boxes and in-place editing.
#include "ui/list_control.h"

#include <algorithm>
#include <numeric>

namespace {
// Keeps the rows in the order they were given and shows them through a separate index order, so
// sorting does not move a row. Checks, edits and Cell all take the stored row index, whatever the
// display order. Cell hands out references, so this empty string must outlive the call.
const std::string kEmpty;
}

void CListCtrlEx::SetRows(std::vector<std::vector<std::string>> rows) {
    rows_ = std::move(rows);
    // Must follow the move, as the order is sized from the new rows. An edit in progress is then
    // dropped without being stored.
    ResetSort();
    editItem_ = editColumn_ = -1;
}

const std::string& CListCtrlEx::Cell(int item, int column) const {
    if (item < 0 || item >= RowCount()) return kEmpty;
    const auto& row = rows_[static_cast<size_t>(item)];
    return column >= 0 && column < static_cast<int>(row.size()) ? row[static_cast<size_t>(column)] : kEmpty;
}

std::vector<std::string> CListCtrlEx::DisplayLines() const {
    std::vector<std::string> lines;
    for (int item : order_) {
        // For a checked row with cells "a" and "b" the line is "[x] a  b".
        std::string line = checks_ ? (IsChecked(item) ? "[x] " : "[ ] ") : "";
        const auto& row = rows_[static_cast<size_t>(item)];
        for (size_t k = 0; k < row.size(); ++k) line += (k ? "  " : "") + row[k];
        lines.push_back(line);
    }
    return lines;
}

void CListCtrlEx::SetChecks(std::vector<unsigned char>* bytes, std::function<bool(int)> canCheck) {
    // The bytes stay the caller's and are changed in place, so they must outlive their use here.
    checks_ = bytes;
    canCheck_ = std::move(canCheck);
}

bool CListCtrlEx::IsChecked(int item) const {
    return checks_ && item >= 0 && item < static_cast<int>(checks_->size()) && (*checks_)[static_cast<size_t>(item)];
}

bool CListCtrlEx::SetCheck(int item, bool checked) {
    if (!checks_ || item < 0 || item >= static_cast<int>(checks_->size())) return false;
    // The callback can refuse checking, but unchecking does not ask it.
    if (checked && canCheck_ && !canCheck_(item)) return false;
    (*checks_)[static_cast<size_t>(item)] = checked ? 1 : 0;
    return true;
}

int CListCtrlEx::CheckedCount() const {
    if (!checks_) return 0;
    return static_cast<int>(std::count_if(checks_->begin(), checks_->end(), [](unsigned char b) { return b != 0; }));
}

void CListCtrlEx::SortBy(int column, bool ascending) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) {
        ResetSort();
        return;
    }
    std::vector<int> order;
    // SortOrder may supply its own order, which is used if it has one entry per row. Otherwise
    // cells compare as text, so "10" comes before "9".
    if (!SortOrder(column, ascending, &order) || order.size() != rows_.size()) {
        order.resize(rows_.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            // Descending swaps the operands instead of reversing the result, so equal cells keep
            // their stored order: "b", "a", "b" gives 0, 2, 1.
            return ascending ? Cell(a, column) < Cell(b, column) : Cell(b, column) < Cell(a, column);
        });
    }
    order_ = order;
    sortColumn_ = column;
}

void CListCtrlEx::ResetSort() {
    order_.resize(rows_.size());
    std::iota(order_.begin(), order_.end(), 0);
    sortColumn_ = -1;
}

bool CListCtrlEx::BeginEdit(int item, int column) {
    if (column != editableColumn_ || item < 0 || item >= RowCount()) return false;
    editItem_ = item;
    editColumn_ = column;
    return true;
}

void CListCtrlEx::EndEdit(const std::string& text, bool commit) {
    if (editItem_ < 0) return;
    const int item = editItem_, column = editColumn_;
    // Cleared before the callback runs, so that it can begin another edit.
    editItem_ = editColumn_ = -1;
    if (!commit) return;
    auto& row = rows_[static_cast<size_t>(item)];
    // Short rows grow to reach the column: two cells become four for column 3. The display order
    // is not sorted again.
    if (static_cast<int>(row.size()) <= column) row.resize(static_cast<size_t>(column) + 1);
    row[static_cast<size_t>(column)] = text;
    if (onEdited) onEdited(item, column, text);
}
