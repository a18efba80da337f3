// What the drawing bodies of data layers share: the plot rectangle in the body's own orientation, insets, baselines and stacked values.
#pragma once

#include <cstdint>

#include "graph/axes/value_axis.h"
#include "graph/device/graph_bar.h"

class Graph;
class GraphLayer;

// How often long drawing loops look at the render-cancel flag.
inline constexpr int kCancelPollInterval = 502;
// Painters a body makes at most; series beyond them reuse them cyclically.
inline constexpr int kMaxPainters = 400;

// The plot rectangle with x and y exchanged when `rotated`, so that bodies
// compute as if the observation axis were horizontal.
Rect ExchangedPlot(const Graph* graph, int rotated);
// The inset kept free at each end of the value direction (vertical on an
// ordinary graph, horizontal on a rotated one), in device units.
int32_t ValueInset(Graph* graph, int rotated);
// The same along a horizontal (or vertical) direction regardless of rotation.
int32_t DirectionInset(Graph* graph, bool horizontal);
// Device units per typographic point.
double PixelsPerPointX(const Graph* graph);
double PixelsPerPointY(const Graph* graph);
// Both vertical or both horizontal axes carry series.
bool HasDualScales(const Graph* graph);
// Bars and areas start at zero unless two scales share the graph (a first
// layer mixed with lines keeps zero).
bool UsesZeroBaseline(const Graph* graph);
// The zero line across the plot of a bar or spike layer whose first
// series' scale spans zero, in the frame colour.
void DrawZeroLine(GraphLayer* layer);
bool AxisInverted(const Graph* graph, int axis);
// The axis and scale series k of the layer is drawn on (null scale when the axis has none).
int SeriesAxis(const GraphLayer* layer, int k);
const AxisScaleState* SeriesScale(const GraphLayer* layer, int k);
// The value of series k at observation i; on a stacked layer the sum with
// the earlier series on the same axis, missing ones skipped. NA when
// series k itself is missing there.
double LayerValue(GraphLayer* layer, int k, int observation);
// A fill painter for element `element` of the graph, in the element's fill
// colour with its hatch, exchanging coordinates when rotated.
void InitFillPainter(GraphBar* painter, Graph* graph, int element, int rotated);
// The plot edge where bars and areas without a zero baseline start: the
// bottom (in exchanged coordinates) unless exactly one of inverted and
// rotated holds, then the top.
int32_t StartEdge(const Rect& plot, bool inverted, int rotated);
