// Test support for the drawing bodies: a graph of one layer drawn on a 96-dpi image, and the pixels of a colour in it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "graph/axes/scale_objects.h"
#include "graph/graph.h"

namespace type_drawing {

inline constexpr uint32_t kRed = 0x0000FF;
inline constexpr uint32_t kGreen = 0x00FF00;
inline constexpr uint32_t kBlue = 0xFF0000;

// Series k in a pure colour (red, green, blue, then grey), without axis
// ticks and labels, bars and areas not outlined, so that every pixel of
// that colour is the series'.
inline void PlainStyles(Graph* graph) {
    static const uint32_t kColours[] = {kRed, kGreen, kBlue, 0x808080, 0x00FFFF};
    for (int k = 0; k < graph->GetAttributes()->ElementCount(); ++k) {
        GraphElementStyle* style = graph->GetAttributes()->GetElement(k, 0);
        style->color = style->fillColor = kColours[k % 5];
        style->fillHatch = 0;
    }
    for (GraphAxisAttributes& axis : graph->GetAttributes()->axes) {
        axis.tickMarks = 3;
        axis.flags |= 0x01;
    }
    graph->GetAttributes()->labelInterval = 20;
    graph->GetAttributes()->barFlags &= static_cast<uint16_t>(~0x1800u);
}

// Adds a layer of `type` over the columns, lets `adjust` change the graph,
// and draws it on a 384 x 288 image.
template <typename Adjust>
GraphLayer* DrawLayer(Graph* graph, uint32_t type, const std::vector<std::vector<double>>& columns, Adjust adjust) {
    std::vector<const double*> data;
    for (const auto& column : columns) data.push_back(column.data());
    GraphLayer* layer = graph->AddDataLayers(type, 0, data, static_cast<int32_t>(columns.front().size()), nullptr);
    graph->PrepareLayers();
    PlainStyles(graph);
    adjust(graph, layer);
    graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(384, 288, 96));
    graph->Draw();
    return layer;
}
inline GraphLayer* DrawLayer(Graph* graph, uint32_t type, const std::vector<std::vector<double>>& columns) {
    return DrawLayer(graph, type, columns, [](Graph*, GraphLayer*) {});
}

inline uint32_t Pixel(Graph* graph, int x, int y) { return graph->GetDevice()->GetDC()->PixelAt(x, y); }

// The columns that hold the colour, and the first and last row of it in a column (-1 when none).
inline std::vector<int> ColumnsWith(Graph* graph, uint32_t colour) {
    std::vector<int> columns;
    for (int x = 0; x < 384; ++x)
        for (int y = 0; y < 288; ++y)
            if (Pixel(graph, x, y) == colour) {
                columns.push_back(x);
                break;
            }
    return columns;
}
inline std::pair<int, int> RowExtent(Graph* graph, int x, uint32_t colour) {
    int first = -1, last = -1;
    for (int y = 0; y < 288; ++y)
        if (Pixel(graph, x, y) == colour) {
            if (first < 0) first = y;
            last = y;
        }
    return {first, last};
}
inline std::pair<int, int> ColumnExtent(Graph* graph, int y, uint32_t colour) {
    int first = -1, last = -1;
    for (int x = 0; x < 384; ++x)
        if (Pixel(graph, x, y) == colour) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}
// Runs of neighbouring columns holding the colour: (first, last) each.
inline std::vector<std::pair<int, int>> ColumnRuns(Graph* graph, uint32_t colour) {
    std::vector<std::pair<int, int>> runs;
    for (int x : ColumnsWith(graph, colour)) {
        if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
        else runs.push_back({x, x});
    }
    return runs;
}

}  // namespace type_drawing
