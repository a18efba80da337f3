// The statistical layers added to a graph of the graph library.
#include "statlayers/graph_layer_target.h"

#include <memory>

#include "core/numbers/na.h"
#include "graph/graph.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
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
    return graph_.AddDataLayers(layer.typeWord & 0x7FFFFFFFu, 0, columns, layer.data.columns, nullptr);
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

void GraphLayerTarget::AddTextAtSide(char, const std::string& text) { graph_.AddText(text.c_str(), 0, 0); }

void GraphLayerTarget::SetAxisRange(char side, double low, double high) {
    graph_.SetAxisRange(side == 'B' ? 2 : 0, 2, low, high);
}
