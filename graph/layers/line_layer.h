// The drawing bodies of line, dot and spike layers.
#pragma once

#include <memory>

#include "graph/graph_layer.h"

// A layer that traces its series over the observations of its sample:
// polylines with symbols (LINE, DOT), or spikes from the baseline (SPIKE).
class LineLayer : public GraphLayer {
public:
    using GraphLayer::GraphLayer;
    void Draw() override;
    // Each series a polyline that breaks at missing and excluded
    // observations (bridged with CONNECT); an isolated point is a dot.
    void DrawLines();
    void DrawSpikes();
};

// The line body over any layer: series from `from` on (-1: all, or all
// but the first of a layer mixed with lines) traced as LINE traces them.
void DrawSeriesLines(GraphLayer* layer, int from);

// The layer object for a type word: a LineLayer for line, dot and spike
// kinds, a plain layer otherwise.
std::unique_ptr<GraphLayer> MakeLayerForType(Graph* graph, uint32_t type, int drawPass);
