// The read wizard's column breaks, their editing and the preview's ruler,
// divider and scroll state.
#include "ui/import/read_preview_controls.h"

#include <algorithm>

#include "import/text_read_preview.h"
#include "platform/device_context.h"

using platform::ColorRef;
using platform::DeviceContext;

namespace {

// The list's fixed-pitch font (8 points) and the ruler's 7-point face.
platform::FontSpec ListFont(const DeviceContext& dc) {
    platform::FontSpec font;
    // Rounds 8 points to whole pixels: at 96 pixels per inch (768 + 36) / 72 gives 11. The
    // negative sign asks for a character height rather than a cell height, as in GDI fonts.
    font.height = -(8 * dc.LogPixelsY() + 36) / 72;
    font.faceName = "Monospace";
    return font;
}

platform::FontSpec RulerFont(const DeviceContext& dc) {
    platform::FontSpec font;
    font.height = -(7 * dc.LogPixelsY() + 36) / 72;
    font.faceName = "arial";
    return font;
}

void VerticalLine(DeviceContext& dc, int x, int top, int bottom, ColorRef colour) {
    // An empty or inverted span draws nothing, which covers rulers too low for a tick.
    if (bottom > top) dc.FillRect(platform::Rect{x, top, x + 1, bottom}, colour);
}

}  // namespace

// Works on each component separately, and the step may be negative. From white (255) to black,
// 5/12 of the way gives 255 + (-1275 / 12) = 255 - 106 = 149. The denominator must not be zero.
ColorRef BlendColour(ColorRef from, ColorRef to, int num, int den) {
    auto part = [&](int a, int b) { return a + (b - a) * num / den; };  // integer division truncates toward zero
    return platform::Rgb(part(platform::RedOf(from), platform::RedOf(to)),
                         part(platform::GreenOf(from), platform::GreenOf(to)),
                         part(platform::BlueOf(from), platform::BlueOf(to)));
}

// The list stays ascending by position. When no element is greater, the search ends at end() and
// the new element is appended.
void SortedLinkList::Insert(const IntElem& element) {
    auto at = std::find_if(elements_.begin(), elements_.end(), [&](const IntElem& e) { return element.IsLess(e); });
    elements_.insert(at, element);
}

// An index outside the list, such as the -1 that Find returns, leaves the list unchanged.
void SortedLinkList::Remove(int index) {
    if (index >= 0 && index < Count()) elements_.erase(elements_.begin() + index);
}

// Matches on the position alone. Callers therefore pass a key with flag 0 and read the real flag
// from the element found.
int SortedLinkList::Find(const IntElem& key, int start) const {
    for (int i = std::max(start, 0); i < Count(); ++i)
        if (elements_[static_cast<size_t>(i)].IsEqual(key)) return i;
    return -1;
}

// IsEqual compares positions only, so the end-of-line flags are compared separately. UndoEnabled
// depends on this to tell edited breaks from the saved ones.
bool SortedLinkList::Equals(const SortedLinkList& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (!At(i).IsEqual(other.At(i)) || At(i).flag != other.At(i).flag) return false;
    return true;
}

// Widths 5, 3, 4 with breakBefore 0, 0, 1 and 8-pixel characters give breaks at 40, 64 and 96. The
// one at 64 is end-of-line because the third column starts a new line, and the one at 96 because
// it is the last.
void AsciiDisplayList::SetBreaksFromWidths(const std::vector<int>& widths, const std::vector<unsigned char>& breakBefore,
                                           bool saveForUndo) {
    breaks_.Clear();
    int sum = 0;
    for (size_t k = 0; k < widths.size(); ++k) {
        sum += widths[k];
        const bool last = k + 1 == widths.size();
        // breakBefore may be shorter than widths; a column without an entry counts as having no
        // line break before it.
        const bool lineBreakNext = k + 1 < breakBefore.size() && breakBefore[k + 1];
        breaks_.Insert(IntElem{sum * charWidth_, last || lineBreakNext ? 1 : 0});
    }
    // Lines longer than the columns leave room for new breaks after them.
    totalChars_ = std::max(totalChars_, sum);
    // A copy, so later edits of breaks_ don't reach what Undo restores.
    if (saveForUndo) saved_ = breaks_;
}

// The inverse of SetBreaksFromWidths: breaks at characters 5, 8 and 12 become widths 5, 3 and 4.
// Each break closes one column, so text after the last break belongs to none, and an empty list
// gives two empty vectors. The character width must not be zero.
void AsciiDisplayList::BreaksToWidths(std::vector<int>* widths, std::vector<unsigned char>* breakBefore) const {
    widths->assign(static_cast<size_t>(breaks_.Count()), 0);
    breakBefore->assign(static_cast<size_t>(breaks_.Count()), 0);
    int previous = 0;
    for (int i = 0; i < breaks_.Count(); ++i) {
        const int position = breaks_.At(i).value / charWidth_;
        (*widths)[static_cast<size_t>(i)] = position - previous;
        previous = position;
        // A column after the first takes its break's line-break mark.
        if (i > 0) (*breakBefore)[static_cast<size_t>(i)] = breaks_.At(i - 1).flag ? 1 : 0;
    }
}

std::vector<int> AsciiDisplayList::BreakColumns() const {
    std::vector<int> columns;
    for (int i = 0; i < breaks_.Count(); ++i) columns.push_back(breaks_.At(i).value / charWidth_);
    return columns;
}

// Adding half a character rounds to the nearest boundary. With 8-pixel characters and a scroll of
// 10, x = 19 gives 103 / 8 = 12 and x = 20 gives 104 / 8 = 13.
int AsciiDisplayList::Boundary(int x) const {
    return (x + horizontalScroll_ * charWidth_ + charWidth_ / 2) / charWidth_;
}

// Starts a drag whether or not a break lies under the pointer: an existing one is picked up, and
// on an empty spot the drag carries a new one.
void AsciiDisplayList::Press(int x) {
    status_.clear();
    const int position = Boundary(x);
    // Past the text no break can start.
    if (position > totalChars_) return;
    const int found = breaks_.Find(IntElem{position * charWidth_, 0});
    if (found >= 0 && breaks_.At(found).flag) {
        status_ = "End of line breaks cannot be moved";
        return;
    }
    // The break leaves the list while it is dragged, so DrawRow shows it as the dotted line alone.
    // Release puts it back at its new place.
    if (found >= 0) breaks_.Remove(found);
    dragging_ = true;
    dragPosition_ = position;
}

void AsciiDisplayList::Drag(int x) {
    // A pointer outside the text holds the break at its nearer end, 0 or totalChars_.
    if (dragging_) dragPosition_ = std::clamp(Boundary(x), 0, totalChars_);
}

void AsciiDisplayList::Release(int x, bool firstOfDoubleClick) {
    if (!dragging_) return;
    dragging_ = false;
    // The final place comes from the release point itself, so a release without any Drag before it
    // still lands correctly.
    const int position = std::clamp(Boundary(x), 0, totalChars_);
    dragPosition_ = -1;
    // A break that the press picked up stays removed here, so a double click on it deletes it even
    // though DoubleClick then finds nothing.
    if (firstOfDoubleClick) return;
    const IntElem element{position * charWidth_, 0};
    // Dropping a break on another merges the two, and the one already there keeps its flag. This
    // is what keeps positions free of duplicates during editing.
    if (breaks_.Find(element) < 0) breaks_.Insert(element);
}

void AsciiDisplayList::DoubleClick(int x) {
    status_.clear();
    const int found = breaks_.Find(IntElem{Boundary(x) * charWidth_, 0});
    if (found < 0) return;
    if (breaks_.At(found).flag) {
        status_ = "End of line breaks cannot be moved";
        return;
    }
    breaks_.Remove(found);
}

void AsciiDisplayList::ScrollHorizontally(int characters) {
    const int visible = charWidth_ > 0 ? clientWidth_ / charWidth_ : 0;
    // The extra character leaves room for the line that closes the last column. With 100
    // characters and 80 visible, the scroll runs from 0 to 21.
    const int maximum = std::max(0, totalChars_ + 1 - visible);
    horizontalScroll_ = std::clamp(horizontalScroll_ + characters, 0, maximum);
}

void AsciiDisplayList::ScrollVertically(int rows) {
    // The last row stops at the foot of the list: 30 rows with 20 visible scroll by at most 10.
    const int maximum = std::max(0, rows_ - VisibleRows());
    verticalScroll_ = std::clamp(verticalScroll_ + rows, 0, maximum);
}

std::vector<std::pair<int, std::string>> AsciiDisplayList::RulerLabels() const {
    std::vector<std::pair<int, std::string>> labels;
    const int visible = charWidth_ > 0 ? clientWidth_ / charWidth_ : 0;
    // Runs one position past the whole characters that fit. A scroll of 3 with 10 visible covers 3
    // to 13 and labels 5 and 10.
    for (int position = horizontalScroll_; position <= horizontalScroll_ + visible; ++position)
        if (position % 5 == 0) labels.emplace_back(position, std::to_string(position));
    return labels;
}

// Numbers count from 1 over the shown rows, so a scroll of 4 starts at 5. The list ends early when
// fewer rows remain than fit.
std::vector<int> AsciiDisplayList::DividerNumbers() const {
    std::vector<int> numbers;
    for (int row = 0; row < VisibleRows() && verticalScroll_ + row < rows_; ++row)
        numbers.push_back(verticalScroll_ + row + 1);
    return numbers;
}

// --- filling and drawing --------------------------------------------------------------------

std::vector<int> AsciiDisplayList::ColumnEdges(TextReadPreview& preview) const {
    // Holds one edge more than there are columns: widths 5 and 3 with a gap of 1 give 0, 6, 10.
    // DrawRow reads edge column + 1 without a check because of this.
    std::vector<int> edges{0};
    for (int column = 0; column < preview.Columns(); ++column)
        edges.push_back(edges.back() + std::max(preview.ColumnWidth(column), 0) + gap_);
    return edges;
}

void AsciiDisplayList::Fill(TextReadPreview& preview, int flags) {
    flags_ = flags;
    // DrawRow adds this offset to turn a list row into a preview row. It must follow the same rule
    // as the skipped rows in RefreshPreview, or pictures and item texts would drift apart.
    skipped_ = (flags & (kWholeLines | kRawNames)) ? 0 : preview.HeaderRows();
    rows_ = std::max(0, preview.HeaderRows() + preview.Rows() - skipped_);
    // Must be set before ColumnEdges runs, which adds gap_ to every column.
    gap_ = (flags & kWholeLines) ? 0 : 1;
    const std::vector<int> edges = ColumnEdges(preview);
    totalChars_ = edges.back();
    // A shorter preview would otherwise leave the scroll position past its last row.
    verticalScroll_ = std::clamp(verticalScroll_, 0, std::max(0, rows_ - VisibleRows()));
    // While breaks are edited, the caller sets them after this call; rebuilding them here would
    // put the preview's columns in their place.
    if (flags & kEditBreaks) return;
    breaks_.Clear();
    // Edge 0 is the left margin and gets no break. The last edge is marked end-of-line, as
    // SetBreaksFromWidths does.
    for (size_t k = 1; k < edges.size(); ++k) breaks_.Insert(IntElem{edges[k] * charWidth_, k + 1 == edges.size() ? 1 : 0});
}

ColorRef AsciiDisplayList::Background() const {
    return (flags_ & kEditBreaks) ? preview_colour::kWindow : preview_colour::kButtonFace;
}

void AsciiDisplayList::DrawRow(DeviceContext& dc, TextReadPreview& preview, int row, int selectedColumn) const {
    const int width = dc.Width();
    const int height = std::min(charHeight_, dc.Height());
    const ColorRef background = Background();
    dc.FillRect(platform::Rect{0, 0, width, height}, background);
    // During a read the row shows its background alone, and no cell is asked for.
    if (preview.GetState() == TextReadPreview::kReading) return;
    const int shift = horizontalScroll_ * charWidth_;
    const int previewRow = row + skipped_;
    // Header rows come first in the preview. They appear here only when Fill skipped none, and are
    // drawn in a paler ink.
    const bool header = previewRow < preview.HeaderRows();
    const ColorRef ink = header ? BlendColour(background, preview_colour::kWindowText, 5, 12) : preview_colour::kWindowText;
    dc.SelectFont(ListFont(dc));
    dc.SetBkMode(platform::kBkTransparent);
    const std::vector<int> edges = ColumnEdges(preview);
    for (int column = 0; column < preview.Columns(); ++column) {
        const int left = edges[static_cast<size_t>(column)] * charWidth_ - shift;
        const int right = edges[static_cast<size_t>(column) + 1] * charWidth_ - shift;
        if (right <= 0 || left >= width) continue;
        const bool selected = column == selectedColumn;
        // Filled before the test for an empty cell, so the selected column shows as an unbroken
        // band.
        if (selected) dc.FillRect(platform::Rect{std::max(left, 0), 0, std::min(right, width), height}, preview_colour::kButtonShadow);
        const char* cell = preview.CellText(previewRow, column);
        if (!cell || !*cell) continue;
        dc.SetTextColor(selected ? preview_colour::kHighlightText : ink);
        // Text longer than its column is cut at the edge instead of running into the next one.
        dc.SetClipRect(platform::Rect{std::max(left, 0), 0, std::min(right, width), height});
        const std::string text = cell;
        const bool rightAligned = preview.ColumnAlignment(column)[0] == 'R';
        // Right-aligned text too wide for its column starts left of it, so the clip hides its
        // beginning rather than its end.
        const int x = rightAligned ? right - dc.GetTextExtent(text).width : left;
        dc.TextOut(x, 0, text);
        dc.ClearClip();
    }
    // The rest of a row past the columns, while breaks are edited.
    const int end = totalChars_ * charWidth_ - shift;
    // The hatch starts one pixel after the end so that the closing break line stays visible.
    if ((flags_ & kEditBreaks) && end + 1 < width) {
        platform::BrushSpec hatch;
        hatch.kind = platform::BrushSpec::kHatched;
        hatch.hatch = platform::kHatchBackwardDiagonal;
        hatch.colour = BlendColour(background, preview_colour::kWindowText, 1, 5);
        platform::PenSpec none;
        none.style = platform::kPenNull;
        dc.SelectBrush(hatch);
        dc.SelectPen(none);
        dc.Rectangle(end + 1, 0, width + 1, height + 1);
    }
    for (int i = 0; i < breaks_.Count(); ++i) {
        // Break positions are already pixels, so only the scroll is taken off.
        const int x = breaks_.At(i).value - shift;
        if (x >= 0 && x < width) VerticalLine(dc, x, 0, height, preview_colour::kWindowText);
    }
    // The break being dragged: a dotted line that inverts what it crosses.
    if (dragging_ && dc.Kind() == platform::SurfaceKind::kImage) {
        const int x = dragPosition_ * charWidth_ - shift;
        if (x >= 0 && x < width)
            for (int y = 0; y < height; y += 2)
                dc.FillRect(platform::Rect{x, y, x + 1, y + 1}, ~dc.PixelAt(x, y) & 0xFFFFFF);
    }
}

void DrawAsciiRuler(DeviceContext& dc, const AsciiDisplayList& list) {
    const int width = dc.Width();
    const int height = dc.Height();
    // At least 1, since a zero width would keep the loop's x at 0 and never end it.
    const int cw = std::max(list.CharWidth(), 1);
    dc.FillRect(platform::Rect{0, 0, width, height}, preview_colour::kButtonFace);
    dc.SelectFont(RulerFont(dc));
    dc.SetBkMode(platform::kBkTransparent);
    dc.SetTextColor(preview_colour::kWindowText);
    for (int position = list.HorizontalScroll(); (position - list.HorizontalScroll()) * cw < width; ++position) {
        const int x = (position - list.HorizontalScroll()) * cw;
        if (position % 5 == 0) {
            // With a height of 20 the double tick starts at y = 10 and the single one at y = 15.
            VerticalLine(dc, x, height - height / 2, height, preview_colour::kWindowText);
            VerticalLine(dc, x + 1, height - height / 2, height, preview_colour::kWindowText);
            const std::string label = std::to_string(position);
            const int labelWidth = dc.GetTextExtent(label).width;
            // Centred on the tick, except that a label near the left edge is moved right to stay
            // whole.
            dc.TextOut(std::max(x - labelWidth / 2, 0), 0, label);
        } else {
            VerticalLine(dc, x, height - height / 4, height, preview_colour::kWindowText);
        }
    }
}

void DrawAsciiDivider(DeviceContext& dc, const AsciiDisplayList& list) {
    const int width = dc.Width();
    const int ch = std::max(list.CharHeight(), 1);
    dc.FillRect(platform::Rect{0, 0, width, dc.Height()}, preview_colour::kButtonFace);
    dc.SelectFont(RulerFont(dc));
    dc.SetBkMode(platform::kBkTransparent);
    dc.SetTextColor(preview_colour::kWindowText);
    const std::vector<int> numbers = list.DividerNumbers();
    for (size_t k = 0; k < numbers.size(); ++k) {
        const int top = static_cast<int>(k) * ch;
        const std::string label = std::to_string(numbers[k]);
        dc.TextOut(width - 5 - dc.GetTextExtent(label).width, top, label);
        // The tick lies on the last pixel line of the row, so it marks the boundary to the next
        // one.
        dc.FillRect(platform::Rect{width - 4, top + ch - 1, width, top + ch}, preview_colour::kWindowText);
    }
}

namespace {

// The header cells' edges in pixels: (display width + 1) characters each.
std::vector<int> HeaderEdges(const AsciiDisplayList& list, TextReadPreview& preview) {
    // Starts left of the strip by the scroll, so the cells move with the list. Widths 5 and 3 with
    // 8-pixel characters and a scroll of 2 give -16, 32 and 64.
    std::vector<int> edges{-list.HorizontalScroll() * list.CharWidth()};
    for (int column = 0; column < preview.Columns(); ++column)
        edges.push_back(edges.back() + (std::max(preview.ColumnWidth(column), 0) + 1) * list.CharWidth());
    return edges;
}

}  // namespace

void DrawAsciiColumnHeader(DeviceContext& dc, const AsciiDisplayList& list, TextReadPreview& preview, int selectedColumn) {
    const int width = dc.Width();
    const int height = dc.Height();
    dc.FillRect(platform::Rect{0, 0, width, height}, preview_colour::kButtonFace);
    dc.SelectFont(ListFont(dc));
    dc.SetBkMode(platform::kBkTransparent);
    const std::vector<int> edges = HeaderEdges(list, preview);
    for (int column = 0; column < preview.Columns(); ++column) {
        const int left = edges[static_cast<size_t>(column)];
        const int right = edges[static_cast<size_t>(column) + 1];
        if (right <= 0 || left >= width) continue;
        const bool selected = column == selectedColumn;
        if (selected) {
            dc.FillRect(platform::Rect{left, 0, right, height}, preview_colour::kButtonShadow);
        } else {
            platform::PenSpec pen;
            pen.colour = preview_colour::kButtonShadow;
            platform::BrushSpec hollow;
            dc.SelectPen(pen);
            dc.SelectBrush(hollow);
            dc.Rectangle(left, 0, right, height);
        }
        // Without header rows, row 0 would be data, so the cells stay blank.
        const char* name = preview.HeaderRows() > 0 ? preview.CellText(0, column) : nullptr;
        if (!name || !*name) continue;
        dc.SetTextColor(selected ? preview_colour::kHighlightText : preview_colour::kWindowText);
        dc.SetClipRect(platform::Rect{std::max(left, 0), 0, std::min(right, width), height});
        // A quarter of a row from the top centres the name, as ItemPicture makes the strip one and
        // a half rows high: with 16-pixel rows the text spans 4 to 20 of 24.
        dc.TextOut(left + 2, list.CharHeight() / 4, name);
        dc.ClearClip();
    }
}

// Uses the edges the strip was drawn with, so a click matches what is seen even when scrolled. A
// cell holds its left edge but not its right one, so an x on a shared edge belongs to the
// right-hand column.
int AsciiColumnHeaderHit(const AsciiDisplayList& list, TextReadPreview& preview, int x) {
    const std::vector<int> edges = HeaderEdges(list, preview);
    for (size_t k = 0; k + 1 < edges.size(); ++k)
        if (x >= edges[k] && x < edges[k + 1]) return static_cast<int>(k);
    return -1;
}
