// CListCtrlEx, the sortable list control of the kit as a model: columns
// with their captions and widths, rows of cell texts shown in a sort order,
// check boxes bound to the caller's selection bytes, and in-place editing
// of a cell. A desktop front end draws it; dialogs show it through a list
// box control whose items are its rows as text.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CListCtrlEx {
public:
    virtual ~CListCtrlEx() = default;

    struct Column {
        std::string caption;
        int width = 0;
    };
    void InsertColumn(const std::string& caption, int width) { columns_.push_back({caption, width}); }
    const std::vector<Column>& Columns() const { return columns_; }

    // The rows in item order; the sort order is reset.
    void SetRows(std::vector<std::vector<std::string>> rows);
    void DeleteAllItems() { SetRows({}); }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The item shown at display position i.
    int ItemAt(int position) const { return order_[static_cast<size_t>(position)]; }
    const std::string& Cell(int item, int column) const;
    // The rows in display order, each "[x] " or "[ ] " (with check boxes)
    // and its cells joined by two blanks.
    std::vector<std::string> DisplayLines() const;

    // Check boxes over the caller's bytes (one per item; null: no checks);
    // an item that canCheck refuses keeps its box clear.
    void SetChecks(std::vector<unsigned char>* bytes, std::function<bool(int)> canCheck);
    bool HasChecks() const { return checks_ != nullptr; }
    bool IsChecked(int item) const;
    // False when the item cannot be checked.
    bool SetCheck(int item, bool checked);
    bool ToggleCheck(int item) { return SetCheck(item, !IsChecked(item)); }
    int CheckedCount() const;

    // Sorts the display by a column's texts (a stable sort); a derived list
    // may give its own order (SortOrder). Resets to the item order when the
    // column does not exist.
    void SortBy(int column, bool ascending);
    // Back to the item order.
    void ResetSort();
    int SortColumn() const { return sortColumn_; }

    // In-place editing of a cell of an editable column: Begin fails for a
    // column that is not editable; End stores the text (commit) or drops it.
    void SetEditableColumn(int column) { editableColumn_ = column; }
    bool BeginEdit(int item, int column);
    bool IsEditing() const { return editItem_ >= 0; }
    void EndEdit(const std::string& text, bool commit);
    // Told of a committed edit.
    std::function<void(int item, int column, const std::string& text)> onEdited;

protected:
    // The display order of a sort, or false for the text order.
    virtual bool SortOrder(int /*column*/, bool /*ascending*/, std::vector<int>* /*order*/) { return false; }

private:
    std::vector<Column> columns_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<int> order_;
    std::vector<unsigned char>* checks_ = nullptr;
    std::function<bool(int)> canCheck_;
    int sortColumn_ = -1;
    int editableColumn_ = -1;
    int editItem_ = -1;
    int editColumn_ = -1;
};
