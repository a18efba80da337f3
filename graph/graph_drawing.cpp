// Drawing a graph: the order of backgrounds, frames, children and layers; grid lines, bar slots, colours, cost and printing.
#include <algorithm>
#include <cmath>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/device/colour_conversion.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"
#include "graph/layers/box_plot_layer.h"

namespace {

// These bits of drawPassFlags pick a child's turn in DrawContents. When several are set, kDrawLast
// wins over kDrawFirst, and kDrawFirst over kDrawSecond; other bits, such as the 4 that AddText
// sets, do not affect the turn.
constexpr uint16_t kDrawLast = 0x01;
constexpr uint16_t kDrawFirst = 0x02;
constexpr uint16_t kDrawSecond = 0x08;

void BeginDraw(GraphDevice* device) {
    device->SetBkMode(platform::kBkTransparent);
    device->SetTextColor(0);
    device->SelectNullBrush();
}

// Moves the right and bottom edges out by one so that a fill takes in the frame's last column and
// row, matching the clip DrawContents sets for the data.
Rect GrownByOne(const Rect& rect) { return Rect{rect.left, rect.top, rect.right + 1, rect.bottom + 1}; }

}  // namespace

// The plain mean of the three low bytes, unweighted and rounded down: 0x0000FF gives 85. The top
// byte is ignored.
int ColorToGrayLevel(uint32_t colour) {
    return static_cast<int>(((colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF)) / 3);
}

// Moves each channel the given fraction of its way to 255: a channel of 100 at 0.5 becomes 177,
// after truncation. Fraction 0 keeps the colour and 1 gives white; the top byte is dropped from
// the result.
uint32_t LightenColor(uint32_t colour, double fraction) {
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double v = (colour >> shift) & 0xFF;
        const auto channel = static_cast<uint32_t>(std::clamp(v + fraction * (255 - v), 0.0, 255.0));
        result |= channel << shift;
    }
    return result;
}

// Lowers *count until needed reaches available + *count or the threshold stops it, and tells which
// happened. With needed 12, available 10 and count 5, a threshold of 1 ends at 2 and returns true;
// a threshold of 3 ends at 3 and returns false. The count is changed in both cases.
bool ShrinkToFit(int* count, int needed, int available, double threshold) {
    while (needed < available + *count && *count > threshold) --*count;
    return needed >= available + *count;
}

void Graph::Draw() {
    if (ErrorPending()) return;
    GraphDevice* device = GetDevice();
    // Layout is worked out from the top graph alone. A member drawn by itself uses the rectangles
    // it already has.
    if (!parent) Measure();
    BeginDraw(device);
    DrawBackground();
    DrawContents();
}

void Graph::DrawBackground() {
    GraphDevice* device = GetDevice();
    const bool noBackground = (attributes->attributeFlags & 0x0020) != 0;
    if (!parent) {
        // With the background switched off, printers and metafiles get no fill at all, while
        // device kinds above kDeviceWmf are filled white instead.
        const uint32_t colour = noBackground && device->kind > kDeviceWmf ? 0xFFFFFF : attributes->backgroundColor;
        const bool skip = noBackground && (device->printing || device->kind == kDeviceEmf || device->kind == kDeviceWmf);
        // The background fades (0x4000 light, 0x8000 dark toward the top)
        // make the device's frame a gradient.
        if (!skip) device->FillFrameBackground(colour, attributes->attributeFlags & 0xF000, nullptr);
    }
    // Members have a parent, so this recursion skips the device fill above and paints just their
    // plot areas and frames.
    if (IsMultiple()) {
        for (GraphObject* child : children)
            if (Graph* member = CastToGraph(child)) member->DrawBackground();
        return;
    }
    // Type 3 has neither plot area nor frame; DrawContents makes the same test before its own
    // DrawFrame.
    if ((attributes->Pair(0).type & 0xF) == 3) return;
    // Bit 0x10000000 in the fill colour means no plot fill. The frame is still drawn.
    if (!(attributes->plotFillColor & 0x10000000)) {
        // The plot area fades light (0x1000) or dark (0x2000) toward its top.
        const uint16_t fade = attributes->attributeFlags & 0x3000;
        // If both fade bits are set, 0x1000 decides the direction.
        if (fade) device->GradientFillRect(GrownByOne(frameRect), attributes->plotFillColor, (fade & 0x1000) ? 1 : 0, 0);
        else device->FillRect(GrownByOne(frameRect), attributes->plotFillColor);
    }
    DrawFrame();
}

void Graph::DrawContents() {
    if (ErrorPending()) return;
    GraphDevice* device = GetDevice();
    BeginDraw(device);
    // On a window only its client area is drawn, and a graph whose frame
    // lies wholly outside it draws no data.
    bool visible = true;
    Rect window{};
    const bool onWindow = !device->printing && device->kind == kDeviceWindow;
    if (onWindow) {
        window = GetWindowRect();
        // An empty window rectangle would clip everything away, so the device's whole frame stands
        // in for it.
        if (window.right <= window.left || window.bottom <= window.top) window = device->frameRect;
        device->SetClipRect(window.left, window.top, window.right, window.bottom);
        visible = frameRect.right >= window.left && frameRect.left < window.right && frameRect.bottom >= window.top &&
                  frameRect.top < window.bottom;
    }
    const int count = GetChildCount();
    // Free children behind the data in two passes, then the plain ones.
    const auto drawPass = [&](auto wanted) {
        // The error test is part of the loop condition, so a child that fails stops the rest of
        // the pass.
        for (int n = kFixedChildCount; n < count && !ErrorPending(); ++n) {
            GraphObject* child = children[static_cast<size_t>(n)];
            if (child && wanted(child->drawPassFlags)) child->Draw();
        }
    };
    // The three conditions exclude one another, so a child with several bits set is still drawn
    // once. A child with both kDrawFirst and kDrawSecond goes in this pass.
    drawPass([](uint16_t f) { return (f & kDrawFirst) && !(f & kDrawLast); });
    drawPass([](uint16_t f) { return (f & kDrawSecond) && !(f & (kDrawLast | kDrawFirst)); });
    drawPass([](uint16_t f) { return !(f & (kDrawLast | kDrawFirst | kDrawSecond)); });
    // The fixed children occupy the first kFixedChildCount places and come after the free ones,
    // just before the data. Those marked kDrawLast wait for the final loop, which starts again
    // from the first child.
    for (int n = 0; n < std::min(count, kFixedChildCount); ++n) {
        GraphObject* child = children[static_cast<size_t>(n)];
        if (child && !(child->drawPassFlags & kDrawLast)) child->Draw();
    }
    if (!IsMultiple() && visible) {
        Rect clip = frameRect;
        Graph* owner = BorderOwner();
        if (owner != this) {
            // Along its axis a border graph draws no further than its
            // owner's data: the owner's frame less its indent, 2 pixels spare.
            if (owner->ElementAxis(borderIndex) < 2) {
                // With an owner indent of 10, the clip starts 8 inside the owner's frame at both
                // ends.
                const int32_t in = owner->GetIndentY(0) - 2;
                clip.top = owner->frameRect.top + in;
                clip.bottom = owner->frameRect.bottom - in;
            } else {
                const int32_t in = owner->GetIndentX(0) - 2;
                clip.left = owner->frameRect.left + in;
                clip.right = owner->frameRect.right - in;
            }
        }
        // One is added because the frame's right and bottom edges belong to the area the data may
        // use.
        device->SetClipRect(clip.left, clip.top, clip.right + 1, clip.bottom + 1);
        clipToFrame = 1;
    }
    if (visible) DrawLayers();
    if (clipToFrame) {
        // The data clip must be lifted before the frame and the last children are drawn, or parts
        // lying outside frameRect would be cut off. On a window the window's own clip comes back
        // in its place.
        if (onWindow) device->SetClipRect(window.left, window.top, window.right, window.bottom);
        else device->ClearClip();
        clipToFrame = 0;
    }
    // The frame is drawn a second time, as the layers may have painted over the inner part of its
    // line.
    if (!IsMultiple() && (attributes->Pair(0).type & 0xF) != 3) DrawFrame();
    for (GraphObject* child : children)
        if (child && (child->drawPassFlags & kDrawLast) && !ErrorPending()) child->Draw();
    // A member leaves the window's clip to the graph that holds it.
    if (onWindow && !parent) device->ClearClip();
}

// Runs passes 0 to 10, and within each half of a pass goes from the last layer to the first, so
// lower-numbered layers end on top. With three layers in one pass and the middle one filled, the
// order is 1, 2, 0. A layer whose drawPass lies outside 0 to 10 is not drawn.
void Graph::DrawLayers() {
    // Within a pass the filled layers of the statistical lists go first:
    // their areas lie under the lines and points of the pass.
    for (int order = 0; order <= 10; ++order)
        for (bool filled : {true, false})
            for (size_t i = layers.size(); i-- > 0;)
                if (layers[i]->drawPass == order && (layers[i]->drawingKind == 3) == filled) layers[i]->Draw();
}

void Graph::DrawFrame() {
    GraphDevice* device = GetDevice();
    const uint32_t colour = DrawsInColour() ? attributes->frameColor : ColorToGray(attributes->frameColor);
    GraphPen pen(platform::kPenSolid, frameLineDeviceWidth, colour, device);
    pen.Select(device);
    const int32_t a = device->printing ? 1 : pen.width;
    const bool left = GetFrameSide(0), right = GetFrameSide(1), bottom = GetFrameSide(2), top = GetFrameSide(3);
    // The line is centred just outside the frame: with a = 3 the left edge lies 2 before
    // frameRect.left and the right edge 2 past frameRect.right. A side that is switched off pulls
    // its corner inwards by a, so its neighbours stop short of where that line would have been.
    const int32_t xl = frameRect.left - (a + 1) / 2 + (left ? 0 : a);
    const int32_t xr = frameRect.right + a / 2 + 1 - (right ? 0 : a);
    const int32_t yt = frameRect.top - (a + 1) / 2 + (top ? 0 : a);
    const int32_t yb = frameRect.bottom + a / 2 + 1 - (bottom ? 0 : a);
    // One path: left downwards, bottom rightwards, right upwards, top leftwards.
    device->MoveTo(xl, yt);
    // An undrawn side still moves the pen to its far corner. Without that, the next side would
    // start from the wrong point.
    const auto side = [&](bool drawn, int32_t toX, int32_t toY) {
        if (drawn) device->LineTo(toX, toY);
        else device->MoveTo(toX, toY);
    };
    side(left, xl, yb);
    side(bottom, xr, yb);
    side(right, xr, yt);
    side(top, xl, yt);
}

// Draws one line per call: a nonzero gridX gives a vertical line and gridY is then ignored; gridX
// = 0 asks for a horizontal one.
void Graph::DrawGridLine(int32_t gridX, int32_t gridY) {
    // The grid's own colour, width and dash pattern, the faint default
    // (a thin black dotted line) drawn grey.
    GraphLine line;
    line.ConstructForLine(this, attributes->gridColor, GetLineWidthPoints(attributes->gridLineWidth),
                          attributes->gridLinePattern & 0x7F, 0x80, 0, 1, 0);
    // A border graph's grid lines run up to its owner's frame.
    const Rect& owner = BorderOwner()->frameRect;
    if (gridX != 0) {
        // A line too near the frame is left out: the margin is 1% of the frame's size but at least
        // 2. In a frame 500 wide, lines within 5 of either side are dropped.
        const int32_t m = std::max<int32_t>(2, static_cast<int32_t>(0.01 * (frameRect.right - frameRect.left)));
        if (gridX > frameRect.left + m && gridX < frameRect.right - m) {
            line.MoveTo(gridX, borderIndex >= 0 ? owner.top : frameRect.top);
            line.LineTo(gridX, frameRect.bottom + 1);
        }
    } else {
        const int32_t m = std::max<int32_t>(2, static_cast<int32_t>(0.01 * (frameRect.bottom - frameRect.top)));
        if (gridY > frameRect.top + m && gridY < frameRect.bottom - m) {
            line.MoveTo(frameRect.left, gridY);
            line.LineTo((borderIndex >= 0 ? owner.right : frameRect.right) + 1, gridY);
        }
    }
}

// Without full, the sum is included observations times series over all layers. With full, fixed
// amounts per leaf and layer are added: one leaf with one plain XY layer of 100 observations and 2
// series gives -3500 + 2500 + 1 + 200 + 3000 = 2201.
long Graph::EstimateDrawingCost(int full) {
    // Reduced to 0 or 1 because it is used as a factor below.
    full = full ? 1 : 0;
    long cost = -3500L * full;
    // NextLeafGraph takes no argument, so the walk's position is kept outside this loop. Starting
    // another leaf walk inside the body would disturb it.
    for (Graph* leaf = FirstLeafGraph(this); leaf; leaf = NextLeafGraph()) {
        cost += 2500L * full;
        for (size_t i = 0; i < leaf->layers.size(); ++i) {
            GraphLayer* layer = leaf->layers[i].get();
            // This estimate also writes to the layers: their index is refreshed on the way.
            layer->index = static_cast<int>(i);
            cost += full + static_cast<long>(layer->sample.IncludedCount()) * layer->SeriesCount();
            if (full) {
                const GraphTypePair pair = layer->GetTypePair();
                cost += (pair.type == kLayerXY && (pair.flags & 0xF) == 0) ? 3000 : 1000;
            }
        }
    }
    return cost;
}

int Graph::IsOnScreen() {
    const GraphDevice* device = GetDevice();
    return !device->printing && device->kind == kDeviceWindow ? 1 : 0;
}

// Axes count in pairs, 0 with 1 and 2 with 3. Using 0 and 2 together is not a dual scale.
int Graph::HasDualScales() const {
    const auto used = [&](int axis) { return attributes->axes[static_cast<size_t>(axis)].useCount > 0; };
    return (used(0) && used(1)) || (used(2) && used(3)) ? 1 : 0;
}

// Type bit 0x1000 makes the graph count as single scaled even when both axes of a pair are in use.
int Graph::IsSingleScale() const { return !HasDualScales() || (attributes->Pair(0).type & 0x1000) ? 1 : 0; }

namespace {

bool IsBoxPlotKind(const GrAttributes& set) { return ((set.Pair(0).type >> 20) & 0xFF) == 5; }

}  // namespace

// Gives 0 for a graph that is not multiple, and also for a multiple graph without leaves, where
// "all" would otherwise hold trivially.
int Graph::AllMembersBoxPlots() {
    if (!IsMultiple()) return 0;
    bool any = false;
    for (Graph* leaf = FirstLeafGraph(this); leaf; leaf = NextLeafGraph()) {
        if (!IsBoxPlotKind(*leaf->attributes)) return 0;
        any = true;
    }
    return any ? 1 : 0;
}

int Graph::AnyBoxPlot() {
    if (IsBoxPlotKind(*attributes)) return 1;
    if (!IsMultiple()) return 0;
    for (Graph* leaf = FirstLeafGraph(this); leaf; leaf = NextLeafGraph())
        if (IsBoxPlotKind(*leaf->attributes)) return 1;
    return 0;
}

// Data means a box with a positive count in a box plot layer, or one code other than kSeriesCodeNA
// in any other layer. Later layers are not looked at.
int Graph::FirstLayerHasData() {
    GraphLayer* layer = GetLayer(0);
    if (!layer) return 0;
    if (auto* boxes = dynamic_cast<BoxPlotLayer*>(layer)) {
        for (const BPelement& box : boxes->boxes)
            if (box.count > 0) return 1;
        return 0;
    }
    for (const auto& entry : layer->series)
        for (int32_t k = 0; k < entry->codeCount; ++k)
            if (entry->codes[static_cast<size_t>(k)] != kSeriesCodeNA) return 1;
    return 0;
}

namespace {

// A graph of special kind 2 counts the elements of its first layer for
// every total; other graphs their own total, a multiple graph the largest
// of its leaves'.
int MaxTotal(Graph* graph, int (Graph::*total)() const) {
    // Special kind 2 is tested on the graph passed in, ahead of the multiple case, so such a graph
    // does not walk its leaves.
    if (((graph->GetAttributes()->Pair(0).type >> 20) & 0xFF) == 2) {
        const GraphLayer* first = graph->GetLayer(0);
        return first ? first->displayCount : 0;
    }
    if (!graph->IsMultiple()) return (graph->*total)();
    int most = 0;
    for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph())
        most = std::max(most, (leaf->*total)());
    return most;
}

}  // namespace

int Graph::GetMaxSeriesTotal() { return MaxTotal(this, &Graph::SeriesTotal); }
int Graph::GetMaxThirdTotal() { return MaxTotal(this, &Graph::ThirdTotal); }
int Graph::GetMaxFourthTotal() { return MaxTotal(this, &Graph::FourthTotal); }

// Takes the largest need of any layer, not the sum, so layers share the same slots. A layer of
// kind 0x20 showing 3 series needs 3 slots per observation, or 1 when a 0x3000 bit is set; layers
// that need none leave the result at 0.
int Graph::MaxElementsPerObservation() const {
    int most = 0;
    for (const auto& layer : layers) {
        const GraphTypePair pair = layer->GetTypePair();
        const uint32_t kind = pair.type & 0xF0;
        const bool plainFlags = (pair.flags & 0xF) == 0;
        int elements = 0;
        if ((kind == 0x20 || kind == 0x40) && plainFlags && (pair.type & 0xF) == 0) {
            elements = (pair.type & 0x3000) ? 1 : layer->displayCount;
        } else if (((kind == 0x60 || kind == 0x80) && plainFlags) || ((pair.type >> 20) & 0xFF) == 5 ||
                   (pair.type & 0x300000) || kind == 0x50) {
            elements = 1;
        }
        most = std::max(most, elements);
    }
    return most;
}

// Divides the frame's length along the observations into side indents, gaps and equal slots. With
// length 400, indent 10, n = 4, e = 2, bar flag 0x2000 and an end gap (t = 1), w is 0.78 and r is
// 24.9, cut to 24. The slots get (400 - 5 * 24 - 20) / 8 = 32.5 each, provided that is under the
// width limit.
void Graph::ComputeBarLayout(int* slotCount, int* observationCount, double* slotWidth, double* gapWidth,
                             int* sideIndent, GraphLayer* layer) {
    const GraphLayer* source = layer ? layer : (layers.empty() ? nullptr : layers.front().get());
    int n = 0;
    if (source) {
        // connectMode bit 0x01 keeps places for observations the sample leaves out; otherwise only
        // included ones count.
        n = (attributes->connectMode & 0x01) ? static_cast<int>(source->sample.included.size())
                                             : source->sample.IncludedCount();
    }
    const int e = MaxElementsPerObservation();
    const int slots = e * n;
    const uint32_t type = attributes->Pair(0).type;
    const bool boxPlot = ((type >> 20) & 0xFF) == 5;
    const bool barLike = ((type & 0xF0) == 0x20 && (attributes->Pair(0).flags & 0xF) == 0) || boxPlot;
    const bool single = (attributes->barFlags & 0x2000) || n < 2;
    const bool rot = IsRotated();
    const double scaleAlong = rot ? verticalScale : horizontalScale;
    const int indentCode = rot ? attributes->verticalIndent : attributes->horizontalIndent;
    double s = rot ? GetIndentY(0) : GetIndentX(0);
    const double length = rot ? frameRect.bottom - frameRect.top : frameRect.right - frameRect.left;
    const double across = rot ? frameRect.right - frameRect.left : frameRect.bottom - frameRect.top;
    const bool bothSidesDrawn = rot ? (GetFrameSide(2) && GetFrameSide(3)) : (GetFrameSide(0) && GetFrameSide(1));
    // Bars without gaps start one pixel outside the frame, so that the first and last meet its
    // drawn sides.
    if ((type & 0xF0) == 0x20 && !single && indentCode == 0 && n < length / 2 && bothSidesDrawn) s = -1;
    const int t = (attributes->scaleFlags & 0x02) ? 0 : 1;
    // A lone observation has its gaps counted between its elements, as there are no neighbouring
    // observations to separate.
    const int u = n < 2 ? e : n;
    const int cells = t + u;
    const double lengthInches = scaleAlong > 0 ? length / (scaleAlong * 7200) : 0;
    const double twoPoints = std::trunc(GetScale() * horizontalScale * 2);
    double w = 0;
    if (barLike && (single || boxPlot)) {
        if (boxPlot) {
            w = 1;
        } else {
            const double small = ((slots < 3) + (slots == 1)) * (1 - t) * 0.25;
            w = std::min(1.0, small + (n >= 2) * (e - 1) * 0.2 + 0.01 * slots + 0.5);
        }
        // More than 50 slots and weighted gaps to the inch leaves no room for gaps, so they are
        // given up.
        if (lengthInches > 0 && (w * n + slots) / lengthInches > 50) {
            w = 0;
            if (indentCode == 0) s = twoPoints;
        }
    }
    double available = length - 2 * s;
    double r = (w * cells + slots) > 0 ? w * available / (w * cells + slots) : 0;
    // A gap narrower than 2 is dropped altogether.
    if (r < 2) r = 0;
    if (barLike && slots > 0) {
        const double g = (available - (t + n) * r) / slots;
        // Slots may be at most a fifth of the frame's other dimension, 15% for box plots, so that
        // a few observations do not make huge blocks. The surplus goes into the side indents when
        // there are no gaps, otherwise into the gaps.
        const double limit = (boxPlot ? 0.15 : 0.2) * across;
        if (limit < g) {
            if (r == 0) {
                const double grow = std::trunc(n * (g - limit) / 2);
                s += grow;
                available -= 2 * grow;
            } else {
                r += n * (g - limit) / cells;
            }
        }
    }
    if (w != 0 && r < 1 && indentCode == 0 && barLike) {
        s = twoPoints;
        available -= 2 * s;
    }
    // Gaps are whole pixels; the fraction cut off here goes to the slots, whose width may be
    // fractional.
    r = std::floor(r);
    double j = 2 * s + available;
    // Without end gaps, half a gap is taken out of each side indent. With s = 10 and r = 24 the
    // indent becomes -2, and the gap that follows puts the first slot at 22, half a gap in from
    // the old indent. An odd gap's spare pixel is made up in j.
    if (t == 0) {
        const double half = std::trunc(r / 2);
        s -= half;
        j += r - 2 * half;
    }
    *slotCount = slots;
    *observationCount = n;
    *gapWidth = r;
    *sideIndent = static_cast<int>(s);
    *slotWidth = slots > 0 ? (j - ((u + 1) * r + 2 * s) + 0.000001) / slots : 0;
}

int Graph::PrintToPdf(const char* path, int dpi) {
    if (ErrorPending()) return 0;
    // The page size is the graph's size in inches times dpi, to the nearest pixel: 5.5 inches at
    // 300 dpi gives 1650.
    const int width = static_cast<int>(std::lround(GetWidthInches() * dpi));
    const int height = static_cast<int>(std::lround(GetHeightInches() * dpi));
    auto context = platform::DeviceContext::CreatePdf(path, width, height, dpi);
    if (!context) {
        SetErrorWithText(kErrorMessageInSubject, "The graph could not be printed to", path);
        return 0;
    }
    // A page of the graph's own size that holds it alone.
    GraphPrintPage page;
    page.printable = Rect{0, 0, width, height};
    // Colour or grey follows the graph's present device, read before printing to the PDF context.
    page.colour = GetDevice()->colour;
    const int printed = PrintToDevice(context.get(), &page);
    // The document is finished whatever PrintToDevice returned, and its result is passed back
    // afterwards.
    context->Finish();
    return printed;
}
