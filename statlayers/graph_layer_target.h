// The statistical layers' view of a graph of the graph library: data
// layers become the graph's XY layers (bars, lines, areas, point pairs),
// overlays its fitted-curve, angle-line and ellipse layers.
#pragma once

#include "statlayers/layer_lists.h"

class Graph;

class GraphLayerTarget : public StatLayerGraph {
public:
    // The graph is borrowed and outlives the target.
    explicit GraphLayerTarget(Graph& graph) : graph_(graph) {}

    bool HasParent() const override;
    uint32_t TypeWord() const override;
    int LayerCount() const override;
    int ElementStylesInUse() const override;
    void MarkSeriesEntry(int layer, int entry) override;
    LayerStyle ElementStyle(int n) const override;
    // The matrix rows become the layer's series (row 0 the abscissa); the
    // matrix is kept with the target for the life of the graph's layers.
    GraphLayer* AddDataLayers(const StatDataLayer& layer) override;
    GraphLayer* InsertOverlayLayer(const StatOverlayLayer& layer) override;
    void AddTextAtSide(char side, const std::string& text) override;
    void SetAxisRange(char side, double low, double high) override;

private:
    void DressElements(const GraphLayer& added, const StatDataLayer& layer);

    Graph& graph_;
    std::vector<std::vector<std::vector<double>>> kept_;
};
