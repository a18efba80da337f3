// The drawing body of bar, stacked bar and histogram layers.
#pragma once

#include "graph/graph_layer.h"

// One group of bars per observation (one bar per series, or one stacked
// column), faded, outlined and labelled by the graph's bar options; the
// other series of a layer mixed with lines are drawn as lines.
class BarLayer : public GraphLayer {
public:
    using GraphLayer::GraphLayer;
    void Draw() override;
    void DrawBars();
    // With category labels on an upright graph, the observation axis entry
    // becomes the row of labels (one under each group of bars).
    void AssignAxes() override;
    const std::vector<std::string>* CategoryLabels() const override {
        return categoryLabels.empty() ? nullptr : &categoryLabels;
    }
    std::vector<int32_t> CategoryCentres() override;
    void CopyKindFrom(const GraphLayer& other) override;

    std::vector<std::string> categoryLabels;
};

// The character count that value labels are sized by: the integer part of
// the axis label format (plus one for a whole format outside histograms).
// An exponent format has no integer part; it counts as one character, so
// the label height never divides by zero.
int BarLabelCharacters(double labelFormat, bool histogram);
