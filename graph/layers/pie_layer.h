// The drawing body of pie layers.
#pragma once

#include "graph/graph_layer.h"

// The grid of one pie per observation that fills the plot rectangle.
struct PieGrid {
    int rows = 1;
    int columns = 1;
    int radius = 1;
    int horizontalGap = 0;
    int verticalGap = 0;
    int32_t x0 = 0;      // the first cell's left edge
    int32_t y0 = 0;      // the first row's top edge
    int32_t lastRowShift = 0;  // centres a last row that is not full
};
// The grid of n pies in a plot of `width` by `height` at (left, top); with
// `labels` a label line is kept under each row.
PieGrid ComputePieGrid(int n, int width, int height, int32_t left, int32_t top, bool labels);

// Each observation one pie whose slices are the layer's positive series
// values, clockwise from 9 o'clock in series order; zero, negative and
// missing values get no slice.
class PieLayer : public GraphLayer {
public:
    using GraphLayer::GraphLayer;
    void Draw() override;
    void DrawPie();
};
