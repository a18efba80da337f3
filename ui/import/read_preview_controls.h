// The preview controls of the read wizard as models: the sorted list of
// column breaks (IntElem in a SortedLinkList), the preview list's break
// editing on the fixed-width page (press, drag, release and double click in
// character cells, end-of-line breaks fixed), its scroll state, the ruler's
// labels and the row divider's numbers; and the drawing of the list's rows,
// the ruler, the divider and the column header strip.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi_types.h"

class TextReadPreview;
namespace platform {
class DeviceContext;
}

// The system colours the preview controls draw with (0x00BBGGRR).
namespace preview_colour {
constexpr platform::ColorRef kWindow = 0xFFFFFF;
constexpr platform::ColorRef kWindowText = 0x000000;
constexpr platform::ColorRef kButtonFace = 0xF0F0F0;
constexpr platform::ColorRef kButtonShadow = 0xA0A0A0;
constexpr platform::ColorRef kHighlightText = 0xFFFFFF;
}  // namespace preview_colour

// The colour num/den of the way from one colour to another, each component
// rounded toward zero.
platform::ColorRef BlendColour(platform::ColorRef from, platform::ColorRef to, int num, int den);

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

    // Display flags of the list (the page's preview flags).
    static constexpr int kWholeLines = 1;
    static constexpr int kRawNames = 2;
    static constexpr int kEditBreaks = 256;
    // After a refresh: the flags, the rows shown (the preview's header rows
    // first with whole lines or raw names, else the data rows only), the
    // gap between columns and the total width. Without break editing the
    // breaks mark the columns' ends, for display only; with it they are
    // the caller's (SetBreaksFromWidths).
    void Fill(TextReadPreview& preview, int flags);
    int DisplayFlags() const { return flags_; }
    int SkippedRows() const { return skipped_; }
    int ShownRows() const { return rows_; }
    int CharWidth() const { return charWidth_; }
    int CharHeight() const { return charHeight_; }
    // The window colour while breaks are edited, the dialog's otherwise.
    platform::ColorRef Background() const;
    // Draws list row `row` across the context, one character height tall
    // from y = 0; selectedColumn (-1 none) is the last page's choice.
    void DrawRow(platform::DeviceContext& dc, TextReadPreview& preview, int row, int selectedColumn) const;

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

    // The left edge of each preview column in characters and the edge
    // after the last (display widths plus the gap).
    std::vector<int> ColumnEdges(TextReadPreview& preview) const;

private:
    // The nearest character boundary to x, in characters.
    int Boundary(int x) const;
    int flags_ = 0;
    int skipped_ = 0;
    int gap_ = 1;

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

// The ruler over the fixed-width page's list: a tick at every character
// cell from the scroll position, a quarter of the height long; at every
// fifth a double tick half the height long with its number above.
void DrawAsciiRuler(platform::DeviceContext& dc, const AsciiDisplayList& list);
// The row numbers of the visible rows beside the list, right-aligned 5
// pixels from the right edge, with a 4-pixel tick at each row's foot.
void DrawAsciiDivider(platform::DeviceContext& dc, const AsciiDisplayList& list);
// The last page's strip of column names: one cell per column, (display
// width + 1) characters wide; the selected one filled with the button
// shadow and written in the highlight text colour, the others framed.
void DrawAsciiColumnHeader(platform::DeviceContext& dc, const AsciiDisplayList& list, TextReadPreview& preview,
                           int selectedColumn);
// The column whose header cell holds x (pixels of the strip), -1 for none.
int AsciiColumnHeaderHit(const AsciiDisplayList& list, TextReadPreview& preview, int x);
