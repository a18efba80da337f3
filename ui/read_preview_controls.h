// The preview controls of the read wizard as models: the sorted list of
// column breaks (IntElem in a SortedLinkList), the preview list's break
// editing on the fixed-width page (press, drag, release and double click in
// character cells, end-of-line breaks fixed), its scroll state, the ruler's
// labels and the row divider's numbers. Drawing is the front end's.
#pragma once

#include <string>
#include <vector>

// One break: its position in pixels (a multiple of the character width) and
// 1 for an end-of-line break (the end of the last column, or of a column
// followed by a line break).
struct IntElem {
    int value = 0;
    int flag = 0;
    bool IsLess(const IntElem& other) const { return value < other.value; }
    bool IsEqual(const IntElem& other) const { return value == other.value; }
};

class SortedLinkList {
public:
    // Before the first element the new one is less than: equal values
    // follow the ones already there.
    void Insert(const IntElem& element);
    void Remove(int index);
    // The first element from start on that equals the key; -1 for none.
    int Find(const IntElem& key, int start = 0) const;
    bool Equals(const SortedLinkList& other) const;
    int Count() const { return static_cast<int>(elements_.size()); }
    const IntElem& At(int index) const { return elements_[static_cast<size_t>(index)]; }
    void Clear() { elements_.clear(); }

private:
    std::vector<IntElem> elements_;
};

class AsciiDisplayList {
public:
    AsciiDisplayList(int charWidth, int charHeight) : charWidth_(charWidth), charHeight_(charHeight) {}

    // The breaks of fixed columns: one at the running sum of the widths,
    // end-of-line where it ends the last column or a column followed by a
    // line break (breakBefore[k] marks column k). With saveForUndo the
    // breaks are kept as first shown.
    void SetBreaksFromWidths(const std::vector<int>& widths, const std::vector<unsigned char>& breakBefore,
                             bool saveForUndo);
    // The widths and line-break marks of the breaks as edited (the first
    // column never has a mark).
    void BreaksToWidths(std::vector<int>* widths, std::vector<unsigned char>* breakBefore) const;
    const SortedLinkList& Breaks() const { return breaks_; }
    // Break positions in characters.
    std::vector<int> BreakColumns() const;
    int TotalChars() const { return totalChars_; }

    // Editing with the pointer at x pixels of the client area. A press on an
    // end-of-line break gives the status message and drags nothing.
    void Press(int x);
    void Drag(int x);
    // firstOfDoubleClick: the release that begins a double click inserts
    // nothing.
    void Release(int x, bool firstOfDoubleClick = false);
    void DoubleClick(int x);
    bool IsDragging() const { return dragging_; }
    // The status message of the last edit ("" when none).
    const std::string& StatusMessage() const { return status_; }
    bool UndoEnabled() const { return !breaks_.Equals(saved_); }
    void Undo() { breaks_ = saved_; }

    // Scrolling by whole characters and rows.
    void SetClientSize(int width, int height) {
        clientWidth_ = width;
        clientHeight_ = height;
    }
    void SetRowCount(int rows) { rows_ = rows; }
    int VisibleRows() const { return charHeight_ > 0 ? clientHeight_ / charHeight_ : 0; }
    bool ShowsVerticalScrollBar() const { return rows_ > VisibleRows(); }
    void ScrollHorizontally(int characters);
    int HorizontalScroll() const { return horizontalScroll_; }
    void ScrollVertically(int rows);
    int VerticalScroll() const { return verticalScroll_; }

    // The ruler: the character positions with a number over the double
    // tick (every fifth from the scroll position on, never left of 0).
    std::vector<std::pair<int, std::string>> RulerLabels() const;
    // The divider: the row numbers of the visible rows.
    std::vector<int> DividerNumbers() const;

private:
    // The nearest character boundary to x, in characters.
    int Boundary(int x) const;

    int charWidth_;
    int charHeight_;
    SortedLinkList breaks_;
    SortedLinkList saved_;
    int totalChars_ = 0;
    bool dragging_ = false;
    int dragPosition_ = -1;
    std::string status_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int rows_ = 0;
    int horizontalScroll_ = 0;
    int verticalScroll_ = 0;
};
