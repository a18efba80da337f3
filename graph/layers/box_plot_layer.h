// The box-plot layer: boxes kept as 16-bit quantised statistics, their value range, and their drawing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/numbers/box_plot_summary.h"
#include "graph/axes/value_axis.h"
#include "graph/graph_layer.h"
#include "graph/graph_object.h"

inline constexpr uint32_t kLayerBoxPlot = 0x500000;
inline constexpr uint16_t kBoxCodeNA = 61440;

// Statistic positions of a box: what IsBoxPlotValueShown and the pairs name.
enum BoxStatisticCode {
    kBoxMean = 0,
    kBoxMedian = 1,
    kBoxNotchHigh = 2,
    kBoxNotchLow = 3,
    kBoxLowerQuartile = 4,
    kBoxUpperQuartile = 5,
    kBoxUpperAdjacent = 6,
    kBoxLowerAdjacent = 7,
};

// One box: eight quantised statistics (kBoxCodeNA for missing), its count
// and its quantised outliers.
struct BPelement {
    std::array<uint16_t, 8> values{};
    int32_t count = 0;
    std::vector<uint16_t> nearOutliers;
    std::vector<uint16_t> farOutliers;
};

// Whether statistic k of a box is drawn under the graph's box-plot settings.
int IsBoxPlotValueShown(const GrAttributes& attributes, int k);
// Width modes and confidence styles by word (FIXED/F, N, ROOTN/R; NONE,
// SHADE/SH, NOTCH); any other word: error 831 naming it, nothing changed.
bool SetBoxWidthMode(GrAttributes* attributes, const char* word);
bool SetBoxConfidenceStyle(GrAttributes* attributes, const char* word);

// The width of a box in a slot `slotWidth` wide: the slot (mode 0, or
// without counts), by count (mode 1) or by its square root (mode 2)
// against the largest count. Counts are whole 32-bit numbers.
double BoxWidth(int mode, double slotWidth, double count, double largest);

// The boxes of a layer over the graph's value axis: one observation per box.
class BoxPlotLayer : public GraphLayer {
public:
    using GraphLayer::GraphLayer;
    // Quantises the boxes to 1/61439 of their data range and sizes the
    // layer's sample to them; the labels go to `boxLabels`.
    void SetBoxStatistics(const std::vector<BPStruct>& boxes);
    void Draw() override;
    // With more than one box on an upright graph, the observation axis
    // entry becomes the row of box labels.
    void AssignAxes() override;
    void CopyKindFrom(const GraphLayer& other) override;
    // The device coordinate along the category axis of each box's centre.
    std::vector<int32_t> BoxCentres();
    const std::vector<std::string>* CategoryLabels() const override { return &boxLabels; }
    std::vector<int32_t> CategoryCentres() override { return BoxCentres(); }
    void UpdateAxisRange(int axis, double* low, double* high, int* allInteger) const override;
    // Binds the quantised values to the value axis' device mapping.
    void UpdateTransform();
    // The device coordinate of a quantised value (OffScaleCoord for missing).
    int32_t ToDevice(uint16_t q) const;
    // Statistics k and k + 1... of a pair: (lower quartile, lower adjacent)
    // for k = 4, (upper quartile, upper adjacent) for 5, (notch high, notch
    // low) for 2; values closer than half a device unit share one coordinate.
    void GetPairCoords(int box, int k, int32_t* first, int32_t* second) const;
    // The boxes as the box-plot data record keeps them (little-endian):
    // the box count, the ranges and quantisation as two groups of four
    // doubles around a spare byte, then per box the outlier counts, the
    // nine 16-bit values, the count whole in 32 bits and the outliers.
    // StoreBoxData fills `boxPlotData` and makes the layer's record 81;
    // LoadBoxData reads it back (a damaged record gives error 47 and no boxes).
    void StoreBoxData();
    bool LoadBoxData();
    double Dequantise(uint16_t q) const { return q * step + origin; }
    int BoxCount() const { return static_cast<int>(boxes.size()); }

    std::vector<BPelement> boxes;
    std::vector<std::string> boxLabels;
    double dataMinimum = 0, dataMaximum = 1;
    double innerMinimum = 0, innerMaximum = 1;
    double origin = 0, step = 0;
    double deviceStep = -1, deviceOrigin = 0;

private:
    double ShownLimit(bool maximum) const;
    const AxisScaleState* valueScale = nullptr;
};

class GraphDeviceFont;

// Creates and selects the label font of rows under the frame: the bottom
// axis' label size (10 points when unset) and colour.
void SelectLabelFont(Graph* graph, GraphDeviceFont* font);

// The labels of the categories of a graph's first layer (its boxes, or the
// observations of a categorical chart), one under each; it takes the
// observation axis' place and measures one text line, and a second for the
// labels of groups of categories when the graph has them.
class BoxLabelAxis : public GraphObject {
public:
    using GraphObject::GraphObject;
    bool IsMovable() const override { return false; }
    GraphObject* CloneInto(GraphObject* newParent) const override { return new BoxLabelAxis(newParent); }
    void Measure() override;
    void Draw() override;
};
