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
    // Back to the item order (nothing while an error is pending; neither
    // does a header click, an edit or the count of checks then).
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

    // --- header clicks, check clicks, edit records and edit moves --------------------------
    // A click on a column's header: the same column cycles ascending,
    // descending, unsorted; another column starts ascending. The header
    // images follow (0 none, 1 ascending, 2 descending). The new state.
    int OnColumnClick(int column);
    int SortState() const { return sortState_; }
    int HeaderImage(int column) const;
    // A click on an item's check box: flips it, or when the item may not
    // change clears it and says "Item selection cannot be changed" in the
    // status bar (false).
    bool OnCheckClick(int item);
    // One record per edited cell, holding its latest text.
    struct EditedCell {
        int row = -1;
        short column = -1;
        std::string text;
    };
    const std::vector<EditedCell>& EditedCells() const { return edited_; }
    // The edited text of a cell, or null when it was never edited.
    const std::string* EditedText(int item, int column) const;
    // Keys of the in-place editor that move it: Enter and Down a row down,
    // Up a row up, Page Down and Page Up by the rows of a page (times the
    // repeat); held inside the rows. The edit ends (committing the text)
    // and starts again on the new row. The display position edited after.
    int MoveEdit(int key, int repeat, const std::string& text);
    int EditItem() const { return editItem_; }
    int rowsPerPage = 10;

protected:
    // The display order of a sort, or false for the text order.
    virtual bool SortOrder(int /*column*/, bool /*ascending*/, std::vector<int>* /*order*/) { return false; }

private:
    void Unsort();
    std::vector<Column> columns_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<int> order_;
    std::vector<unsigned char>* checks_ = nullptr;
    std::function<bool(int)> canCheck_;
    int sortColumn_ = -1;
    int editableColumn_ = -1;
    int editItem_ = -1;
    int editColumn_ = -1;
    int sortState_ = 0;
    std::vector<int> headerImages_;
    std::vector<EditedCell> edited_;
};
