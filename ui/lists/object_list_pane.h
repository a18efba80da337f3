// TListSubWindow, the owner-drawn pane that lists objects with their type
// icons in details mode (one object a row with its description) or column
// mode (names in columns, top to bottom then left to right): metrics and
// layout from the object-list font, hit tests, selection by mouse (plain,
// Shift and Ctrl clicks, drags that scroll while the pointer is outside)
// and by keyboard (navigation keys, jump letters, Space), and painting with
// names cut to their column.
#pragma once

#include <string>
#include <vector>

#include "ui/kit/canvas.h"
#include "ui/kit/event_driver.h"
#include "ui/kit/sub_window.h"

// One row of the list.
struct ListEntry {
    std::string name;
    // The object's type code, or a list code of special rows (200 up).
    int listCode = 0;
    // Details mode: text after the name column; code 1 and a count byte
    // move the text right by count tab units.
    std::string description;
    // Navigable objects are the ones the keyboard visits (hidden ones are not).
    bool navigable = true;
    CanvasColour colour = 0;
};

// The width of a name column in the font: truncate(width of a 49-character
// sample x 18 / 49) + 23, the sample upper-cased unless names are drawn in
// lower case.
int MeasureListColumnWidth(const DeviceMetrics& metrics, const UiFont& font, bool lowerCase);

// The icon's bitmap of a list code ("" for none).
const char* ListIconName(int listCode);

// The timer of drags beyond the pane, and its period.
constexpr int kListDragTimer = 991;
constexpr int kListDragPeriodMs = 60;
// Repainting more changed rows than this repaints the whole list once.
constexpr int kListRowRepaintLimit = 200;

class Table;

// The printed form of a list: a header row "Name" and "Description", then
// one row per item with its name as listed (lower case when the list draws
// it so) and its description, whose column marks start further columns.
// The caller owns the table.
Table* ListTable(const std::vector<ListEntry>& items, bool lowerCase);

class TListSubWindow : public TSubWindow, public InputTarget {
public:
    TListSubWindow(TBaseWindow* owner, const DeviceMetrics& metrics = ScreenMetrics());
    // A list that is the pane of an object's view (which the window may
    // hand to it to own).
    TListSubWindow(TBaseWindow* owner, viewObject* view, const DeviceMetrics& metrics);

    // --- items and selection -------------------------------------------------------------------
    // The items; the selection keeps the names that are still listed.
    void SetItems(std::vector<ListEntry> items);
    const std::vector<ListEntry>& Items() const { return items_; }
    int ItemCount() const { return static_cast<int>(items_.size()); }
    bool IsSelected(int index) const { return selected_[static_cast<size_t>(index)] != 0; }
    std::vector<int> SelectedIndexes() const;
    std::vector<std::string> SelectedNames() const;
    void SelectNames(const std::vector<std::string>& names);
    void SelectAll() override;
    // Esc: the selection cleared, anchor and focus forgotten.
    void DeselectAll();
    int AnchorIndex() const { return anchor_; }
    int FocusIndex() const { return focus_; }

    // --- metrics and layout --------------------------------------------------------------------
    // The object-list font measured: line height, column width, header.
    void UpdateMetrics(const UiFont& font);
    int OnCreated() override;
    // Rows, columns and scroll ranges for a client area of width x height.
    void Layout(int width, int height);
    void Redraw() override;
    void MoveTo(int x, int y, int width, int height) override;
    void ToggleDetails();
    // The window's "Details+/-" item reaches the list through the panes'
    // label toggle.
    void ToggleLabels() override { ToggleDetails(); }
    bool DetailsMode() const { return details_; }
    void SetDetailsMode(bool details) { details_ = details; }
    void SetLowerCaseNames(bool lower) { lowerCase_ = lower; }
    void SetNameColumnPercent(int percent) { nameColumnPercent_ = percent; }
    // Text lines of the header strip (two unless a pane says otherwise);
    // takes effect at the next measurement.
    void SetHeaderRows(int rows) { headerRows_ = rows; }
    int LineHeight() const { return lineHeight_; }
    int ColumnWidth() const { return columnWidth_; }
    int HeaderHeight() const { return headerHeight_; }
    int RowsPerColumn() const { return rowsPerColumn_; }
    int VisibleColumns() const { return visibleColumns_; }
    int HorizontalRange() const { return horizontalRange_; }
    int VerticalRange() const { return verticalRange_; }
    int FirstColumn() const { return firstColumn_; }
    int FirstRow() const { return firstRow_; }
    int FirstVisibleItem() const { return firstVisible_; }
    int LastVisibleItem() const { return lastVisible_; }
    int ClientWidth() const { return width_; }
    int ClientHeight() const { return height_; }

    // -99 outside the items; in the header the complement of the row
    // (-1 first line, -2 second); else the item's index.
    virtual int HitTest(int x, int y) const;
    // Scrolls to a column and row (clamped to the ranges).
    void ScrollTo(int column, int row);
    void EnsureVisible(int index);

    // --- input -----------------------------------------------------------------------------------
    void ButtonDown(int x, int y, unsigned modifiers) override;
    void ButtonUp(int x, int y, unsigned modifiers) override;
    void MouseMove(int x, int y, unsigned modifiers) override;
    void DoubleClick(int x, int y, unsigned modifiers) override;
    void RightButtonDown(int x, int y, unsigned modifiers) override;
    void KeyDown(int key, unsigned modifiers, int repeat) override;
    void KeyUp(int key, unsigned modifiers) override;
    void Timer(int timerId) override;
    void KillFocus() override;
    ViewRequests& Requests() { return requests_; }

    // --- painting ----------------------------------------------------------------------------------
    // The items on screen, and the rest of the pane cleared.
    void PaintItems(Canvas& canvas);
    // The name as the row shows it (cut to its column in column mode).
    std::string ShownName(int index) const;
    int WholeRepaints() const { return wholeRepaints_; }
    int RowRepaints() const { return rowRepaints_; }
    void ResetRepaintCounts() { wholeRepaints_ = rowRepaints_ = 0; }
    int GetContentKind() override { return kPaneObjectList; }
    // Prints the list as a table (ListTable) in its own job, to the file
    // PrintedFileName gives for the window's title.
    void Print() override;
    // Whether the list's print asks where it goes first (a window's list,
    // printed at its user's asking).
    virtual bool AsksBeforePrinting() const { return false; }

protected:
    // What the owner does: open the item (double click, Enter), delete or
    // rename the selection, and learn of a changed selection.
    virtual void OpenItem(int) {}
    virtual void DeleteSelection() {}
    virtual void RenameSelection() {}
    virtual void SelectionChanged() {}
    // The items listed now (called at every layout); the default keeps them.
    virtual void RefreshItems() {}
    // Drawn above the items (the workfile window's range and sample lines).
    virtual void DrawHeader(Canvas&) {}
    // Drawn over the items last (the workfile window's page tabs).
    virtual void DrawFooter(Canvas&) {}
    void Beep();
    const DeviceMetrics& metrics_;
    UiFont font_;

private:
    void SetSelected(int index, bool on, std::vector<int>* changed);
    void SetAllSelected(bool on);
    void RepaintRows(const std::vector<int>& changed);
    void SelectRange(int from, int to, std::vector<int>* changed);
    void ExtendDrag(int x, int y);
    int NavigableStep(int from, int steps) const;
    int FirstNavigable() const;
    int LastNavigable() const;
    int NameWidth(const std::string& text) const;

    std::vector<ListEntry> items_;
    std::vector<char> selected_;
    bool details_ = true;
    bool lowerCase_ = true;
    int lineHeight_ = 14;
    int textShift_ = 0;
    int iconOffset_ = 1;
    int columnWidth_ = 100;
    int headerRows_ = 2;
    int headerHeight_ = 31;
    int dialogFontHeight_ = 13;
    int rowsPerColumn_ = 1;
    int visibleColumns_ = 1;
    int rowsInUse_ = 0;
    int horizontalRange_ = 0;
    int verticalRange_ = 0;
    int firstColumn_ = 0;
    int firstRow_ = 0;
    int firstVisible_ = 0;
    int lastVisible_ = 0;
    int tabUnit_ = 5;
    int nameColumnPercent_ = 100;
    int width_ = 0;
    int height_ = 0;
    // Drag state.
    bool dragging_ = false;
    bool toggleDrag_ = false;
    int rangeStart_ = -1;
    int rangeEnd_ = -1;
    int lastX_ = 0;
    int lastY_ = 0;
    int anchor_ = -1;
    int focus_ = -1;
    bool ctrlHeld_ = false;
    bool shiftHeld_ = false;
    ViewRequests requests_;
    int wholeRepaints_ = 0;
    int rowRepaints_ = 0;
};
