// Plot rectangles, insets, baselines and stacked values shared by the drawing bodies.
#include "graph/layers/layer_support.h"

#include <cmath>
#include <utility>

#include "core/numbers/na.h"
#include "graph/axes/scale_objects.h"
#include "graph/device/graph_device.h"
#include "graph/graph.h"

// Supplies the geometry and value rules that the drawing bodies share, so that bars, lines and
// spikes agree on orientation, axis, baseline and stacking. A series is led from its element style
// to its axis by SeriesAxis and on to the scale by SeriesScale, which LayerValue and DrawZeroLine
// build on. Nothing is cached here: each call reads the graph's present state.
Rect ExchangedPlot(const Graph* graph, int rotated) {
    // This is a copy, so the graph's own frame stays as it is. Left 10, top 20, right 300, bottom
    // 200 becomes left 20, top 10, right 200, bottom 300.
    Rect plot = graph->frameRect;
    if (rotated) {
        std::swap(plot.left, plot.top);
        std::swap(plot.right, plot.bottom);
    }
    return plot;
}

int32_t DirectionInset(Graph* graph, bool horizontal) { return horizontal ? graph->GetIndentX(0) : graph->GetIndentY(0); }

// Passing the negated rotation gives the inset along the observation axis instead.
int32_t ValueInset(Graph* graph, int rotated) { return DirectionInset(graph, rotated != 0); }

double PixelsPerPointX(const Graph* graph) { return 100 * graph->horizontalScale; }
double PixelsPerPointY(const Graph* graph) { return 100 * graph->verticalScale; }

bool HasDualScales(const Graph* graph) {
    const auto& axes = graph->GetAttributes()->axes;
    return (axes[0].useCount && axes[1].useCount) || (axes[2].useCount && axes[3].useCount);
}

bool UsesZeroBaseline(const Graph* graph) {
    if (!HasDualScales(graph)) return true;
    const GraphLayer* first = graph->GetLayer(0);
    return first && (first->GetTypePair().type & kLayerMixedWithLines);
}

void DrawZeroLine(GraphLayer* layer) {
    Graph* graph = layer->graph;
    const AxisScaleState* scale = SeriesScale(layer, 0);
    // The product is negative only when the two ends have opposite signs: -20 and 50 qualify,
    // while 0 and 50 do not, as zero is then the edge itself.
    if (!scale || !UsesZeroBaseline(graph) || scale->isLog || !(scale->firstTick * scale->high < 0)) return;
    const int32_t z = scale->ValueToCoord(0);
    const Rect& plot = graph->frameRect;
    if (z <= plot.top || z >= plot.bottom) return;
    GraphDevice* device = graph->GetDevice();
    const int rotated = graph->IsRotated();
    GraphPen pen(platform::kPenSolid, 1, graph->GetAttributes()->frameColor, device);
    pen.Select(device);
    device->MoveToSwapped(plot.left, z, rotated);
    device->LineToSwapped(plot.right + 1, z, rotated);
}

bool AxisInverted(const Graph* graph, int axis) {
    // The range test must come before the array access below.
    if (axis < 0 || axis > 3) return false;
    return (graph->GetAttributes()->axes[static_cast<size_t>(axis)].flags & 0x08) != 0;
}

int SeriesAxis(const GraphLayer* layer, int k) {
    const GraphElementStyle* style = layer->graph->GetAttributes()->GetElement(layer->firstSeriesIndex + k, 0);
    return style ? style->effectiveAxis : 0;
}

const AxisScaleState* SeriesScale(const GraphLayer* layer, int k) { return GetAxisScale(layer->graph, SeriesAxis(layer, k)); }

double LayerValue(GraphLayer* layer, int k, int observation) {
    const double own = layer->series[static_cast<size_t>(k)]->GetValue(observation);
    if (IsNA(own) || !IsStackedType(layer->GetTypePair().type)) return own;
    const int axis = SeriesAxis(layer, k);
    // For values 3, missing and 4 on one axis, series 2 gives 7, but series 1 stays missing rather
    // than taking the 3 below it.
    double sum = own;
    for (int j = 0; j < k; ++j) {
        if (SeriesAxis(layer, j) != axis) continue;
        const double v = layer->series[static_cast<size_t>(j)]->GetValue(observation);
        if (!IsNA(v)) sum += v;
    }
    return sum;
}

void InitFillPainter(GraphBar* painter, Graph* graph, int element, int rotated) {
    const GraphElementStyle* style = graph->GetElement(element);
    // A graph drawn without colour shades its fills by their grey levels.
    painter->Init(graph->GetDevice(), style->fillColor, static_cast<int8_t>(style->fillGray), style->fillHatch,
                  graph->DrawsInColour() ? 1 : 0);
    painter->swapXY = rotated;
}

int32_t StartEdge(const Rect& plot, bool inverted, int rotated) {
    // With both flags off this is the bottom. Rotated only, it is the top, which after the
    // exchange holds the plot's left edge.
    return (inverted != (rotated != 0)) ? plot.top : plot.bottom;
}
