// The drawing bodies of high-low and error-bar layers.
#pragma once

#include "graph/graph_layer.h"

// One vertical mark per observation at the centre of its bar slot, in the
// style of the layer's one line element: HILO from the high (series 0) to
// the low (series 1) with the close tick to the right and the open tick to
// the left; ERRBAR between two ends with staples, and a circle at a middle
// value when a third series is drawn.
class HighLowLayer : public GraphLayer {
public:
    using GraphLayer::GraphLayer;
    void Draw() override;
    void DrawMarks(bool errorBars);
};

// The tick (or staple half-width) length in pixels of a slot `barWidth`
// wide: at most half the bar and 7 base line widths, error bars adding half
// their pen.
int HighLowTickLength(double barWidth, int baseLineWidth, bool errorBars, int penWidth);
