// The statistical layers added to a graph of the graph library.
#include "statlayers/graph_layer_target.h"

#include <memory>

#include "core/numbers/na.h"
#include "graph/graph.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "graph/graph_object.h"
#include "graph/layers/overlay_layers.h"

bool GraphLayerTarget::HasParent() const { return false; }
uint32_t GraphLayerTarget::TypeWord() const {
    return graph_.LayerCount() > 0 ? graph_.GetLayer(0)->GetTypePair().type : 0;
}
int GraphLayerTarget::LayerCount() const { return graph_.LayerCount(); }
int GraphLayerTarget::ElementStylesInUse() const { return graph_.SeriesTotal(); }
void GraphLayerTarget::MarkSeriesEntry(int, int) {}

LayerStyle GraphLayerTarget::ElementStyle(int n) const {
    GraphElementStyle* style = graph_.GetElement(n);
    return style ? LayerStyle::FromElementStyle(*style) : LayerStyle();
}

GraphLayer* GraphLayerTarget::AddDataLayers(const StatDataLayer& layer) {
    std::vector<std::vector<double>> rows;
    for (int r = 0; r < layer.data.rows; ++r) rows.emplace_back(layer.data.Row(r), layer.data.Row(r) + layer.data.columns);
    kept_.push_back(std::move(rows));
    // Histogram bars are the triplets (lower edge, upper edge, height) of
    // the graph's XY bars; the other layers are (x, y, ...) rows.
    std::vector<const double*> columns;
    for (const auto& row : kept_.back()) columns.push_back(row.data());
    // Probability curves and their bands are drawn as steps, in the edge
    // mode their step code gives.
    uint32_t type = layer.typeWord & 0x7FFFFFFFu;
    for (int code : layer.stepCodes)
        if (code != 0) type |= 0x4000;
    GraphLayer* added = graph_.AddDataLayers(type, 0, columns, layer.data.columns, nullptr);
    if (!added) return nullptr;
    // The layer keeps what made it, with the graph's records.
    added->entryFlag = layer.entryFlag;
    added->drawingKind = layer.drawingKind;
    DressElements(*added, layer);
    return added;
}

// The layer's elements take what BuildLayer chose for them. The legend of
// plotted row r names the element of row r + 1 (row 0 is the abscissa),
// but histogram bars carry it on their first row, whose triplet the legend
// reads; the style goes to the first plotted element, and to the later ones
// too when they share it.
void GraphLayerTarget::DressElements(const GraphLayer& added, const StatDataLayer& layer) {
    const int base = added.firstSeriesIndex;
    const int rows = added.SeriesCount();
    const int offset = (layer.typeWord & 0xF0F000FFu) == kLayerXYBar ? 0 : 1;
    for (size_t i = 0; i < layer.legends.size(); ++i) {
        const int n = static_cast<int>(i) + offset;
        GraphElementStyle* element = n < rows ? graph_.GetElement(base + n) : nullptr;
        if (!element) continue;
        element->name = layer.legends[i];
        // A legend mode of 1 makes the name the element's own (an XY graph
        // takes a lone explicit name as its axis title); 4 keeps a curve's
        // legend out of the axis titles.
        const int mode = i < layer.legendModes.size() ? layer.legendModes[i] : 0;
        if (mode == 1) element->nameState |= kNameExplicit;
        if (mode == 4) element->nameState |= kNameExcludedFromTitles;
    }
    for (size_t i = 0; i < layer.stepCodes.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        if (GraphElementStyle* element = n < rows ? graph_.GetElement(base + n) : nullptr)
            if (layer.stepCodes[i] != 0) element->kind = static_cast<uint8_t>(layer.stepCodes[i]);
    }
    GraphElementStyle* first = rows > 1 ? graph_.GetElement(base + 1) : nullptr;
    if (!first) return;
    const LayerStyle& style = layer.style;
    if (added.drawingKind == 3) {
        if (style.secondColour != LayerStyle::kAutoColour) first->fillColor = style.secondColour;
        if (style.extra1 != LayerStyle::kAutoByte) first->fillHatch = style.extra1;
        if (style.extra2 != LayerStyle::kAutoByte) first->symbolSize = style.extra2;
    } else {
        if (style.colour != LayerStyle::kAutoColour) first->color = style.colour;
        if (style.linePattern != LayerStyle::kAutoByte) first->linePattern = style.linePattern;
        if (style.symbol != LayerStyle::kAutoByte) first->symbol = style.symbol;
        if (style.lineWidth != LayerStyle::kAutoByte) first->lineWidth = style.lineWidth;
        if (style.fill != LayerStyle::kAutoByte) first->fillGray = style.fill;
    }
    if (!layer.sharedStyle) return;
    for (int n = 2; n < rows; ++n) {
        GraphElementStyle* later = graph_.GetElement(base + n);
        if (!later) continue;
        later->color = first->color;
        later->fillColor = first->fillColor;
        later->linePattern = first->linePattern;
        later->symbol = first->symbol;
        later->lineWidth = first->lineWidth;
    }
}

GraphLayer* GraphLayerTarget::InsertOverlayLayer(const StatOverlayLayer& layer) {
    std::unique_ptr<GraphLayer> overlay;
    const std::vector<double>& v = layer.values;
    if (layer.kind == 0) {
        overlay = std::make_unique<XYLineLayer>(&graph_, v, layer.xKind, layer.xParameter, layer.yKind,
                                                layer.yParameter);
    } else if (layer.kind == 1 && v.size() >= 3) {
        overlay = std::make_unique<XYAngleLineLayer>(&graph_, v[0], v[1], v[2]);
    } else if (layer.kind == 2 && v.size() >= 7) {
        overlay = std::make_unique<XYEllipseLayer>(&graph_, v[0], v[1], v[2], v[3], v[4], v[5], v[6], 1);
    } else {
        return nullptr;
    }
    GraphLayer* inserted = graph_.InsertLayer(std::move(overlay), kLayerXY, 0, 32000);
    if (!inserted) return nullptr;
    inserted->entryFlag = layer.entryFlag;
    inserted->drawingKind = layer.drawingKind;
    // The overlay's element carries its legend text and, where the layer
    // chose them, its line's colour, width and pattern (the overlays draw
    // with it, and the legend keys it).
    if (GraphElementStyle* element = graph_.GetElement(inserted->firstSeriesIndex)) {
        element->name = layer.legend;
        const LayerStyle& style = layer.style;
        if (style.colour != LayerStyle::kAutoColour) element->color = style.colour;
        if (style.lineWidth != LayerStyle::kAutoByte) element->lineWidth = style.lineWidth;
        if (style.linePattern != LayerStyle::kAutoByte) element->linePattern = style.linePattern;
        // An overlay is a line, whatever the scatter it was styled after.
        element->linePattern &= 0x7F;
    }
    return inserted;
}

// A side text is a free text of the graph, stored and edited with it like
// one the user added, standing at its side of the frame in 8 points,
// centred along it.
void GraphLayerTarget::AddTextAtSide(char side, const std::string& text) {
    GrTextObject* object = graph_.AddText(text.c_str(), 0, 0);
    if (!object) return;
    switch (side == 'l' ? 'L' : side == 'r' ? 'R' : side == 'b' ? 'B' : side) {
    case 'L': object->positionCode = 0; break;
    case 'R': object->positionCode = 1; break;
    case 'B': object->positionCode = 2; break;
    default: object->positionCode = 3; break;
    }
    object->justification = 2;
    object->autoSize = 0;
    Graph::SetTextFontSize(object, 8);
}

void GraphLayerTarget::SetAxisRange(char side, double low, double high) {
    graph_.SetAxisRange(side == 'B' ? 2 : 0, 2, low, high);
}
