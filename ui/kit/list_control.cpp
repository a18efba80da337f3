// The sortable list control with check boxes and in-place editing.
#include "ui/kit/list_control.h"

#include <algorithm>
#include <numeric>

#include "core/text/current_error.h"
#include "ui/kit/event_driver.h"
#include "ui/kit/status_bar.h"

namespace {
// Cell returns a reference, so a missing cell needs an object that outlives the call.
const std::string kEmpty;
}

// The rows are moved in before Unsort, which sizes the order from them. Turned round, the order
// would still have the length of the old rows.
void CListCtrlEx::SetRows(std::vector<std::vector<std::string>> rows) {
    rows_ = std::move(rows);
    // The order follows the rows whatever is pending.
    Unsort();
    // An edit in progress is dropped without a commit, since its item index belonged to the old
    // rows.
    editItem_ = editColumn_ = -1;
}

// Rows may differ in length: a column past the end of a short row reads as empty text, so sorting
// needs no check of its own.
const std::string& CListCtrlEx::Cell(int item, int column) const {
    if (item < 0 || item >= RowCount()) return kEmpty;
    const auto& row = rows_[static_cast<size_t>(item)];
    return column >= 0 && column < static_cast<int>(row.size()) ? row[static_cast<size_t>(column)] : kEmpty;
}

std::vector<std::string> CListCtrlEx::DisplayLines() const {
    std::vector<std::string> lines;
    for (int item : order_) {
        std::string line = checks_ ? (IsChecked(item) ? "[x] " : "[ ] ") : "";
        const auto& row = rows_[static_cast<size_t>(item)];
        for (size_t k = 0; k < row.size(); ++k) line += (k ? "  " : "") + row[k];
        lines.push_back(line);
    }
    return lines;
}

void CListCtrlEx::SetChecks(std::vector<unsigned char>* bytes, std::function<bool(int)> canCheck) {
    checks_ = bytes;
    canCheck_ = std::move(canCheck);
}

bool CListCtrlEx::IsChecked(int item) const {
    // The bytes belong to the caller and may be fewer than the rows; an item beyond them counts as
    // unchecked.
    return checks_ && item >= 0 && item < static_cast<int>(checks_->size()) && (*checks_)[static_cast<size_t>(item)];
}

bool CListCtrlEx::SetCheck(int item, bool checked) {
    if (!checks_ || item < 0 || item >= static_cast<int>(checks_->size())) return false;
    // Only checking asks canCheck_; clearing a box in range goes through even for an item it
    // refuses.
    if (checked && canCheck_ && !canCheck_(item)) return false;
    (*checks_)[static_cast<size_t>(item)] = checked ? 1 : 0;
    return true;
}

int CListCtrlEx::CheckedCount() const {
    if (!checks_ || ErrorPending()) return 0;
    return static_cast<int>(std::count_if(checks_->begin(), checks_->end(), [](unsigned char b) { return b != 0; }));
}

void CListCtrlEx::SortBy(int column, bool ascending) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) {
        Unsort();
        return;
    }
    std::vector<int> order;
    // An order from SortOrder is taken only when it has one entry per row. Its entries are not
    // checked, and DisplayLines indexes the rows with them, so they must be valid items.
    if (!SortOrder(column, ascending, &order) || order.size() != rows_.size()) {
        order.resize(rows_.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            // Descending swaps the operands instead of reversing the result, so equal cells stay
            // in item order both ways. Texts compare character by character: "10" comes before
            // "9".
            return ascending ? Cell(a, column) < Cell(b, column) : Cell(b, column) < Cell(a, column);
        });
    }
    order_ = order;
    sortColumn_ = column;
}

void CListCtrlEx::ResetSort() {
    if (!ErrorPending()) Unsort();
}

void CListCtrlEx::Unsort() {
    order_.resize(rows_.size());
    std::iota(order_.begin(), order_.end(), 0);
    sortColumn_ = -1;
}

bool CListCtrlEx::BeginEdit(int item, int column) {
    if (ErrorPending() || column != editableColumn_ || item < 0 || item >= RowCount()) return false;
    editItem_ = item;
    editColumn_ = column;
    return true;
}

void CListCtrlEx::EndEdit(const std::string& text, bool commit) {
    if (editItem_ < 0) return;
    const int item = editItem_, column = editColumn_;
    // The edit is closed before onEdited runs, so the callback sees no edit in progress and may
    // begin one.
    editItem_ = editColumn_ = -1;
    if (!commit) return;
    auto& row = rows_[static_cast<size_t>(item)];
    // A short row grows with empty cells: one cell edited at column 3 becomes four.
    if (static_cast<int>(row.size()) <= column) row.resize(static_cast<size_t>(column) + 1);
    row[static_cast<size_t>(column)] = text;
    auto record = std::find_if(edited_.begin(), edited_.end(),
                               [&](const EditedCell& cell) { return cell.row == item && cell.column == column; });
    if (record == edited_.end()) edited_.push_back(EditedCell{item, static_cast<short>(column), text});
    else if (record->text != text) record->text = text;
    if (onEdited) onEdited(item, column, text);
}

// The pointer leads into the edit records and may dangle once another cell is edited and a record
// is added.
const std::string* CListCtrlEx::EditedText(int item, int column) const {
    for (const EditedCell& cell : edited_)
        if (cell.row == item && cell.column == column) return &cell.text;
    return nullptr;
}

int CListCtrlEx::OnColumnClick(int column) {
    if (ErrorPending() || rows_.empty() || column < 0 || column >= static_cast<int>(columns_.size())) return sortState_;
    const int previous = sortColumn_;
    // The cycle on one column is 1, 2, 0. It compares with sortColumn_, which Unsort sets to -1,
    // so the first click after a reset starts at 1 whatever sortState_ still holds.
    int state = column == previous ? (sortState_ + 1) % 3 : 1;
    if (state == 0) Unsort();
    else SortBy(column, state == 1);
    if (sortColumn_ < 0) state = 0;
    headerImages_.resize(columns_.size(), 0);
    // The old image is cleared before the new one is set; on a repeated click both are the same
    // column, and the other order would wipe the new state.
    if (previous >= 0 && previous < static_cast<int>(headerImages_.size())) headerImages_[static_cast<size_t>(previous)] = 0;
    headerImages_[static_cast<size_t>(column)] = state;
    sortState_ = state;
    return state;
}

int CListCtrlEx::HeaderImage(int column) const {
    return column >= 0 && column < static_cast<int>(headerImages_.size()) ? headerImages_[static_cast<size_t>(column)] : 0;
}

bool CListCtrlEx::OnCheckClick(int item) {
    if (!checks_ || item < 0 || item >= static_cast<int>(checks_->size())) return false;
    if (canCheck_ && !canCheck_(item)) {
        (*checks_)[static_cast<size_t>(item)] = 0;
        ShowStatusMessage("Item selection cannot be changed");
        return false;
    }
    (*checks_)[static_cast<size_t>(item)] = IsChecked(item) ? 0 : 1;
    return true;
}

int CListCtrlEx::MoveEdit(int key, int repeat, const std::string& text) {
    if (editItem_ < 0) return -1;
    const int column = editColumn_;
    // The edit is kept as an item, but keys move it by display position, so the item is looked up
    // in the sort order first.
    const int position = static_cast<int>(std::find(order_.begin(), order_.end(), editItem_) - order_.begin());
    int step = 0;
    switch (key) {
        case kKeyReturn:
        case kKeyDown: step = 1; break;
        case kKeyUp: step = -1; break;
        case kKeyPageDown: step = rowsPerPage * std::max(1, repeat); break;
        case kKeyPageUp: step = -rowsPerPage * std::max(1, repeat); break;
        // Any other key leaves the edit open and its text uncommitted.
        default: return position;
    }
    EndEdit(text, true);
    // With 25 rows and 10 to a page, Page Down from position 18 aims at 28 and stops at 24. The
    // commit does not sort again by itself.
    const int moved = std::clamp(position + step, 0, RowCount() - 1);
    BeginEdit(ItemAt(moved), column);
    return moved;
}
