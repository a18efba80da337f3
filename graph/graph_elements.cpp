// Element styles of a graph's series: setters, the defaults each layer assigns, and attribute application.
#include <algorithm>
#include <vector>

#include "graph/device/graph_line.h"
#include "graph/graph.h"

namespace {

// Element styles live in the graph's attribute set, numbered across its layers, so a series is
// found at its layer's firstSeriesIndex plus its place in the layer. The setters reach the series
// of layer 0 and ignore a number it does not have. PrepareLayers numbers the layers, styles each
// by its type and then places the legend. ApplyAttributes and FitAttributeChains work on linked
// attribute sets, matched in order to the leaves of a multiple graph.
GraphElementStyle* FirstLayerElement(Graph* graph, int n) {
    GraphLayer* layer = graph->GetLayer(0);
    if (!layer || n < 0 || n >= layer->SeriesCount()) return nullptr;
    return graph->GetAttributes()->GetElement(layer->firstSeriesIndex + n, 1);
}

}  // namespace

void Graph::SetElementStyle(int n, uint32_t color, int pattern, double widthPoints, int symbol, int symbolSize) {
    GraphElementStyle* style = FirstLayerElement(this, n);
    if (!style) return;
    style->color = color;
    // 128 is stored unchanged and other patterns wrap at 11, so 13 becomes 2.
    style->linePattern = static_cast<uint8_t>(pattern == 128 ? 128 : pattern % 11);
    style->SetLineWidth(GetLineWidthCode(widthPoints));
    style->symbol = static_cast<uint8_t>(symbol);
    style->symbolSize = static_cast<uint8_t>(symbolSize);
}

// Color, pattern and symbol cycle with lengths 10, 11 and 12, so they do not repeat together.
// Preset 13 gives color 3, pattern 2 and symbol 1 with bit 0x80 set, which hides the symbol.
void Graph::SetElementPresetStyle(int n, int preset) {
    GraphElementStyle* style = FirstLayerElement(this, n);
    if (!style || preset < 0) return;
    style->color = GlobalGraphDefaults().GetElementColor(preset % 10);
    style->lineWidth = 2;
    style->symbolSize = 1;
    style->linePattern = static_cast<uint8_t>(preset % 11);
    style->symbol = static_cast<uint8_t>((preset % 12) | 0x80);
}

void Graph::SetElementPresetFill(int n, int preset) {
    GraphElementStyle* style = FirstLayerElement(this, n);
    if (!style || preset < 0) return;
    style->fillColor = GlobalGraphDefaults().GetElementFillColor(preset % 10);
    style->fillHatch = 0;
    style->fillGray = static_cast<uint8_t>(FillGrayCycle(preset % 8));
}

void Graph::SetElementFillColor(int n, uint32_t color) {
    if (GraphElementStyle* style = FirstLayerElement(this, n)) style->fillColor = color;
}

GraphElementStyle* Graph::GetElement(int n) {
    if (n >= 0 && n < attributes->ElementCount()) return attributes->GetElement(n, 0);
    GraphLayer* first = GetLayer(0);
    return attributes->GetElement(first ? first->firstSeriesIndex : 0, 1);
}

void GraphLayer::AssignElementStyles() {
    GrAttributes* attributes = graph->GetAttributes();
    const GraphTypePair pair = GetTypePair();
    const bool xy = (pair.type & 0xF) == 1;
    const bool scatter = xy && (pair.type & 0x20000);
    const bool dot = (pair.type & 0xF0F000FFu) == kLayerDot && (pair.flags & 0xF) == 0;
    const bool seasonalStacked = ((pair.type >> 20) & 0xFF) == 0x40;
    const bool plainLine = (pair.type & 0xF0F000FFu) == kLayerLine && (pair.flags & 0xF) == 0;
    for (int i = 0; i < SeriesCount(); ++i) {
        GraphElementStyle* style = attributes->GetElement(firstSeriesIndex + i, 1);
        // Bit 0x80 hides the line or the symbol while the low seven bits keep its number, so a
        // later change of type can show it again.
        if (scatter || dot) {
            style->linePattern |= 0x80;
            style->symbol &= 0x7F;
        } else if (seasonalStacked) {
            style->symbol |= 0x80;
            style->color = Palette13(i);
        } else if (!xy || (pair.type & 0x10000)) {
            // Reached by layers that are not XY and by XY layers with bit 0x10000. An XY layer
            // that meets none of the three tests keeps the styles it has.
            if (plainLine) {
                // Takes only the hidden bit from the defaults: symbol 0x05 with a default of 0x80
                // becomes 0x85.
                uint8_t noSymbol = GetDefaultElementStyle(i).symbol & 0x80;
                style->symbol = static_cast<uint8_t>((style->symbol & 0x7F) | noSymbol);
            } else {
                style->symbol |= 0x80;
            }
            style->linePattern &= 0x7F;
        }
    }
    const GraphTypePair graphPair = attributes->Pair(0);
    // Axis 2 is the bottom, 0 the left. The horizontal flag is read from the graph's first pair,
    // not the layer's own, so the layers turn together. An axis requested earlier is overwritten.
    const uint8_t axis = (xy || (graphPair.flags & 0x800000)) ? 2 : 0;
    for (int i = 0; i < SeriesCount(); ++i) attributes->GetElement(firstSeriesIndex + i, 1)->requestedAxis = axis;
}

GraphElementStyle* GraphLayer::GetElementAttributes(int i) const {
    // Tested first, because GetElement with 1 would make a record for a series that does not
    // exist.
    if (i < 0 || i >= SeriesCount()) return nullptr;
    return graph->GetAttributes()->GetElement(graph->GetElementOffset() + firstSeriesIndex + i, 1);
}

GraphElementStyle GraphLayer::GetDefaultElementStyle(int i) const {
    // The defaults repeat after 30 elements: series 5 of a layer starting at 28 takes element 3.
    // Returning a copy keeps callers from changing the shared defaults.
    GraphElementStyle* style = GlobalGraphDefaults().GetElement((firstSeriesIndex + i) % 30, 1);
    return *style;
}

void Graph::PrepareLayers() {
    IndexLayers();
    for (const auto& layer : layers) layer->AssignElementStyles();
    const GraphTypePair pair = attributes->Pair(0);
    const uint32_t statisticalKind = (pair.flags >> 16) & 0x3;
    if ((pair.type & 0xF) == 1 && statisticalKind != 2 && statisticalKind != 3) {
        attributes->legendPosition = (attributes->legendFlags & 0x02) ? 0 : 3;
    } else if (((pair.type >> 20) & 0xFF) == 0x40) {
        attributes->legendPosition = 4;
        attributes->legendBoxed = 1;
        attributes->legendColumns = 1;
    } else {
        attributes->legendPosition = GlobalGraphDefaults().legendPosition;
    }
}

void Graph::AssignElementRecords() {
    for (GraphAxisAttributes& axis : attributes->axes)
        if (!axis.range) axis.range = std::make_unique<GraphAxisRange>();
    // Counts through the series of all layers without a break. Two layers of 3 and 2 series that
    // each draw 2 flag their elements 1, 1, 0, 1, 1.
    int running = 0;
    for (const auto& layer : layers) {
        for (int i = 0; i < layer->SeriesCount(); ++i, ++running) {
            GraphElementStyle* style = attributes->GetElement(running, 1);
            style->seriesFlag = i < layer->displayCount ? 1 : 0;
        }
    }
}

void Graph::ApplyAttributes(GrAttributes* source, uint32_t mask) {
    if (!source) return;
    if (mask == 0) mask = 0x20FFFF;
    attributes->CopySelected(*source, mask);
    if (IsMultiple()) {
        struct Walk {
            GrAttributes* source;
            GrAttributes* link;
            uint32_t mask;
        } walk{source, source, mask};
        ForEachLeaf([](Graph* leaf, void* context) {
            auto* w = static_cast<Walk*>(context);
            // Leaf k takes the k-th set linked behind the source; once the chain has run out,
            // leaves take the source itself.
            GrAttributes* next = w->link ? w->link->LinkedSet() : nullptr;
            if (next) {
                leaf->attributes->CopySelected(*next, w->mask);
            } else {
                // The chain ends here: later leaves find the defaults linked on.
                if (w->link) w->link->LinkCopyOf(GlobalGraphDefaults());
                leaf->attributes->CopySelected(*w->source, w->mask);
            }
            w->link = next;
        }, &walk);
    }
}

void Graph::FitAttributeChains() {
    const GraphTypePair& pair = attributes->Pair(0);
    if (pair.type == 0 && pair.flags == 0) return;
    IndexLayers();
    if (!IsMultiple()) {
        attributes->DropLinkedSet();
        return;
    }
    std::vector<Graph*> leaves;
    for (Graph* leaf = FirstLeafGraph(this); leaf; leaf = NextLeafGraph()) leaves.push_back(leaf);
    GrAttributes* holder = attributes;
    for (Graph* leaf : leaves) {
        GrAttributes* chained = holder->LinkedSet();
        if (!chained) break;
        leaf->IndexLayers();
        // With three leaves and five linked sets, the first three are cut to their leaf's series
        // total and the last two are dropped after the loop.
        chained->TruncateElements(leaf->SeriesTotal());
        holder = chained;
    }
    // Sets behind the last leaf's belong to no member.
    holder->DropLinkedSet();
}
