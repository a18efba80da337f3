// Drawing the element display lists onto row pictures, the box plot picture and its clicks, and the rows of the axis label list.
#include "ui/graph/element_display_lists.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graph/device/colour_conversion.h"
#include "graph/device/graph_bar.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"
#include "ui/graph/style_combos.h"
#include "ui/kit/dialog.h"

namespace {

// List rows are drawn into off-screen pictures that are kept until something marks them stale.
// Redraw sets the mark, and the next request for a picture or the picture count runs
// RenderPictures, which calls the DrawItem of the list at hand for each row. Drawing reads the
// owner dialog's check boxes and selection, and in lists that paint a row background it also
// writes the selected row back through currentIndex. The box plot uses a single picture and turns
// clicks into element numbers. The axis label list draws nothing here: it maps row numbers onto
// two vectors of texts.
constexpr uint32_t kSelectedRowColor = 0xE0E0E0;

// The sample of one line element: its line 56u long from x and its
// symbols, in `colour`; `pattern` replaces the element's own.
void DrawLineSample(GraphDevice* device, const GraphElementStyle& element, uint32_t colour, int pattern, int32_t x,
                    int32_t y, int32_t u) {
    // The low four bits of the width byte are the width code.
    const double width = GetLineWidthPoints(element.lineWidth & 0x0F);
    // Bit 7 of the pattern hides the line and bit 7 of the symbol hides the symbols, each
    // independently of the other.
    if (!(element.linePattern & 0x80)) {
        GraphLine line;
        line.ConstructOnDevice(device, colour, width, pattern, 0x80, 0, 0);
        line.MoveTo(x, y);
        line.LineTo(x + 56 * u, y);
    }
    if (element.symbol & 0x80) return;
    const int symbol = element.symbol & 0x7F;
    // Symbol 12 draws text in place of symbols, and 13 draws one symbol with text beside it. Other
    // numbers are drawn three times along the line.
    if (symbol == 12) {
        DrawItemText(device, x, y - 6, "abc", colour);
        return;
    }
    SymbolPainter symbols;
    if (symbol == 13) {
        symbols.ConstructOnDevice(device, colour, 1, width, element.symbolSize);
        symbols.Draw(x + 12 * u, y, 1, "");
        DrawItemText(device, x + 16 * u, y - 6, "abc", colour);
        return;
    }
    symbols.ConstructOnDevice(device, colour, symbol, width, element.symbolSize);
    for (int at : {10, 28, 46}) symbols.Draw(x + at * u, y, 1, "");
}

// Two bars of a fill sample, measured from p.
void DrawBars(GraphBar& bar, int32_t p, int32_t top, int32_t u) {
    // The first bar is 20 units wide and the second 10; just the horizontal measures scale with u.
    bar.FillRect(p + 8 * u, top + 4, p + 28 * u, top + 28);
    bar.FillRect(p + 34 * u, top + 4, p + 44 * u, top + 28);
}

}  // namespace

// --- the base ---------------------------------------------------------------------------

ElementDisplayList::ElementDisplayList(TDialog* owner_, int controlId_, int* currentIndex_, GrAttributes* attributes_)
    : owner(owner_), controlId(controlId_), currentIndex(currentIndex_), attributes(attributes_) {
    // Keeps the default width when the dialog lacks the control or the control has no width yet.
    if (owner && owner->HasControl(controlId) && owner->Control(controlId).rect.Width() > 0)
        rowWidth = owner->Control(controlId).rect.Width();
}

ElementDisplayList::~ElementDisplayList() = default;

// Rendering on demand lets several changes in a row cost one redraw. The mark is cleared before
// drawing, because a DrawItem that asked for a picture would otherwise start the rendering again
// without end.
void ElementDisplayList::RenderIfStale() const {
    if (!stale_) return;
    stale_ = false;
    const_cast<ElementDisplayList*>(this)->RenderPictures();
}

int ElementDisplayList::PictureCount() const {
    RenderIfStale();
    return static_cast<int>(pictures.size());
}

// Asking for the count renders stale pictures first, so the pointer is current. The list keeps
// ownership, and the next rendering replaces the picture, so callers must not hold on to the
// pointer.
platform::DeviceContext* ElementDisplayList::Picture(int row) const {
    return row >= 0 && row < PictureCount() ? pictures[static_cast<size_t>(row)].get() : nullptr;
}

// A missing owner or control counts as not ticked.
bool ElementDisplayList::Checked(int checkId) const {
    return owner && owner->HasControl(checkId) && owner->Control(checkId).value != 0;
}

void ElementDisplayList::Redraw() { stale_ = true; }

// Builds one picture for each item of the control. Without an owner or control there are no rows
// and the old pictures are dropped. The selection is -1 then, which matches no row.
void ElementDisplayList::RenderPictures() {
    const int rows = owner && owner->HasControl(controlId) ? static_cast<int>(owner->Control(controlId).items.size()) : 0;
    const int selected = owner && owner->HasControl(controlId) ? owner->Control(controlId).value : -1;
    pictures.resize(static_cast<size_t>(rows));
    GraphDevice device;
    for (int row = 0; row < rows; ++row) {
        auto& picture = pictures[static_cast<size_t>(row)];
        picture = NewItemPicture(rowWidth, rowHeight);
        // One device serves all rows, so it is detached from a picture before that picture is
        // flushed and the next one attached.
        device.AttachDC(picture.get());
        DrawItem(&device, row, Rect{0, 0, rowWidth, rowHeight}, row == selected);
        device.DetachDC();
        picture->Flush();
    }
}

void ElementDisplayList::DrawRowBackground(GraphDevice* device, int row, const Rect& rect, int selected) {
    device->FillRect(rect, selected ? kSelectedRowColor : 0xFFFFFF);
    // Drawing the selected row is what updates the caller's index, so that index follows the
    // selection only once the pictures are rendered. The box plot passes no pointer.
    if (selected && currentIndex) *currentIndex = row;
}

// --- the rows ----------------------------------------------------------------------------

LineDisplayList::LineDisplayList(TDialog* owner_, int controlId_, int* currentIndex_, GrAttributes* attributes_,
                                 Graph* graph_)
    : ElementDisplayList(owner_, controlId_, currentIndex_, attributes_), graph(graph_) {}

void LineDisplayList::DrawItem(GraphDevice* device, int row, const Rect& rect, int selected) {
    if (row < 0) return;
    DrawRowBackground(device, row, rect, selected);
    DrawItemText(device, rect.left + 5, rect.top + 5, std::to_string(row + 1).c_str(), 0);
    // A mixed graph with series keeps element 0 for itself.
    const int offset = graph && (graph->GetAttributes()->Pair(0).type & 0x1000) ? 1 : 0;
    // In a mixed graph row 0 shows element 1, though the number printed beside it is still 1. The
    // element is used below without a null test, unlike the lookups that pass 0.
    const GraphElementStyle* element = attributes->GetElement(row + offset, 1);
    // The unit scales the samples to the row. A row 300 wide gives 301 / 150 = 2, so the line is
    // 112 long and the grey sample starts 130 further right. The minimum of 1 keeps narrow rows
    // from collapsing to nothing.
    const int32_t u = std::max(1, (rect.right + rect.left + 1) / 150);
    const int32_t y = rect.top + 11;
    const int32_t x = rect.left + 22;
    const int pattern = element->linePattern & 0x7F;
    // The left sample is in colour and solid unless patterns are forced. The right one is grey and
    // patterned unless solid lines are forced.
    DrawLineSample(device, *element, element->color, Checked(kPatternAlwaysCheck) ? pattern : 0, x, y, u);
    DrawLineSample(device, *element, ColorToGray(element->color), Checked(kSolidAlwaysCheck) ? 0 : pattern,
                   x + 65 * u, y, u);
}

void BarDisplayList::DrawItem(GraphDevice* device, int row, const Rect& rect, int selected) {
    if (row < 0) return;
    DrawRowBackground(device, row, rect, selected);
    // The layout ends at 21 + 60 + 44 = 125 units, which fits the 138 that the row is divided
    // into.
    const int32_t u = std::max(1, (rect.right + rect.left + 1) / 138);
    DrawItemText(device, rect.left + 5 * u, rect.top + 9, std::to_string(row + 1).c_str(), 0);
    // A row beyond the set's records shows the defaults and creates none.
    const GraphElementStyle* own = attributes->GetElement(row, 0);
    const GraphElementStyle element = own ? *own : GraphElementStyle::Construct(row);
    // A null pen leaves the bars without an outline. It stays in scope until both pairs are drawn.
    GraphPen none(platform::kPenNull, 0, 0, device);
    none.Select(device);
    const int32_t p = rect.left + 21 * u;
    GraphBar coloured(device, element.fillColor, 0, element.fillHatch, 1);
    DrawBars(coloured, p, rect.top, u);
    GraphBar grey(device, 0, element.fillGray, element.fillHatch, 0);
    DrawBars(grey, p + 60 * u, rect.top, u);
}

void ScaleDisplayList::DrawItem(GraphDevice* device, int row, const Rect& rect, int selected) {
    if (row < 0) return;
    if (disabled) {
        // A disabled list is painted in the button colour, three pixels past the row's bottom, and
        // returns before DrawRowBackground, so currentIndex is left alone.
        device->FillRect(Rect{rect.left, rect.top, rect.right, rect.bottom + 3}, kButtonFaceColor);
        return;
    }
    DrawRowBackground(device, row, rect, selected);
    static const char* const axisNames[4] = {"Left", "Right", "Bottom", "Top"};
    const GraphElementStyle* element = attributes->GetElement(row, 1);
    DrawItemText(device, rect.left + 3, rect.top + 2, std::to_string(row + 1).c_str(), 0);
    // The mask keeps the index within the four names.
    DrawItemText(device, rect.left + 19, rect.top + 2, axisNames[element->requestedAxis & 3], 0);
}

void LegendDisplayList::DrawItem(GraphDevice* device, int row, const Rect& rect, int selected) {
    if (row < 0) return;
    DrawRowBackground(device, row, rect, selected);
    DrawItemText(device, rect.left + 5, rect.top + 2, std::to_string(row + 1).c_str(), 0);
    // A row without a record shows its number and no name.
    if (const GraphElementStyle* element = attributes->GetElement(row, 0))
        DrawItemText(device, rect.left + 22, rect.top + 2, element->name.c_str(), 0);
}

// --- the box plot -----------------------------------------------------------------------

BoxPlotDisplayList::BoxPlotDisplayList(TDialog* owner_, int controlId_, GrAttributes* boxPlotAttributes,
                                       int elementListId_)
    : ElementDisplayList(owner_, controlId_, nullptr, boxPlotAttributes), elementListId(elementListId_) {
    // Defaults at which one layout unit of DrawItem is one pixel high; the control's own size
    // replaces them where it is positive.
    rowWidth = 80;
    rowHeight = 206;
    if (owner && owner->HasControl(controlId)) {
        const UiRect& r = owner->Control(controlId).rect;
        if (r.Width() > 0) rowWidth = r.Width();
        if (r.Height() > 0) rowHeight = r.Height();
    }
}

// There is one picture whatever items the control has, and it is drawn unselected.
void BoxPlotDisplayList::RenderPictures() {
    pictures.resize(1);
    pictures[0] = NewItemPicture(rowWidth, rowHeight);
    GraphDevice device;
    device.AttachDC(pictures[0].get());
    DrawItem(&device, 0, Rect{0, 0, rowWidth, rowHeight}, 0);
    device.DetachDC();
    pictures[0]->Flush();
}

void BoxPlotDisplayList::DrawItem(GraphDevice* device, int row, const Rect& rect, int) {
    if (row < 0) return;
    device->FillRect(rect, 0xFFFFFF);
    const int32_t c = (rect.left + rect.right) / 2;
    const double v = rect.Height() / 206.0;
    // Heights are given in units of a picture 206 high. At a height of 412 the median's 103
    // becomes 206.
    auto at = [&](double units) { return rect.top + static_cast<int32_t>(std::lround(units * v)); };
    // Element k: colour, width code, pattern or symbol (bit 7 hides it).
    auto colour = [&](int k) { return attributes ? attributes->boxPlotColors[static_cast<size_t>(k)] : 0u; };
    auto width = [&](int k) { return attributes ? GetLineWidthPoints(attributes->boxPlotBytes[static_cast<size_t>(k)] & 0x0F) : 0.75f; };
    // Bytes 0 to 4 hold the widths and 5 to 9 the patterns or symbols of the five elements.
    // Elements 0 and 1 are drawn as lines and 2 to 4 as symbols, hence the two different defaults.
    auto style = [&](int k) { return attributes ? attributes->boxPlotBytes[static_cast<size_t>(5 + k)] & 0x7F : (k < 2 ? 0 : 1); };
    const GraphElementStyle* first = attributes ? attributes->GetElement(0, 0) : nullptr;
    const double symbolSize = first ? first->symbolSize : 2;
    // The low two bits choose how the confidence interval is drawn: 1 shades it and 2 notches the
    // box. Other values give a plain box.
    const int confidence = attributes ? attributes->boxPlotBytes[13] & 0x3 : 0;

    auto line = [&](int k, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        GraphLine tracer;
        tracer.ConstructOnDevice(device, colour(k), width(k), style(k), 0x80, 0, 0);
        tracer.MoveTo(x0, y0);
        tracer.LineTo(x1, y1);
    };
    auto symbol = [&](int k, double units) {
        SymbolPainter painter;
        painter.ConstructOnDevice(device, colour(k), style(k), width(k), symbolSize);
        painter.Draw(c, at(units), 1, "");
    };
    if (Checked(kBoxPlotFarCheck)) { symbol(4, 11); symbol(4, 196); }
    if (Checked(kBoxPlotNearCheck)) { symbol(3, 21); symbol(3, 186); }
    if (Checked(kBoxPlotWhiskersCheck)) {
        line(0, c, at(31), c, at(66));
        line(0, c, at(141), c, at(176));
    }
    if (Checked(kBoxPlotStaplesCheck)) {
        line(0, c - 4, at(31), c + 5, at(31));
        line(0, c - 4, at(176), c + 5, at(176));
    }
    // Painted before the mean, the median and the box, which would otherwise be covered by the
    // shading.
    if (confidence == 1) device->FillRect(Rect{c - 16, at(93), c + 17, at(114)}, LightenColor(colour(0), 0.75));
    if (Checked(kBoxPlotMeanCheck)) symbol(2, 98);
    if (Checked(kBoxPlotMedianCheck)) {
        // The notch narrows the box to 10 on either side at the median's height, so the median
        // line is shortened to match.
        const int32_t half = confidence == 2 ? 10 : 16;
        line(1, c - half, at(103), c + half + 1, at(103));
    }
    line(0, c - 16, at(66), c + 16, at(66));
    line(0, c - 16, at(141), c + 16, at(141));
    if (confidence == 2) {
        // Draws the same outline mirrored: down the side to 94, in to the waist at 103, out again
        // at 112 and down to 141.
        for (int side : {-1, 1}) {
            const int32_t outer = c + side * 16, inner = c + side * 10;
            line(0, outer, at(66), outer, at(94));
            line(0, outer, at(94), inner, at(103));
            line(0, inner, at(103), outer, at(112));
            line(0, outer, at(112), outer, at(141));
        }
    } else {
        line(0, c - 16, at(66), c - 16, at(141));
        line(0, c + 16, at(66), c + 16, at(141));
    }
}

// Returns the number of the element at a height, or -1 for none. The bands count 228 units over
// the height where DrawItem counts 206: the median drawn at 103 comes to 103 * 228 / 206 = 114,
// inside the band from 111 to 118, and the mean at 98 comes to about 108.5.
int BoxPlotDisplayList::ElementAt(int32_t y) const {
    if (rowHeight <= 0) return -1;
    const double t = y / (rowHeight / 228.0);
    const bool far = Checked(kBoxPlotFarCheck), near = Checked(kBoxPlotNearCheck);
    if (t < 17 || t > 211) return far ? 4 : 0;
    if (t < 29 || t > 199) return near ? 3 : 0;
    if (t < 47 || t > 193) return Checked(kBoxPlotStaplesCheck) ? 0 : -1;
    // The box itself can be hit at any time; the stretches above and below it count only while the
    // whiskers are shown.
    if ((t >= 67 && t <= 159) || Checked(kBoxPlotWhiskersCheck)) {
        if (t > 103 && t < 111) return Checked(kBoxPlotMeanCheck) ? 2 : 0;
        if (t >= 111 && t < 118) return Checked(kBoxPlotMedianCheck) ? 1 : 0;
        return 0;
    }
    return -1;
}

int BoxPlotDisplayList::LeftButtonDown(int32_t y) {
    const int element = ElementAt(y);
    // The element number doubles as the value of the element list. A click on nothing leaves the
    // selection as it is and returns -1.
    if (element >= 0 && owner) owner->SelectValue(elementListId, element);
    return element;
}

// --- the axis label list ----------------------------------------------------------------

bool GrAxisListCtrl::HasSeparator() const { return !customLabels_->empty() && !groups_->empty(); }

// Must run after either vector changes size, because GetCellText checks rows against the count
// kept here. Five labels and two groups make 8 rows, with row 5 as the blank separator.
void GrAxisListCtrl::Refresh() {
    editing = false;
    rowCount_ = static_cast<int>(customLabels_->size() + groups_->size()) + (HasSeparator() ? 1 : 0);
}

std::string GrAxisListCtrl::GetCellText(int column, int row) {
    if (row < 0 || row >= rowCount_) return std::string();
    if (row == visibleRows - 1 && !autosized) {
        // Set before the loop, because the loop calls this method again and would otherwise
        // re-enter the measuring. The width is counted in characters.
        autosized = true;
        size_t widest = 0;
        for (int r = 0; r < rowCount_; ++r) widest = std::max(widest, GetCellText(0, r).size());
        columnZeroWidth = static_cast<int>(widest);
    }
    const int custom = static_cast<int>(customLabels_->size());
    if (row < custom) return column == 0 ? std::to_string(row + 1) : (*customLabels_)[static_cast<size_t>(row)];
    // The separator row gives -1 here and so an empty text; the first group gives 0.
    const int groupRow = row - custom - (HasSeparator() ? 1 : 0);
    if (groupRow < 0) return std::string();
    const Group& group = (*groups_)[static_cast<size_t>(groupRow)];
    if (column == 1) return group.label;
    // lastObservation counts from 0 and the text from 1. After a group ending at 9, the next one
    // starts at 9 + 2 = 11, and if it ends at 19 the cell reads 11-20.
    const int first = groupRow == 0 ? 1 : (*groups_)[static_cast<size_t>(groupRow - 1)].lastObservation + 2;
    return std::to_string(first) + "-" + std::to_string(group.lastObservation + 1);
}

void GrAxisListCtrl::StoreEditedCell(int row, const std::string& text) {
    // Editing ends even when the row takes no text or the text is unchanged.
    editing = false;
    const int custom = static_cast<int>(customLabels_->size());
    std::string* target = nullptr;
    if (row >= 0 && row < custom) {
        target = &(*customLabels_)[static_cast<size_t>(row)];
    } else {
        // The separator and rows past the end leave the target null. For a group only the label is
        // stored; its range is computed from the observations.
        const int groupRow = row - custom - (HasSeparator() ? 1 : 0);
        if (groupRow >= 0 && groupRow < static_cast<int>(groups_->size()))
            target = &(*groups_)[static_cast<size_t>(groupRow)].label;
    }
    if (!target || *target == text) return;
    *target = text;
    // Set just for a real change, so confirming the same text does not count as an edit.
    edited = true;
}
