// Axis-border graphs once made: each stacked on its series' axis, linked and set up at layout beside its owner.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "graph/axes/scale_objects.h"
#include "graph/graph.h"
#include "graph/layers/box_plot_layer.h"

// Order matters here: the effective axis starts as the requested one capped at 3, AssignAxes then
// lets each layer revise it, and the counting comes last so that it sees the revised axes.
void Graph::ResetAxisUse() {
    IndexLayers();
    for (GraphAxisAttributes& record : attributes->axes) record.useCount = 0;
    for (const auto& layer : layers)
        for (int i = 0; i < layer->SeriesCount(); ++i) {
            GraphElementStyle* style = attributes->GetElement(layer->firstSeriesIndex + i, 1);
            style->effectiveAxis = static_cast<uint8_t>(std::min<int>(style->requestedAxis, 3));
        }
    for (const auto& layer : layers) layer->AssignAxes();
    for (const auto& layer : layers)
        for (int i = 0; i < layer->SeriesCount(); ++i) {
            const GraphElementStyle* style = attributes->GetElement(layer->firstSeriesIndex + i, 1);
            // A displayCount of 0 counts every series of the layer. Otherwise only the first ones
            // count, so with a displayCount of 2 out of 5 series, series 0 and 1 add to their
            // axes.
            if (i < layer->displayCount || layer->displayCount == 0) ++attributes->axes[style->effectiveAxis].useCount;
        }
}

void Graph::RecomputeScales(int /*mode*/, int /*element*/) {
    if (IsMultiple() || LayerCount() == 0) return;
    SetupAxes(this);
}

int Graph::ElementAxis(int n) {
    // The 6 lies outside the four axis slots. Callers test for a side above 3 to detect an index
    // without an axis.
    if (n < 0) return 6;
    return std::min<int>(attributes->GetElement(n, 1)->effectiveAxis, 3);
}

void Graph::AttachAxisBorder(Graph* border, int index, int axis) {
    border->scaleGraph = this;
    border->drawPassFlags = 2;
    border->borderIndex = index;
    border->SetSeriesAxis(0, axis);
    border->ResetAxisUse();
    // An earlier border on this axis moves outward, under the new one.
    if (GraphObject* earlier = GetChild(axis); earlier && earlier->GetKind() == kGraphKind) {
        border->SetChild(axis, earlier);
        earlier->SetParentObject(border);
    } else if (earlier) {
        // Whatever else held the slot is deleted, because the border graph takes its place.
        delete earlier;
    }
    SetChild(axis, border);
}

// Plays two roles. A border graph, with an index of 0 or more, only sets itself up; an owner
// rebuilds the stacks on its four sides, since a series may have changed axis after its border was
// attached.
void Graph::LinkAxisBorders() {
    if (borderIndex >= 0) {
        SetupAxisBorder();
        return;
    }
    scaleGraph = this;
    if (borderIndex != -2 || IsMultiple()) return;
    // ElementAxis below reads the effective axes, so they must be current before the borders are
    // sorted onto sides.
    ResetAxisUse();
    std::vector<Graph*> collected;
    for (int slot = 0; slot < 4 && slot < GetChildCount(); ++slot) {
        GraphObject* child = GetChild(slot);
        if (!child) continue;
        if (child->GetKind() != kGraphKind) {
            SetChild(slot, nullptr);
            delete child;
            continue;
        }
        SetChild(slot, nullptr);
        // Walk the stack outward, detaching each border graph.
        for (Graph* graph = CastToGraph(child); graph;) {
            GraphObject* below = graph->GetChild(slot);
            // Each graph is cut from the one outside it before any is inserted again; otherwise a
            // border moved to another side would drag its old neighbours along.
            graph->SetChild(slot, nullptr);
            collected.push_back(graph);
            Graph* next = CastToGraph(below);
            // A child that is not a graph ends the stack. It is dropped here, and SetupAxisBorder
            // makes a new data scale for the outermost border.
            if (below && !next) delete below;
            graph = next;
        }
    }
    for (Graph* border : collected) {
        border->scaleGraph = this;
        const int side = ElementAxis(border->borderIndex);
        if (side > 3) {
            // The border's index no longer yields an axis, so there is no side to stack it on.
            delete border;
            continue;
        }
        GraphObject* holder = this;
        // Higher indexes lie nearer the owner: insert above the first lower one.
        while (Graph* next = CastToGraph(holder->GetChild(side))) {
            if (next->borderIndex < border->borderIndex) break;
            holder = next;
        }
        GraphObject* displaced = holder->GetChild(side);
        if (displaced) {
            border->SetChild(side, displaced);
            displaced->SetParentObject(border);
        }
        holder->SetChild(side, border);
        border->SetParentObject(holder);
    }
    ResetLeafGraphChain();
}

// Runs on the border itself. Styles, position and titles come from the holder, the next graph
// inward, so the holder must be set up first; the series colour and the axis record come from the
// owner.
void Graph::SetupAxisBorder() {
    Graph* owner = BorderOwner();
    Graph* holder = GetParentGraph();
    if (!owner || owner == this || !holder) return;
    const int side = owner->ElementAxis(borderIndex);
    SetSeriesAxis(0, side > 3 ? 2 : side);
    const bool horizontal = side >= 2;
    // A box plot lies along its axis: upright beside the left and right
    // axes, on its side along the bottom and top.
    const bool box = LayerCount() > 0 && dynamic_cast<BoxPlotLayer*>(GetLayer(0));
    if (box) {
        const GraphTypePair pair = attributes->Pair(0);
        attributes->SetType(pair.type, horizontal ? pair.flags | 0x800000 : pair.flags & ~0x800000u, 0);
    }
    // Must follow the axis and type changes above, because the loop over the axes below skips
    // records whose use count is 0.
    ResetAxisUse();

    GrAttributes& own = *attributes;
    const GrAttributes& above = *holder->attributes;
    own.plotFillColor |= 0x10000000;
    own.frameCode = 16;
    own.SetLegendShown(0);
    own.gridLinePattern = above.gridLinePattern;
    own.gridLineWidth = above.gridLineWidth;
    own.gridColor = above.gridColor;
    own.frameColor = above.frameColor;
    own.scaleFlags = static_cast<uint16_t>((own.scaleFlags & ~0x20u) | (above.scaleFlags & 0x20u));
    own.solidLines = 1;
    own.scaleFlags = static_cast<uint16_t>((own.scaleFlags & ~0x01u) | 0x02u);
    own.horizontalIndent = own.verticalIndent = 0;

    if (GraphElementStyle* element = LayerCount() > 0 ? GetLayer(0)->GetElementAttributes(0) : nullptr) {
        const uint32_t colour = owner->attributes->GetElementColor(borderIndex);
        element->color = element->fillColor = colour;
        // A dark series colour keeps its outline but gets a fill lightened by half, so that the
        // two can be told apart.
        if (ColorToGrayLevel(colour) < 128) element->fillColor = LightenColor(colour, 0.5);
        element->lineWidth = 6;
    }
    if (ColorToGrayLevel(own.frameColor) < 8 && ColorToGrayLevel(above.backgroundColor) > 160) own.frameColor = 0x5A5A5A;
    own.frameLineWidth = 1;
    if (!(own.userSetMask[0] & 0x02)) own.attributeFlags = static_cast<uint16_t>(own.attributeFlags & ~0x0002u);

    // Thickness and distance grow with the owner's height.
    const double w = owner->GetHeightInches() * 0.2 + 0.4;
    const double thickness = w * 0.3 + (box ? w * 0.04 : 0);
    // The added 0.001 keeps a value such as 0.36 from being truncated to 35 when its binary form
    // falls slightly short.
    const auto hundredths = [](double inches) { return static_cast<int16_t>(std::trunc((inches + 0.001) * 100)); };
    own.frameHeight = own.frameWidth = hundredths(thickness);
    const int32_t step = static_cast<int32_t>(std::trunc(72 * w));
    int32_t offset = 8 * step;
    // The first box plot sits one step from the owner. Later ones get a negative offset, which
    // moves them back over the edge of their holder.
    if (box) offset = holder->borderIndex < 0 ? step : -8 * step;
    if (horizontal) {
        // Along the shared axis the border takes the owner's full length and the holder's indent,
        // so that both plot areas line up.
        own.frameWidth = hundredths(owner->GetWidthInches());
        own.horizontalIndent = above.horizontalIndent;
    } else {
        own.frameHeight = hundredths(owner->GetHeightInches());
        own.verticalIndent = above.verticalIndent;
    }
    height = static_cast<int32_t>(std::lround(own.frameHeight * 0.01 * 7200));
    width = static_cast<int32_t>(std::lround(own.frameWidth * 0.01 * 7200));
    if (horizontal) {
        x = 0;
        // Positions are relative to the holder: below it on side 2, otherwise above it by the
        // offset and the border's own height.
        y = side == 2 ? offset + holder->height : -offset - height;
    } else {
        y = 0;
        x = side == 1 ? offset + holder->width : -offset - width;
    }

    for (GraphAxisAttributes& record : own.axes) {
        record.flags |= 0x01;
        record.scale = 1;
        record.tickMarks = 3;
    }
    for (int axis = 0; axis < 4; ++axis) {
        GraphAxisAttributes& record = own.axes[static_cast<size_t>(axis)];
        if (record.useCount <= 0) continue;
        record.rangeMode = 1;
        if (side == 1 || side == 3) record.flags |= 0x08;
    }
    if (side <= 3) {
        GraphAxisAttributes& record = own.axes[static_cast<size_t>(side)];
        // Comes after the general settings above, so the owner's values win on the shared axis.
        record.CopyValuesFrom(owner->attributes->axes[static_cast<size_t>(side)]);
        if (!record.range) record.range = std::make_unique<GraphAxisRange>();
        // The contents are copied rather than the pointer, because each record owns its range
        // object.
        if (const GraphAxisRange* range = owner->attributes->axes[static_cast<size_t>(side)].range.get())
            *record.range = *range;
    }

    if (GetChildCount() < kFixedChildCount) SetChildCount(kFixedChildCount);
    const auto removeSlot = [this](int slot) {
        GraphObject* child = GetChild(slot);
        if (!child || child->GetKind() == kGraphKind) return;
        SetChild(slot, nullptr);
        delete child;
    };
    for (int slot : {7, 5, 6}) removeSlot(slot);
    // Moves a title one graph outward. As each border takes it from its holder in turn, it ends up
    // on the outermost one.
    const auto takeOver = [this, holder](int slot) {
        GraphObject* title = holder->GetChild(slot);
        if (!title) return;
        holder->SetChild(slot, nullptr);
        SetChild(slot, title);
        title->SetParentObject(this);
    };
    if (horizontal) {
        for (int slot : {0, 1, 4}) removeSlot(slot);
        if (side == 2) takeOver(5);
    } else {
        for (int slot : {3, 2, 4}) removeSlot(slot);
        if (side == 0) {
            GraphObject* title = holder->GetChild(6);
            if (title && title->GetKind() == kLegendKind) {
                // A legend in this slot stays with the holder instead of moving outward like a
                // title.
                if (holder->attributes->legendPosition != 5) holder->attributes->legendPosition = 3;
            } else {
                takeOver(6);
            }
        }
    }
    if (side > 3) return;
    GraphObject* slot = GetChild(side);
    // Another border lies further out on this side, and the scale belongs to the outermost one.
    if (slot && slot->GetKind() == kGraphKind) return;
    if (!slot || slot->GetKind() != kDataScaleKind) {
        SetChild(side, new DataScaleObject(this, side));
        delete slot;
    }
}
