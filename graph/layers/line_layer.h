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
    // Each series a polyline whose points stand at its own dates on the
    // graph's date axis (the first layer's range): a period longer than
    // the axis' sits near the middle of the periods it spans. Excluded and
    // missing observations break the line (unless CONNECT) and take no room.
    void DrawDatedLines();
};

// The line body over any layer: series from `from` on (-1: all, or all
// but the first of a layer mixed with lines) traced as LINE traces them.
void DrawSeriesLines(GraphLayer* layer, int from);

// The layer object for a type word: a LineLayer for line, dot and spike
// kinds, a plain layer otherwise.
std::unique_ptr<GraphLayer> MakeLayerForType(Graph* graph, uint32_t type, int drawPass);
