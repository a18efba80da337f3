// The drawing body of area, stacked area, band and XY area layers.
#pragma once

#include "graph/graph_layer.h"

// Fills the region between each area's curve and its lower boundary, strip
// by strip between neighbouring observations. Runs end at missing values
// (carried over them with CONNECT) and at excluded observations, each run
// closed by its own sides; observations that share a pixel column become
// one vertical span, so the cost follows the plot's width.
class AreaLayer : public GraphLayer {
public:
    using GraphLayer::GraphLayer;
    void Draw() override;
    // XY mode: series 0 gives the x positions; band mode: series 2i and
    // 2i + 1 are the lower and upper edges of band i.
    void DrawAreaBody(bool xyMode, bool bandMode);
};
