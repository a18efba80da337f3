// The drawing bodies of XY, scatter and XY-pair layers, and of XY bars.
#pragma once

#include "graph/graph_layer.h"

// Series against series: DrawXY plots every drawn series against the one
// X series (the first on a horizontal axis), DrawXYPairs takes the series
// two by two. Lines and symbols follow each element's style; step lines
// (type bit 0x4000) go horizontally then vertically in modes 0 and 1 of the
// element's edge byte, vertically then horizontally in modes 2 and 3.
class XYLayer : public GraphLayer {
public:
    using GraphLayer::GraphLayer;
    void Draw() override;
    void DrawXY();
    void DrawXYPairs();
};

// Triplets (X1, X2, Y): each observation a bar from X1 to X2 and from the
// zero level to Y. Neighbouring bins that share a boundary share a pixel
// edge: the second starts where the first ended.
class XYBarLayer : public GraphLayer {
public:
    using GraphLayer::GraphLayer;
    void Draw() override;
    void DrawXYBars();
};
