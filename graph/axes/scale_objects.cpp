// Building, measuring and drawing of a graph's axis objects.
#include "graph/axes/scale_objects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/samples/vsample.h"
#include "graph/axes/axis_labels.h"
#include "graph/axes/observation_spacing.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"
#include "graph/layers/layer_support.h"
#include "graph/pane/render_cancel.h"

namespace {

// Builds a graph's value axes and observation axis, sizes their boxes for the layout and draws
// their ticks, labels and grid lines. SetupAxes assigns series to axes and computes each range;
// Measure turns the label texts into a box around the frame; MapAxesToFrame then derives the slope
// and offset with which Draw places values, so it runs once the frame rectangle is known. The
// observation axis hands its label plan, anchor year, angles and depths from Measure to Draw
// through its own fields, and the angle in use through the shared axis record, so it must be
// measured before it is drawn.
constexpr int kObservationAxisEntry = 4;

// The label font of an axis on the graph's device: the record's height in
// points (10 when unset), scaled to device units.
void SelectAxisFont(Graph* graph, const GraphAxisAttributes& record, GraphDeviceFont* font, int degrees = 0) {
    GraphDevice* device = graph->GetDevice();
    // The record keeps the height in hundredths of a point and its sign is ignored. A height of
    // 900 at a vertical scale of 0.02 gives 9 * 100 * 0.02 = 18 device units; the lower bound of 1
    // keeps a very small scale from rounding the font to height zero. The escapement is in tenths
    // of a degree.
    const double points = record.labelFont.height != 0 ? std::abs(record.labelFont.height) / 100.0 : 10.0;
    platform::FontSpec spec;
    spec.height = -std::max(1, static_cast<int>(std::lround(points * 100 * graph->verticalScale)));
    spec.escapement = degrees * 10;
    font->Create(spec, record.textColor, device);
    // Callers read the line height, the leadings and the digit width from the device straight
    // after this call, so the metrics have to be those of the font just created.
    device->MeasureFontMetrics();
}

// The scales are device units per hundredth of a point, so 100 of them make one point. Distances
// across a vertical axis use PointX, those across a horizontal axis PointY.
double PointX(const Graph* graph) { return 100 * graph->horizontalScale; }
double PointY(const Graph* graph) { return 100 * graph->verticalScale; }

// The label font of an axis turned by `degrees` counter-clockwise as the
// label is seen; labels of the left and top axes turn the other way.
void SelectLabelFont(Graph* graph, const GraphAxisAttributes& record, int axis, int degrees, GraphDeviceFont* font) {
    SelectAxisFont(graph, record, font, axis == 0 || axis == 3 ? -degrees : degrees);
}

// Both value axes of the pair that carries the values (left and right, or
// bottom and top on rotated graphs) have series.
bool DualScalesOnValueAxes(const Graph* graph) {
    const auto& axes = graph->GetAttributes()->axes;
    // Axes come in pairs, 0 and 1 (left, right) and 2 and 3 (bottom, top). The use counts are
    // those SetupAxes left, so the answer holds only after it has run.
    const int first = graph->IsRotated() ? 2 : 0;
    return axes[static_cast<size_t>(first)].useCount && axes[static_cast<size_t>(first + 1)].useCount;
}

// Puts `object` in slot n and deletes what was there, so pointers to the old entry, or to a scale
// inside it, are dead afterwards. A null object empties the slot, and passing the entry already in
// place deletes nothing.
void ReplaceEntry(Graph* graph, int n, GraphObject* object) {
    GraphObject* old = graph->GetChild(n);
    graph->SetChild(n, object);
    if (old && old != object) {
        // The old entry is detached first so that its removal leaves the list alone.
        delete old;
    }
}

// Whether a log scale can carry the series of an axis. Each series is tested by itself: its
// minimum must be at least 1e-20 and its maximum at most 1e20 times that. A minimum of 0 fails,
// and so does 0.001 with a maximum of 1e18, since the limit is then 1e17. Series without a minimum
// (NA) and layers that are not drawn have no say, so an axis with no series left to test passes.
bool CanUseLog(const Graph* graph, int axis) {
    for (int l = 0; l < graph->LayerCount(); ++l) {
        const GraphLayer* layer = graph->GetLayer(l);
        if (layer->GetTypePair().flags & kLayerFlagNotDrawn) continue;
        for (int i = 0; i < layer->SeriesCount(); ++i) {
            const GraphElementStyle* style = graph->GetAttributes()->GetElement(layer->firstSeriesIndex + i, 0);
            // A series without a style record counts as one on the left axis, 0.
            if ((style ? style->effectiveAxis : 0) != axis) continue;
            const double minimum = layer->series[static_cast<size_t>(i)]->GetMin();
            const double maximum = layer->series[static_cast<size_t>(i)]->GetMax();
            if (IsNA(minimum)) continue;
            if (minimum < 1e-20 || maximum > 1e20 * minimum) return false;
        }
    }
    return true;
}

// Length of a tick outside the frame in device units, by the modes of TickLevel: 3 for value axes,
// 2 short, anything else long. Half the frame line's width, rounded up, is added so that a thick
// frame does not swallow the tick. With a line of 1 and a point of 10 units, mode 3 gives 39, mode
// 2 gives 22 and mode 1 gives 44.
int32_t TickLength(const Graph* graph, int axis, int mode) {
    const double pt = axis < 2 ? PointX(graph) : PointY(graph);
    const int e = (graph->frameLineDeviceWidth + 1) / 2;
    if (mode == 3) return static_cast<int32_t>(e + 3.8 * pt + 0.01);
    if (mode == 2) return static_cast<int32_t>(e + 2.1 * pt + 0.8);
    return static_cast<int32_t>(e + 4.2 * pt + 1.6);
}

}  // namespace

// Where a tick starts and ends, and how far from the edge the label's gap begins. Styles are 0
// outside, 1 inside, 2 across the edge, and anything else no tick, which shows as from == to. On
// the left axis with edge 100 and length 10, style 0 runs from 100 to 90 with offset 10, style 1
// from 101 to 111 with offset twoPoints, and style 2 from 111 to 90 with offset 5.
TickPlacement PlaceTicks(int axis, int style, int32_t edge, int32_t length, double twoPoints) {
    const int32_t outward = axis == 0 || axis == 3 ? -1 : 1;
    TickPlacement placement;
    placement.from = placement.to = edge;
    switch (style) {
    case 0:
        placement.to = edge + outward * length;
        placement.labelOffset = length;
        break;
    case 1:
        placement.from = edge - outward;
        placement.to = edge - outward * (length + 1);
        placement.labelOffset = twoPoints;
        break;
    case 2:
        placement.from = edge - outward * (length + 1);
        placement.to = edge + outward * length;
        placement.labelOffset = length / 2.0;
        break;
    default:
        placement.labelOffset = twoPoints;
        break;
    }
    return placement;
}

// Deletes nothing here: it sets the flag that Measure and Draw read as "no labels" and the tick
// style without ticks. The axis then measures to a box only 1 unit deep, while its scale still
// places the series.
void DataScaleObject::Remove() {
    if (Graph* graph = GetParentGraph()) {
        GraphAxisAttributes& record = graph->GetAttributes()->axes[static_cast<size_t>(RecordAxis())];
        record.flags |= 0x01;
        record.tickMarks = 3;
    }
}

// The same two settings hide the observation axis. The record is picked by `axis`, which Measure
// sets to 0 on rotated graphs and 2 otherwise.
void TimeScaleObject::Remove() {
    if (Graph* graph = GetParentGraph()) {
        GraphAxisAttributes& record = graph->GetAttributes()->axes[static_cast<size_t>(axis)];
        record.flags |= 0x01;
        record.tickMarks = 3;
    }
}

// Runs in a fixed order: use counts are cleared, series get their axes and are counted, then
// ranges are computed, aligned and at last mirrored. Each stage reads what the one before it left.
// Multiple graphs, graphs without layers and a pending error leave the axes as they were.
void SetupAxes(Graph* graph) {
    if (!graph || graph->IsMultiple() || graph->LayerCount() == 0 || ErrorPending()) return;
    GrAttributes* attributes = graph->GetAttributes();
    for (GraphAxisAttributes& record : attributes->axes) record.useCount = 0;
    for (int l = 0; l < graph->LayerCount(); ++l) {
        const GraphLayer* layer = graph->GetLayer(l);
        for (int i = 0; i < layer->SeriesCount(); ++i) {
            GraphElementStyle* style = attributes->GetElement(layer->firstSeriesIndex + i, 1);
            // The result indexes the four axis records, so a requested axis above 3 is held at 3.
            style->effectiveAxis = static_cast<uint8_t>(std::min<int>(style->requestedAxis, 3));
        }
    }
    // Every layer settles its axes before the counting below; counting in the same loop could miss
    // a change that a later layer makes.
    for (int l = 0; l < graph->LayerCount(); ++l) graph->GetLayer(l)->AssignAxes();
    for (int l = 0; l < graph->LayerCount(); ++l) {
        const GraphLayer* layer = graph->GetLayer(l);
        for (int i = 0; i < layer->SeriesCount(); ++i) {
            const GraphElementStyle* style = attributes->GetElement(layer->firstSeriesIndex + i, 1);
            // A display count of 0 stands for all series of the layer; otherwise only the first
            // displayCount series keep an axis in use. With 5 series and a display count of 2, the
            // last three add nothing.
            if (i < layer->displayCount || layer->displayCount == 0) ++attributes->axes[style->effectiveAxis].useCount;
        }
    }
    // The slots for the axes are read and written by index below, so the child list must have them
    // first. A longer list is left alone.
    if (graph->GetChildCount() < kFixedChildCount) graph->SetChildCount(kFixedChildCount);
    const uint32_t type = attributes->Pair(0).type;
    if ((type & 0xF) == kLayerPie) return;
    for (int axis = 0; axis < 4; ++axis) {
        GraphAxisAttributes& record = attributes->axes[static_cast<size_t>(axis)];
        // A slot holds nothing, a scale or a border graph. A border graph is passed over, an axis
        // without series loses its scale, and an axis with series keeps its scale object or gets a
        // new one.
        GraphObject* entry = graph->GetChild(axis);
        // The border graphs on this axis carry its scale.
        if (entry && entry->GetKind() == kGraphKind) continue;
        if (record.useCount == 0) {
            if (entry && entry->GetKind() == kDataScaleKind) ReplaceEntry(graph, axis, nullptr);
            continue;
        }
        auto* scale = entry && entry->GetKind() == kDataScaleKind ? static_cast<DataScaleObject*>(entry) : nullptr;
        if (!scale) {
            scale = new DataScaleObject(graph, axis);
            ReplaceEntry(graph, axis, scale);
        }
        // The object may have served as a mirror in an earlier setup, with its partner's record.
        // Now that the axis has series of its own it must go back to its own record.
        scale->recordAxis = axis;
        ValueAxisContext context;
        context.axis = axis;
        // The graph's size is in hundredths of a point, 7200 to the inch. That is why the length
        // is divided by 7200 below.
        double along = axis >= 2 ? graph->width : graph->height;
        // Separated dual scales each get part of the axis, so ticks are chosen for less room.
        const bool pairCarried = attributes->axes[static_cast<size_t>(axis ^ 1)].useCount != 0;
        // The partner of an axis is axis ^ 1. With both in use and no overlap flag, a height of
        // 4000 counts as 3000 for the choice of ticks; the floor of 72 units (0.01 inch) keeps the
        // length positive at this point.
        if (pairCarried && !(attributes->scaleFlags & 0x20)) along = std::max(0.75 * along, 72.0);
        // The inset kept free at both ends shortens the axis the ticks are
        // chosen for, and takes the place of the range's margins.
        const uint8_t indentCode = axis >= 2 ? attributes->horizontalIndent : attributes->verticalIndent;
        context.insetSet = indentCode != 0;
        along -= 2 * graph->GetSizeFactor() * graph->GetScale() * indentCode * 5;
        context.lengthInches = along / 7200.0;
        context.barGraph = (type & 0xF0) == kLayerBar;
        context.barWiden = (attributes->barFlags & 0x01) != 0;
        context.canUseLog = CanUseLog(graph, axis);
        // The bounds and the integer mark are shared by the calls for all layers, so the range
        // covers the whole graph and not just its last layer. They must be complete before
        // ComputeAxisRange runs.
        int integer = 1;
        for (int l = 0; l < graph->LayerCount(); ++l)
            graph->GetLayer(l)->UpdateAxisRange(axis, &context.dataLow, &context.dataHigh, &integer);
        context.dataInteger = integer != 0;
        // Automatic with a range block: the axis reaches over that range as
        // well as over the data (panels that share a scale).
        if (record.rangeMode == 3 && record.range && record.range->values[0] <= record.range->values[1]) {
            // Only an ordered pair gets here: a block whose first value exceeds its second, or
            // that holds a NaN, fails the test above and adds nothing to the range.
            scale->state.includeLow = record.range->values[0];
            scale->state.includeHigh = record.range->values[1];
        }
        int clipped = 0;
        ComputeAxisRange(record, scale->state, context, &clipped);
        if (clipped) graph->clipToFrame = 1;
    }
    // Overlapping dual scales share their tick intervals.
    if (attributes->scaleFlags & 0x20) {
        // The bottom and top pair is taken when both have series, else left and right. An empty
        // slot or a border graph makes the cast give null, which the eligibility test turns down,
        // so a pair is aligned only when both scales exist.
        const bool horizontalPair = attributes->axes[2].useCount && attributes->axes[3].useCount;
        const int a = horizontalPair ? 2 : 0, b = horizontalPair ? 3 : 1;
        auto* one = dynamic_cast<DataScaleObject*>(graph->GetChild(a));
        auto* other = dynamic_cast<DataScaleObject*>(graph->GetChild(b));
        const auto eligible = [&](int axis, const DataScaleObject* scale) {
            const GraphAxisAttributes& record = attributes->axes[static_cast<size_t>(axis)];
            // Log scales and axes in range mode 1 or 2 keep their own ticks; one such axis is
            // enough to leave both as computed.
            return scale && !scale->state.isLog && record.rangeMode != 1 && record.rangeMode != 2;
        };
        if (eligible(a, one) && eligible(b, other)) AlignDualScales(one->state, other->state);
    }
    // Mirrored dual scales: an axis without series whose partner has them
    // repeats the partner's scale on its own side of the frame.
    if (attributes->scaleFlags & 0x01) {
        // Mirroring comes after the alignment so that the copy takes the final ticks. An axis
        // without series lost its scale in the loop above, so its mirror is built anew at each
        // setup; nothing is lost, since its whole state is copied.
        for (int axis = 0; axis < 4; ++axis) {
            const int partner = axis ^ 1;
            if (attributes->axes[static_cast<size_t>(axis)].useCount != 0 ||
                attributes->axes[static_cast<size_t>(partner)].useCount == 0)
                continue;
            GraphObject* entry = graph->GetChild(axis);
            auto* source = dynamic_cast<DataScaleObject*>(graph->GetChild(partner));
            if ((entry && entry->GetKind() == kGraphKind) || !source) continue;
            auto* mirror = entry && entry->GetKind() == kDataScaleKind ? static_cast<DataScaleObject*>(entry) : nullptr;
            if (!mirror) {
                mirror = new DataScaleObject(graph, axis);
                ReplaceEntry(graph, axis, mirror);
            }
            // The mirror reads its label format, flags and colours from the partner's record. Only
            // its side of the frame is its own, and MapAxesToFrame gives it a slope and offset
            // like any other scale.
            mirror->recordAxis = partner;
            mirror->state = source->state;
        }
    }
    const GraphLayer* first = graph->GetLayer(0);
    // A layer with a row of category labels keeps it in the axis' place.
    const bool observationAxis = (first->GetTypePair().type & 0xF) == 0 &&
                                 !(first->GetTypePair().type & kLayerHistogram) && !first->CategoryLabels();
    // An observation axis already in place is kept, together with the plan it last measured. It is
    // built only when the slot holds something else or nothing.
    GraphObject* entry = graph->GetChild(kObservationAxisEntry);
    if (observationAxis && (!entry || entry->GetKind() != kTimeScaleKind))
        ReplaceEntry(graph, kObservationAxisEntry, new TimeScaleObject(graph));
}

// The scale that maps values on `axis`, or null for an axis number outside 0 to 3 and for an axis
// without a scale. The result points into the axis object, so it must not be kept across a call of
// SetupAxes, which may delete that object.
const AxisScaleState* GetAxisScale(const Graph* graph, int axis) {
    if (axis < 0 || axis > 3) return nullptr;
    GraphObject* entry = graph->GetChild(axis);
    // An axis with border graphs has its scale at the outer end of their stack.
    while (entry && entry->GetKind() == kGraphKind && GraphObject::CastToGraph(entry)->borderIndex >= 0)
        entry = entry->GetChild(axis);
    if (!entry || entry->GetKind() != kDataScaleKind) return nullptr;
    return &static_cast<DataScaleObject*>(entry)->state;
}

// The range that names the observations: the first layer's dates, else a numbered range of the
// sample's length. It is null for a graph without layers, an empty sample without dates, or a
// histogram without dates, and callers test for that. The layer owns the range; the caller only
// borrows it.
const vsample* GetGraphDateRange(const Graph* graph) {
    if (graph->LayerCount() == 0) return nullptr;
    const GraphLayer* layer = graph->GetLayer(0);
    if (layer->dateRange) return layer->dateRange.get();
    // A layer without dates (a matrix's rows) numbers its observations 1
    // to n, as an undated page does; a histogram's axis is its own.
    const int count = static_cast<int>(layer->sample.included.size());
    if (count <= 0 || (layer->GetTypePair().type & kLayerHistogram) == kLayerHistogram) return nullptr;
    // The numbered range is kept on the layer and rebuilt only when the sample's length changes,
    // say from 10 to 12. A pointer returned before such a change may no longer be valid.
    if (!layer->numberRange || layer->numberRange->count != count) layer->numberRange = std::make_shared<vsample>(count);
    return layer->numberRange.get();
}

// Computes slope and offset so that coordinate = slope * value + offset, with the natural log of
// the value on log scales. It starts afresh from low and high each time and so can be repeated
// after the frame moves.
void MapAxesToFrame(Graph* graph) {
    if (!graph || graph->IsMultiple()) return;
    const Rect& plot = graph->frameRect;
    const int w = graph->frameLineDeviceWidth;
    const int e = (w + 1) / 2 - 1, l = w / 2;
    for (int axis = 0; axis < 4; ++axis) {
        GraphObject* entry = graph->GetChild(axis);
        if (!entry || entry->GetKind() != kDataScaleKind) continue;
        auto* scale = static_cast<DataScaleObject*>(entry);
        AxisScaleState& s = scale->state;
        const bool inverted = (graph->GetAttributes()->axes[static_cast<size_t>(scale->RecordAxis())].flags & 0x08) != 0;
        // The value inset of the axis' direction stays free at both ends.
        const int32_t inset = DirectionInset(graph, axis >= 2);
        // Device y grows downwards, so a vertical axis starts at the bottom and has a negative
        // span. With a plot from 0 to 100, a frame line of 1, no inset and values from 0 to 50,
        // the slope is -2 and the offset 100: 50 lands at 0.
        double start, span;
        if (axis >= 2) {
            start = l + plot.left + inset;
            span = (plot.right - e) - (l + plot.left) - 2 * inset;
        } else {
            start = plot.bottom - e - inset;
            span = (l + plot.top) - (plot.bottom - e) + 2 * inset;
        }
        // Inverting swaps the value at the start and the sign of the span together. In a plot from
        // 0 to 100 with values from 0 to 50, the start value becomes 50, the slope 2 and the
        // offset 0, so that 0 lies at the top and 50 at the bottom.
        double startValue = s.low;
        if (inverted) {
            startValue = s.high;
            span = -span;
        }
        if (s.isLog) {
            s.slope = span / (std::log(s.high) - std::log(s.low));
            s.offset = start + 1e-7 - std::log(startValue) * s.slope;
        } else {
            s.slope = span / (s.high - s.low);
            s.offset = start + 1e-7 - startValue * s.slope;
        }
    }
    // Two scales that do not overlap each take part of the plot, the second's
    // curves lifted above the first's.
    const GrAttributes* attributes = graph->GetAttributes();
    // The first layer's type alone decides whether the graph counts as bars, spikes or areas, for
    // which the scales stay on the full axis. Separation works on coordinates and therefore has to
    // follow the slopes above; since those are recomputed at each call, the lift does not add up
    // over repeated calls.
    const uint32_t kind = attributes->Pair(0).type & 0xF0;
    const bool barLike = kind == kLayerBar || kind == kLayerSpike || kind == kLayerArea;
    if (graph->LayerCount() > 0 && !(attributes->scaleFlags & 0x20) && !barLike && DualScalesOnValueAxes(graph))
        SeparateDualScales(graph);
}

// Shrinks both value scales by the same amount and lifts the second, so that its curves clear
// those of the first by about seven points. It works on the slopes and offsets of MapAxesToFrame.
// A missing scale, a frame without length or a cancelled scan leaves both scales as they are.
void SeparateDualScales(Graph* graph) {
    const int rotated = graph->IsRotated();
    const int first = rotated ? 2 : 0, second = first + 1;
    const AxisScaleState* scales[2] = {GetAxisScale(graph, first), GetAxisScale(graph, second)};
    if (!scales[0] || !scales[1]) return;
    // Along the value direction: on rotated graphs the plot's x runs as y does here.
    const Rect& frame = graph->frameRect;
    const int32_t top = rotated ? frame.left : frame.top;
    const int32_t bottom = rotated ? frame.right : frame.bottom;
    const double p = rotated ? PointX(graph) : PointY(graph);
    const int32_t g = static_cast<int32_t>(std::lround(2 * p));
    const int32_t length = bottom - graph->frameLineDeviceWidth / 2 - top;
    if (length <= 0) return;
    // How far the curves of the second axis reach below the highest of the
    // first, at an observation and across to its neighbour.
    const GraphLayer* lead = graph->GetLayer(0);
    const size_t span = lead->sample.included.size();
    int32_t overlap = 0;
    // The lowest and highest coordinates start at 32000 and 0, so that an observation without a
    // value on one axis yields a large negative difference and cannot raise the overlap.
    int32_t previousA = 32000, previousB = 0;
    for (size_t i = 0; i < span; ++i) {
        if (i % 502 == 0 && RenderCancelled()) return;
        if (!lead->sample.included[i]) continue;
        // `a` is the highest point of the first axis's curves and `b` the lowest point of the
        // second's; since y grows downwards, b - a is how far they cross at this observation.
        int32_t a = 32000, b = 0;
        for (int l = 0; l < graph->LayerCount() && l < 20; ++l) {
            const GraphLayer* layer = graph->GetLayer(l);
            // Layers over another range do not line up observation by observation.
            if (layer->sample.included.size() != span) continue;
            for (int k = 0; k < layer->SeriesCount(); ++k) {
                const GraphElementStyle* style = graph->GetElement(layer->firstSeriesIndex + k);
                if (!style || (style->effectiveAxis != first && style->effectiveAxis != second)) continue;
                const bool onFirst = style->effectiveAxis == first;
                const int32_t coord = scales[onFirst ? 0 : 1]->ValueToCoord(layer->series[static_cast<size_t>(k)]->GetValue(static_cast<int32_t>(i)));
                if (coord == OffScaleCoord || coord <= 0) continue;
                if (onFirst) a = std::min(a, coord);
                else b = std::max(b, coord);
            }
        }
        // Neighbouring observations are compared too, because the lines between them can cross,
        // but with two points of slack. With a = 120, b = 180, a previous b of 210 and g = 20, the
        // candidates are 60 and 70, so the overlap becomes at least 70.
        overlap = std::max({overlap, b - a, previousB - a - g, b - previousA - g});
        previousA = a;
        previousB = b;
    }
    // Shrinking the scales shrinks the overlap as well, so the lift solves lift = 7p + overlap *
    // (1 - lift / length). With p = 10, an overlap of 130 and a length of 400 that is 200 / 1.325,
    // cut to 150. The overlap is then about 81 units, which leaves close to 70 clear.
    const int32_t lift = static_cast<int32_t>((7 * p + overlap) / (static_cast<double>(overlap) / length + 1));
    const double shortened = length - lift;
    double base = bottom;
    // Each scale keeps the values it had at the two ends and gets a new slope over the shortened
    // length. With the frame from 0 to 400 and a lift of 150, the first scale runs from 150 to 400
    // and the second from 0 to 250.
    for (int axis : {first, second}) {
        auto* entry = static_cast<DataScaleObject*>(graph->GetChild(axis));
        AxisScaleState& state = entry->state;
        if (state.slope == 0) continue;
        const double valueBottom = (bottom - state.offset) / state.slope;
        const double valueTop = (top - state.offset) / state.slope;
        if (valueBottom == valueTop) continue;
        // The end values were taken from the old slope and offset just above, so they must be read
        // before either is overwritten. A zero slope or equal end values would divide by zero and
        // are skipped before this point.
        state.slope = shortened / (valueBottom - valueTop);
        state.offset = base - state.slope * valueBottom;
        base -= lift;
    }
}

namespace {

// How far (device units) the labels of the first and last ticks of a value
// axis reach before its start (the top of a vertical axis, the left end of
// a horizontal one) and past its end, each label placed at its tick as the
// axis draws it.
void EndLabelReach(Graph* graph, const GraphAxisAttributes& record, const AxisScaleState& state, int axis,
                   int degrees, double* before, double* after) {
    *before = *after = 0;
    // Written as a negation so that a NaN bound is turned away as well as an empty or reversed
    // range. Both reaches then stay 0, as they do for a log scale whose low end has no logarithm.
    if (!(state.high > state.low) || (state.isLog && state.low <= 0)) return;
    GraphDevice* device = graph->GetDevice();
    const bool vertical = axis < 2;
    // Tick positions are worked out here from the range and the graph's own size. The slope and
    // offset cannot serve while measuring, because MapAxesToFrame derives them from the finished
    // frame.
    const double length = vertical ? graph->height * graph->verticalScale : graph->width * graph->horizontalScale;
    const double inset = DirectionInset(graph, !vertical);
    const bool inverted = (record.flags & 0x08) != 0;
    const double tolerance = 1e-9 * (state.high - state.low);
    std::vector<double> ends;
    for (const AxisTick& t : AxisTickValues(state)) {
        // The same rule as in Draw: on a log axis with steps between the powers only the powers
        // have labels, so only they can stick out.
        const bool labelled = !(state.logBase != 0 && state.logHalfSteps) || t.decade;
        if (!labelled || t.value < state.low - tolerance || t.value > state.high + tolerance) continue;
        // Keeps the first labelled tick and overwrites the second entry with each later one: 0,
        // 10, 20, 30 leaves 0 and 30. A single labelled tick leaves one entry.
        if (ends.size() < 2) ends.push_back(t.value);
        else ends[1] = t.value;
    }
    for (const double value : ends) {
        double fraction = state.isLog ? (std::log(value) - std::log(state.low)) / (std::log(state.high) - std::log(state.low))
                                      : (value - state.low) / (state.high - state.low);
        if (inverted) fraction = 1 - fraction;
        // Distance from the top or left end. With a length of 400 and an inset of 10, the low end
        // of a vertical axis is at 390 and the high end at 10; on a horizontal axis it is the
        // other way round.
        const double pos = inset + (vertical ? 1 - fraction : fraction) * (length - 2 * inset);
        const double w = device->TextWidth(FormatAxisNumber(record, state, value));
        double lo, hi;
        if (degrees == 0) {
            const double h = device->lineHeight - device->internalLeading - device->externalLeading;
            // Follows the placement of level labels in Draw. On a vertical axis with a line height
            // of 16, an internal leading of 3 and an external one of 1, the label body is 12 high
            // and the cell runs from -9 to 7 around the tick.
            lo = vertical ? -h / 2 - device->internalLeading : -w / 2;
            hi = vertical ? lo + device->lineHeight : w / 2;
        } else {
            // The corners of the turned cell as the axis places it.
            const auto [x0, y0] = PlaceAxisLabel(*device, w, degrees, axis, 0, 0);
            // Placing the label at tick 0 and edge 0 gives offsets from the tick. The turn has the
            // sign the font was given, reversed on the left and top axes, and the sine of the text
            // direction is negated because y grows downwards.
            const double turn = (axis == 0 || axis == 3 ? -degrees : degrees) * M_PI / 180;
            const double ax = w * std::cos(turn), ay = -w * std::sin(turn);
            const double dx = device->lineHeight * std::sin(turn), dy = device->lineHeight * std::cos(turn);
            const double along[4] = {vertical ? y0 : x0, vertical ? y0 + ay : x0 + ax, vertical ? y0 + dy : x0 + dx,
                                     vertical ? y0 + ay + dy : x0 + ax + dx};
            lo = *std::min_element(along, along + 4);
            hi = *std::max_element(along, along + 4);
        }
        *before = std::max(*before, -(pos + lo));
        *after = std::max(*after, pos + hi - length);
    }
}

}  // namespace

// Sets the axis box in hundredths of a point relative to the graph: ticks, gap and labels in
// depth, the graph's size in length. Text is measured in device units and divided by the scale at
// the end. SelectLabelFont comes first because the widths, the line height and the end labels all
// depend on the current font.
void DataScaleObject::Measure() {
    Graph* graph = GetParentGraph();
    if (!graph) return;
    GraphDevice* device = graph->GetDevice();
    const GraphAxisAttributes& record = graph->GetAttributes()->axes[static_cast<size_t>(RecordAxis())];
    const int degrees = AngleCodeDegrees(record.effectiveAngle);
    GraphDeviceFont font;
    SelectLabelFont(graph, record, axis, degrees, &font);
    int32_t widest = 0;
    for (const AxisTick& tick : AxisTickValues(state))
        widest = std::max(widest, device->TextWidth(FormatAxisNumber(record, state, tick.value)));
    // A scale that is not positive is replaced by 1, so that the divisions below stay finite.
    const double sx = graph->horizontalScale > 0 ? graph->horizontalScale : 1;
    const double sy = graph->verticalScale > 0 ? graph->verticalScale : 1;
    const double pt = axis < 2 ? PointX(graph) : PointY(graph);
    const bool labels = !(record.flags & 0x01);
    // Only the label offset is wanted here, so the edge is given as 0. It comes from the same
    // function Draw uses, which keeps the measured depth in step with the drawing.
    const double offset = PlaceTicks(axis, record.tickMarks, 0, TickLength(graph, axis, 3), 2 * pt).labelOffset;
    const double tick = record.tickMarks == 3 && !labels ? 0 : offset;
    const double gap = 3 * pt;
    // Turned labels reach across the axis by their turned cell.
    const double depth = degrees == 0 ? (axis < 2 ? widest : device->lineHeight) : LabelDepth(widest, device->lineHeight, degrees, axis);
    if (axis < 2) {
        // With a point of 10 units, outside ticks of 39, a gap of 30 and a widest label of 50, the
        // depth is 119; at a scale of 0.1 that is 1190, and 1 is added to cover the cut fraction.
        const double across = (tick + (labels ? gap + depth : 0)) / sx;
        width = static_cast<int32_t>(across) + 1;
        height = graph->height;
        // The left axis lies at negative x, the right one begins where the graph ends. The bottom
        // and top axes below do the same in y.
        x = axis == 0 ? -width : graph->width;
        y = 0;
    } else {
        const double across = (tick + (labels ? gap + depth : 0)) / sy;
        height = static_cast<int32_t>(across) + 1;
        width = graph->width;
        x = 0;
        y = axis == 2 ? graph->height : -height;
    }
    // The end labels may reach past the frame's ends: the box takes them in,
    // so that the layout leaves them room.
    if (labels) {
        // Both reaches are rounded up, so a label is not cut by a fraction: 2.5 device units at a
        // scale of 0.2 are 12.5 and become 13. The near side moves the origin back by its reach
        // and the length grows by both, so the far end still covers the other reach.
        double before = 0, after = 0;
        EndLabelReach(graph, record, state, axis, degrees, &before, &after);
        if (axis < 2) {
            const auto up = static_cast<int32_t>(std::ceil(before / sy)), down = static_cast<int32_t>(std::ceil(after / sy));
            y -= up;
            height += up + down;
        } else {
            const auto left = static_cast<int32_t>(std::ceil(before / sx)), right = static_cast<int32_t>(std::ceil(after / sx));
            x -= left;
            width += left + right;
        }
    }
}

// Draws in three passes over the ticks: collect those inside the plot, choose which labels fit,
// then draw ticks, grid lines and labels. A label that is left out does not take its tick or grid
// line with it.
void DataScaleObject::Draw() {
    Graph* graph = GetParentGraph();
    if (!graph || ErrorPending()) return;
    GraphDevice* device = graph->GetDevice();
    const GraphAxisAttributes& record = graph->GetAttributes()->axes[static_cast<size_t>(RecordAxis())];
    const Rect& plot = graph->frameRect;
    const int degrees = AngleCodeDegrees(record.effectiveAngle);
    GraphDeviceFont font;
    SelectLabelFont(graph, record, axis, degrees, &font);
    GraphPen pen(platform::kPenSolid, graph->frameLineDeviceWidth, graph->GetAttributes()->frameColor, device);
    pen.Select(device);
    const double pt = axis < 2 ? PointX(graph) : PointY(graph);
    // Indexed by axis: each edge lies one unit outside the plot, where ticks and labels are
    // measured from.
    const int32_t edges[4] = {plot.left - 1, plot.right + 1, plot.bottom + 1, plot.top - 1};
    const TickPlacement ticks = PlaceTicks(axis, record.tickMarks, edges[axis], TickLength(graph, axis, 3), 2 * pt);
    const int32_t tick = static_cast<int32_t>(ticks.labelOffset);
    const int32_t gap = static_cast<int32_t>(3 * pt);
    std::vector<AxisTick> values = AxisTickValues(state);
    struct Placed {
        int32_t coord;
        std::string text;
        double extent;
        bool labelled;
    };
    std::vector<Placed> placed;
    for (const AxisTick& t : values) {
        const int32_t c = state.ValueToCoord(t.value);
        if (c == OffScaleCoord) continue;
        // One unit beyond the plot is accepted, so that a tick at the very end is not lost to
        // rounding.
        const bool inside = axis < 2 ? (c >= plot.top - 1 && c <= plot.bottom + 1) : (c >= plot.left - 1 && c <= plot.right + 1);
        if (!inside) continue;
        std::string text = FormatAxisNumber(record, state, t.value);
        const double extent = LabelExtentAlong(*device, device->TextWidth(text), degrees, axis);
        // Log axes with steps between the powers label the powers only.
        const bool labelled = !(state.logBase != 0 && state.logHalfSteps) || t.decade;
        placed.push_back({c, std::move(text), extent, labelled});
    }
    const bool labels = !(record.flags & 0x01);
    std::vector<bool> drawLabel(placed.size(), false);
    if (labels) {
        double previous = 0;
        double previousHalf = 0;
        bool any = false;
        // With a log base set, the choice starts at the last tick, so that one keeps its label
        // when there is not room for all; otherwise the first tick does.
        const bool fromTop = state.logBase != 0;
        for (size_t n = 0; n < placed.size(); ++n) {
            const size_t i = fromTop ? placed.size() - 1 - n : n;
            if (!placed[i].labelled) continue;
            const double half = placed[i].extent / 2;
            // A label fits when the distance to the last chosen one exceeds the two halves. With
            // extents of 30 at 100, 120 and 140, the second is dropped (20 - 15 = 5) and the third
            // kept (40 - 15 = 25, more than 15).
            if (!any || std::abs(placed[i].coord - previous) - previousHalf > half) {
                drawLabel[i] = true;
                previous = placed[i].coord;
                previousHalf = half;
                any = true;
            }
        }
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        const int32_t c = placed[i].coord;
        // Selected again for each tick, because a grid line or a label may have been drawn since
        // the last one.
        pen.Select(device);
        if (ticks.from != ticks.to) {
            if (axis < 2) {
                device->MoveTo(ticks.from, c);
                device->LineTo(ticks.to, c);
            } else {
                device->MoveTo(c, ticks.from);
                device->LineTo(c, ticks.to);
            }
        }
        if (record.flags & 0x04) graph->DrawGridLine(axis >= 2 ? c : 0, axis < 2 ? c : 0);
        if (!drawLabel[i]) continue;
        const std::string& text = placed[i].text;
        const int32_t textWidth = device->TextWidth(text);
        const int32_t h = device->lineHeight - device->internalLeading - device->externalLeading;
        if (degrees != 0) {
            // Slanted labels keep half the gap.
            const int32_t turnedGap = std::abs(degrees) == 90 ? gap : gap / 2;
            const int32_t edgeAt[4] = {plot.left - 1 - tick - turnedGap, plot.right + 1 + tick + turnedGap,
                                       plot.bottom + 1 + tick + turnedGap / 2, plot.top - 1 - tick - turnedGap / 2};
            const auto [lx, ly] = PlaceAxisLabel(*device, textWidth, degrees, axis, c, edgeAt[axis]);
            device->TextOut(static_cast<int32_t>(lx), static_cast<int32_t>(ly), text);
            continue;
        }
        // Level labels beside a vertical axis are centred on the tick by the height of the text
        // body without the leadings. Above and below the frame they are centred by width and use
        // half the gap.
        switch (axis) {
        case 0: device->TextOut(plot.left - 1 - tick - gap - textWidth, c - h / 2 - device->internalLeading, text); break;
        case 1: device->TextOut(plot.right + 1 + tick + gap, c - h / 2 - device->internalLeading, text); break;
        case 2: device->TextOut(c - textWidth / 2, plot.bottom + 1 + tick + gap / 2, text); break;
        default: device->TextOut(c - textWidth / 2, plot.top - 1 - tick - gap / 2 - device->lineHeight, text); break;
        }
    }
    if ((record.flags & 0x02) && !state.isLog) {
        const int32_t zero = state.ValueToCoord(0);
        // The zero line is left out within two units of the frame, where it would merge with it:
        // in a plot from 0 to 100 it is drawn from 3 to 97. Log scales have no zero and are
        // excluded above.
        const bool inside = axis < 2 ? zero > plot.top + 2 && zero < plot.bottom - 2 : zero > plot.left + 2 && zero < plot.right - 2;
        if (zero != OffScaleCoord && inside) {
            pen.Select(device);
            if (axis < 2) {
                device->MoveTo(plot.left, zero);
                device->LineTo(plot.right + 1, zero);
            } else {
                device->MoveTo(zero, plot.top);
                device->LineTo(zero, plot.bottom + 1);
            }
        }
    }
}

namespace {

// The date picture of DATELABEL FORMAT when the labels use it, else "".
std::string DatePictureOf(const GrAttributes& attributes) {
    if (attributes.formatMode != 9) return {};
    // The buffer may be filled to its last byte without a terminator, so the length is bounded by
    // the buffer's size. The interval text in ObservationInput is read the same way.
    return std::string(attributes.dateFormat, strnlen(attributes.dateFormat, sizeof attributes.dateFormat));
}

// The observation-axis input of the graph at its current device scale.
ObservationAxisInput ObservationInput(Graph* graph, int observationCount, double spacing) {
    GraphDevice* device = graph->GetDevice();
    const GrAttributes* attributes = graph->GetAttributes();
    ObservationAxisInput input;
    input.range = GetGraphDateRange(graph);
    input.observationCount = observationCount;
    // A single observation has an infinite step; a large finite one stands in for it, so that the
    // label choice can calculate with it.
    input.spacing = std::isfinite(spacing) ? spacing : 1e6;
    const double pt = PointX(graph);
    // Ticks stay at least 4 or 5 units apart, depending on the device, or more with a thick frame
    // line: a line of 1 and a point of 10 units give 2 * 11 + 1 = 23.
    input.minimumTickDistance = std::max(device->kind <= kDeviceWindow ? 4.0 : 5.0, 2 * (graph->frameLineDeviceWidth + pt) + 1);
    input.digitWidth = std::max<int32_t>(1, device->digitWidth);
    input.textHeight = device->lineHeight;
    // Measures in whatever font the device holds when it is called, so the axis font must still be
    // selected when the labels are chosen. The captured device must outlive the input.
    input.textWidth = [device](const std::string& text) { return static_cast<double>(device->TextWidth(text)); };
    input.intervalCode = attributes->labelInterval;
    input.intervalCount = std::max(1, attributes->intervalStep);
    input.anchor = std::string(attributes->intervalText, strnlen(attributes->intervalText, sizeof attributes->intervalText));
    input.picture = DatePictureOf(*attributes);
    input.noMinorTicks = (attributes->scaleFlags & 0x08) != 0;
    input.noSpanCentring = (attributes->scaleFlags & 0x10) != 0;
    return input;
}

}  // namespace

namespace {

// The widest observation label of a rotated graph: its own labels, or the
// date texts of at most 200 observations spread over the range.
double WidestRotatedLabel(Graph* graph, const ObservationAxisInput& input, const ObservationLabelPlan& plan) {
    GraphDevice* device = graph->GetDevice();
    double widest = 0;
    if (const std::vector<std::string>* own = graph->GetObsLabels()) {
        for (const std::string& text : *own) widest = std::max<double>(widest, device->TextWidth(text));
        return widest;
    }
    if (!input.range) return 0;
    const int count = input.observationCount;
    // 1000 observations give a step of 5 and 200 measured texts. Below 400 the step is 1 and each
    // observation is measured, so the cost stays bounded while short ranges are exact.
    const int step = std::max(1, count / 200);
    for (int i = 0; i < count; i += step)
        widest = std::max<double>(widest, device->TextWidth(ObservationLabelText(*input.range, i, plan.style, input.picture)));
    return widest;
}

// The widest of a graph's own observation labels.
double WidestOwnLabel(GraphDevice* device, const std::vector<std::string>& labels) {
    double widest = 0;
    for (const std::string& text : labels) widest = std::max<double>(widest, device->TextWidth(text));
    return widest;
}

// The centre along the axis of each group's shown observations (NaN for a
// group none of whose observations has a place).
std::vector<double> GroupCentres(const ObsGrpLabel& groups, ObservationPositions& positions) {
    // Groups follow one another: each begins after the last observation of the one before. With
    // last observations 3 and 7 and positions 0, 10, 20 and so on, the centres are 15 and 55. The
    // result lines up with the labels by index but may be shorter, since a group that starts past
    // the end of the range stops the loop.
    std::vector<double> centres;
    const int count = positions.Count();
    int first = 0;
    for (size_t g = 0; g < groups.labels.size() && g < groups.lastObservation.size(); ++g) {
        const int last = std::min(groups.lastObservation[g], count - 1);
        if (first > last) break;
        // Excluded observations (the gaps between groups) have no place.
        int lo = first, hi = last;
        while (lo < hi && std::isnan(positions.At(lo))) ++lo;
        while (hi > lo && std::isnan(positions.At(hi))) --hi;
        centres.push_back((positions.At(lo) + positions.At(hi)) / 2);
        first = last + 1;
    }
    return centres;
}

// The angle of the graph's group labels beside its own observation labels
// (under them on the bottom axis, left of them on the left axis of a
// rotated graph), measured in the axis' font. Down the left axis a level
// label takes a line's height along the axis.
int ChooseGroupAngle(Graph* graph, const GraphAxisAttributes& record, ObservationPositions& positions, int axis) {
    const ObsGrpLabel& groups = graph->GetObsGroupLabels();
    if (!graph->GetObsLabels() || groups.empty()) return 0;
    GraphDevice* device = graph->GetDevice();
    std::vector<double> centres = GroupCentres(groups, positions);
    std::vector<double> kept, widths;
    for (size_t g = 0; g < centres.size(); ++g) {
        // Groups without a place or a text take no room. Centres and widths are added together so
        // that both lists keep the same order and length.
        if (std::isnan(centres[g]) || groups.labels[g].empty()) continue;
        kept.push_back(centres[g]);
        widths.push_back(axis >= 2 ? device->TextWidth(groups.labels[g]) : device->lineHeight);
    }
    const bool overlap = GroupLabelsOverlap(kept, widths, axis >= 2 ? device->TextWidth(" ") : 0);
    return GroupLabelAngle(axis, AngleCodeDegrees(record.effectiveAngle), overlap);
}

// The widest of the graph's group labels across the left axis when turned
// by `degrees` (the font selected).
double GroupRowDepth(GraphDevice* device, const ObsGrpLabel& groups, int degrees) {
    // A level label needs its full width beside the axis; a turned one needs the depth of its
    // slanted body, here without the leadings.
    const double h = device->lineHeight - device->internalLeading - device->externalLeading;
    double deepest = 0;
    for (const std::string& text : groups.labels)
        deepest = std::max(deepest, degrees == 0 ? device->TextWidth(text) : LabelDepth(device->TextWidth(text), h, degrees, 0));
    return deepest;
}

}  // namespace

// Chooses the labels and sizes the box, and leaves in the object what Draw needs: axis, plan,
// anchor year, group angle and, on rotated graphs, the label widths. Draw must use the same
// values, or text would fall outside the box the layout kept free.
void TimeScaleObject::Measure() {
    Graph* graph = GetParentGraph();
    if (!graph || graph->LayerCount() == 0) return;
    axis = graph->IsRotated() ? 0 : 2;
    GraphDevice* device = graph->GetDevice();
    // The record is changed here: its angle in use goes back to the requested one before an
    // automatic turn may replace it. Without that reset, a turn chosen for a narrow graph would
    // remain after the graph grows.
    GraphAxisAttributes& record = graph->GetAttributes()->axes[static_cast<size_t>(axis)];
    // The labels take the angle asked for the axis.
    record.effectiveAngle = record.labelAngle;
    GraphDeviceFont font;
    // The level font comes before the positions and inputs, because the plan compares text widths
    // in this font with the spacing.
    SelectAxisFont(graph, record, &font);
    ObservationPositions positions(graph, nullptr);
    ObservationAxisInput input = ObservationInput(graph, positions.Count(), positions.Step());
    // Down the left axis the labels stand one above another: each takes a
    // line's height along the axis, whatever its width.
    if (axis == 0)
        input.textWidth = [lineHeight = device->lineHeight](const std::string&) { return static_cast<double>(lineHeight); };
    // Only date labels on the bottom axis may turn by themselves, and only when angle code 0 was
    // asked for. A graph's own labels keep the requested angle.
    input.automaticAngle = axis == 2 && record.labelAngle == 0 && !graph->GetObsLabels();
    // Without a range the plan is empty and its levels are off. An automatic angle is stored as
    // the code (105 - angle) / 15, so 45 becomes 4 and 90 becomes 1.
    plan = input.range ? ChooseObservationLabels(input) : ObservationLabelPlan{};
    // An automatic angle turns labels that would not fit level.
    if (input.automaticAngle && plan.angle != 0) record.effectiveAngle = static_cast<uint8_t>((105 - plan.angle) / 15);
    // The anchor counts only for chosen intervals; automatic ones count from 1900.
    anchorYear = input.intervalCode > 2 ? AnchorYearOfText(input.anchor) : 1900;
    const double sx = graph->horizontalScale > 0 ? graph->horizontalScale : 1;
    const double sy = graph->verticalScale > 0 ? graph->verticalScale : 1;
    // No labels are drawn in this case, so no label text is measured or given room; the tick
    // length is still counted.
    const bool quiet = input.intervalCode == 20 || (record.flags & 0x01);
    if (axis == 0) {
        // Observations down the left axis: ticks and labels stand left of
        // the frame, as wide as the widest label (level), or as far as the
        // widest turned label reaches across; a row of group labels beyond.
        double widest = 0;
        if (!quiet) widest = WidestRotatedLabel(graph, input, plan);
        // Room in digit widths, rounded up: 50 units at 7 per digit give 8. DrawRotated hands this
        // to the text fitter, which squeezes labels wider than the room.
        labelCharacters = device->digitWidth > 0 ? static_cast<int>(widest / device->digitWidth + 0.9999) : 0;
        const int degrees = AngleCodeDegrees(record.effectiveAngle);
        widestLabelWidth = rotatedLabelDepth = widest;
        if (degrees != 0 && widest > 0) {
            GraphDeviceFont turned;
            SelectLabelFont(graph, record, axis, degrees, &turned);
            const double h = device->lineHeight - device->internalLeading - device->externalLeading;
            rotatedLabelDepth = LabelDepth(widest, h, degrees, axis);
            // The measuring that follows reads the device's current font, so the level one is
            // selected again after the turned one has been used. The same change back follows the
            // other turned fonts in this method.
            SelectAxisFont(graph, record, &font);
        }
        double across = (record.tickMarks == 3 ? 0 : TickLength(graph, axis, 1)) +
                        (widest > 0 ? 3 * PointX(graph) + rotatedLabelDepth : 0);
        groupAngle = quiet ? 0 : ChooseGroupAngle(graph, record, positions, axis);
        if (!quiet && graph->GetObsLabels() && !graph->GetObsGroupLabels().empty()) {
            GraphDeviceFont turned;
            if (groupAngle != 0) SelectLabelFont(graph, record, axis, groupAngle, &turned);
            // A small distance, a quarter of a line for upright labels and 0.15 of a line
            // otherwise, separates the group row. DrawRotatedGroupLabels uses the same fractions;
            // the two have to change together.
            across += (std::abs(groupAngle) == 90 ? 0.25 : 0.15) * device->lineHeight +
                      GroupRowDepth(device, graph->GetObsGroupLabels(), groupAngle);
            SelectAxisFont(graph, record, &font);
        }
        // The box ends one unit short of nothing at the graph's left side: a depth of 1000 gives x
        // = -1001 and a width of 1001, so its right end is at 0.
        x = -static_cast<int32_t>(across / sx) - 1;
        y = 0;
        width = static_cast<int32_t>(across / sx) + 1;
        height = graph->height;
        return;
    }
    // Date labels turned by the axis' angle reach down by their turned cell.
    const int degrees = AngleCodeDegrees(record.effectiveAngle);
    double labelDepth = device->lineHeight;
    const std::vector<std::string>* own = graph->GetObsLabels();
    if (degrees != 0 && (input.range || own) && !quiet) {
        GraphDeviceFont turned;
        SelectLabelFont(graph, record, axis, degrees, &turned);
        // Own labels are all measured, while of date labels only the last observation's text
        // stands for the rest, which spares a pass over a long range.
        double widest = 0;
        if (own) widest = WidestOwnLabel(device, *own);
        else if (input.observationCount > 0)
            widest = device->TextWidth(ObservationLabelText(*input.range, input.observationCount - 1, plan.style, input.picture));
        labelDepth = LabelDepth(widest, device->lineHeight, degrees, axis);
        SelectAxisFont(graph, record, &font);
    }
    // Ticks, then gap and label line. Tick style 3 drops the tick and quiet drops the labels, so
    // with both the depth is 0 and the box ends up 1 unit high.
    double across = (record.tickMarks == 3 ? 0 : TickLength(graph, axis, 1)) + (quiet ? 0 : 3 * PointY(graph) + labelDepth);
    // Labels of the graph's own with groups of them: a second row, turned
    // when level labels would run into each other.
    groupAngle = quiet ? 0 : ChooseGroupAngle(graph, record, positions, axis);
    if (!quiet && graph->GetObsLabels() && !graph->GetObsGroupLabels().empty()) {
        // Level group labels need one more line. Turned ones need their deepest slanted body plus
        // the same fraction of a line that Draw leaves above the row.
        if (groupAngle == 0) {
            across += device->lineHeight;
        } else {
            GraphDeviceFont turned;
            SelectAxisFont(graph, record, &turned, groupAngle);
            const double h = device->lineHeight - device->internalLeading - device->externalLeading;
            double deepest = 0;
            for (const std::string& text : graph->GetObsGroupLabels().labels)
                deepest = std::max(deepest, LabelDepth(device->TextWidth(text), h, groupAngle, 2));
            across += (std::abs(groupAngle) == 90 ? 0.25 : 0.15) * device->lineHeight + deepest;
            SelectAxisFont(graph, record, &font);
        }
    }
    // Labels near the ends may reach past the frame; only those are measured.
    double leftReach = 0, rightReach = 0;
    if (input.range && input.intervalCode != 20 && !(record.flags & 0x01)) {
        // The first observation's label gives the extent that decides how near an end a label must
        // be to matter. That limits the measuring to a few observations at each end, however long
        // the range.
        const double extent = device->TextWidth(ObservationLabelText(*input.range, 0, plan.style, input.picture));
        for (int index : EndLabelObservations(positions.Count(), positions.Step(), extent)) {
            const double coord = positions.At(index);
            if (std::isnan(coord)) continue;
            const double textWidth = device->TextWidth(ObservationLabelText(*input.range, index, plan.style, input.picture));
            // Level labels reach half their width each way; labels turned
            // up (down) to the right reach left (right) by their turned cell.
            double before = textWidth / 2.0, after = textWidth / 2.0;
            if (degrees != 0) {
                const double r = std::abs(degrees) * M_PI / 180;
                // With a text of 40, a line of 14 and an angle of 45, the turned label reaches
                // about 28.3 + 9.9 = 38.2 towards its start and at most a line's height the other
                // way.
                const double reach = textWidth * std::cos(r) + device->lineHeight * std::sin(r);
                before = degrees > 0 ? reach : device->lineHeight;
                after = degrees > 0 ? device->lineHeight : reach;
            }
            // A reach counts only beyond the frame: with the frame at 50 and a label centred at 60
            // that reaches 25 to the left, it is 50 - 35 = 15. A label inside the frame gives a
            // negative value and changes nothing.
            leftReach = std::max(leftReach, graph->frameRect.left - (coord - before));
            rightReach = std::max(rightReach, coord + after - graph->frameRect.right);
        }
    }
    // Labels turned up (down) to the right reach left (right) of their group.
    if (groupAngle != 0 && std::abs(groupAngle) != 90) {
        GraphDeviceFont turned;
        SelectAxisFont(graph, record, &turned, groupAngle);
        const double r = std::abs(groupAngle) * M_PI / 180;
        const double h = device->lineHeight - device->internalLeading - device->externalLeading;
        const ObsGrpLabel& groups = graph->GetObsGroupLabels();
        const std::vector<double> centres = GroupCentres(groups, positions);
        for (size_t g = 0; g < centres.size(); ++g) {
            if (std::isnan(centres[g])) continue;
            const double reach = device->TextWidth(groups.labels[g]) * std::cos(r) + h * std::sin(r);
            // Slanted group labels run to one side of their centre only, so only that side's reach
            // can grow. Upright and level ones are left out by the test above.
            if (groupAngle > 0) leftReach = std::max(leftReach, graph->frameRect.left - (centres[g] - reach));
            else rightReach = std::max(rightReach, centres[g] + reach - graph->frameRect.right);
        }
        SelectAxisFont(graph, record, &font);
    }
    // The box starts left of the graph by the left reach and widens by both, so the layout keeps
    // room for labels that stick out at either end.
    x = -static_cast<int32_t>(leftReach / sx);
    y = graph->height;
    width = graph->width + static_cast<int32_t>((leftReach + rightReach) / sx);
    height = static_cast<int32_t>(across / sy) + 1;
}

namespace {

// The gap is halved as an integer: a base of 300, a tick of 44 and a gap of 30 put the label's top
// at 359.
double OwnLabelTop(int32_t base, int32_t longTick, int32_t gap) { return base + longTick + gap / 2; }

// A graph's own observation labels (seasons, relabelled or sorted
// observations): each non-empty label centred on its observation with a
// tick, skipped where it would overlap the label before it.
// Turned by `degrees` (in the font selected), a label is skipped while its
// tick is nearer the last drawn one than a turned label takes.
void DrawOwnObservationLabels(Graph* graph, const std::vector<std::string>& labels, ObservationPositions& positions,
                              int32_t base, int32_t tick, double top, int degrees) {
    GraphDevice* device = graph->GetDevice();
    const Rect& plot = graph->frameRect;
    // Labels and positions may differ in number; only observations that have both are drawn.
    const int count = std::min<int>(positions.Count(), static_cast<int>(labels.size()));
    const double blank = device->TextWidth(" ");
    // For level labels this is the right edge of the last text, for turned ones the coordinate
    // from which the next tick may follow. The start value is far enough left to let the first
    // label through.
    double previousEnd = -1e300;
    for (int i = 0; i < count; ++i) {
        if (i % 502 == 0 && RenderCancelled()) return;
        const std::string& text = labels[static_cast<size_t>(i)];
        const double coord = positions.At(i);
        if (text.empty() || std::isnan(coord) || coord < plot.left || coord > plot.right + 1) continue;
        const double width = device->TextWidth(text);
        const double left = coord - width / 2;
        // A skipped label loses its tick as well. With a blank of 4, a label 30 wide at 100 ends
        // at 115; one of the same width at 130 begins at 115, short of 119, and is left out.
        if (degrees == 0 ? left < previousEnd + blank : coord < previousEnd) continue;
        if (tick > 0) {
            device->MoveTo(static_cast<int32_t>(coord), base);
            device->LineTo(static_cast<int32_t>(coord), base + tick);
        }
        if (degrees == 0) {
            device->TextOut(static_cast<int32_t>(left), static_cast<int32_t>(top), text);
            previousEnd = left + width;
            continue;
        }
        const auto [x, y] = PlaceAxisLabel(*device, width, degrees, 2, coord, top);
        device->TextOut(static_cast<int32_t>(x), static_cast<int32_t>(y), text);
        previousEnd = coord + LabelExtentAlong(*device, width, degrees, 2);
    }
}

}  // namespace

// Draws the observation axis down the left side. Own labels, when present, replace the date labels
// entirely; otherwise the plan from Measure decides the ticks and labels. The level font must
// already be selected, as Draw does, because the line height is read here before any turned font
// is chosen.
void TimeScaleObject::DrawRotated(Graph* graph, const vsample* range, const std::string& picture, bool labels) {
    const GrAttributes* attributes = graph->GetAttributes();
    const GraphAxisAttributes& record = attributes->axes[0];
    GraphDevice* device = graph->GetDevice();
    const Rect& plot = graph->frameRect;
    ObservationPositions positions(graph, nullptr);
    // A second walker looks ahead for the ends of label spans. With a single one, each look ahead
    // would be followed by a step back, which restarts the walk from the origin on ranges with
    // excluded observations.
    ObservationPositions spanEnds(graph, nullptr);
    const int count = positions.Count();
    const int32_t base = plot.left - 1;
    const int32_t gap = static_cast<int32_t>(3 * PointX(graph));
    const int32_t longTick = record.tickMarks == 3 ? 0 : TickLength(graph, 0, 1);
    const int32_t shortTick = record.tickMarks == 3 ? 0 : TickLength(graph, 0, 2);
    const int32_t right = base - longTick - gap / 2;
    const int32_t lineHeight = device->lineHeight;
    const int degrees = AngleCodeDegrees(record.effectiveAngle);
    const std::vector<std::string>* own = graph->GetObsLabels();
    const bool grouped = own && !graph->GetObsGroupLabels().empty();
    GraphDeviceFont turned;
    if (labels && degrees != 0) SelectLabelFont(graph, record, 0, degrees, &turned);
    // Level labels stand right-aligned beside the frame, each taking a line
    // along the axis, squeezed into the width the axis measured; turned ones
    // slant from their observation, each taking its turned extent.
    TextFitter fitter;
    fitter.Setup(labelCharacters, grouped, device->digitWidth, device);
    // The room one label takes down the axis. Turned labels are all given the extent of the widest
    // one, as measured earlier, so skipping does not depend on the single text.
    const double along = degrees == 0 ? lineHeight
                                      : LabelExtentAlong(*device, widestLabelWidth, degrees, 0);
    double previousCentre = -1e300;
    // Draws a label unless it is empty, outside the plot or too close to the last one drawn. With
    // a line height of 14 and centres at 100, 110 and 120, the first and third appear. The last
    // centre moves only when a label is drawn.
    const auto label = [&](double centre, const std::string& text) {
        if (text.empty() || centre < plot.top || centre > plot.bottom + 1 || centre - previousCentre < along) return;
        const int32_t textWidth = device->TextWidth(text);
        if (degrees != 0) {
            const auto [x, y] = PlaceAxisLabel(*device, textWidth, degrees, 0, centre, right);
            device->TextOut(static_cast<int32_t>(x), static_cast<int32_t>(y), text);
        } else if (const double shrink = fitter.Shrink(text); shrink < 1) {
            // A squeezed label stays right-aligned: a text of 80 shrunk by 0.75 is 60 wide and
            // starts 60 units left of the edge.
            const int32_t fitted = static_cast<int32_t>(std::floor(textWidth * shrink));
            device->DrawStretchedText(right - fitted, static_cast<int32_t>(centre - lineHeight / 2.0), text, 0, 0, shrink);
        } else {
            device->TextOut(right - textWidth, static_cast<int32_t>(centre - lineHeight / 2.0), text);
        }
        previousCentre = centre;
    };
    GraphPen pen(platform::kPenSolid, graph->frameLineDeviceWidth, attributes->frameColor, device);
    const auto tick = [&](int32_t at, int32_t length) {
        if (length <= 0) return;
        pen.Select(device);
        device->MoveTo(base, at);
        device->LineTo(base - length, at);
    };
    if (own) {
        for (int i = 0; i < count && i < static_cast<int>(own->size()); ++i) {
            if (i % 502 == 0 && RenderCancelled()) return;
            const double coord = positions.At(i);
            if (std::isnan(coord) || coord < plot.top || coord > plot.bottom) continue;
            // Each observation inside the plot gets its tick, even where its label is empty or
            // skipped.
            tick(static_cast<int32_t>(coord), longTick);
            if (labels) label(coord, (*own)[static_cast<size_t>(i)]);
        }
        // The group row starts beyond the depth the observation labels were measured to need, so
        // it clears the widest of them.
        if (labels && grouped) DrawRotatedGroupLabels(graph, positions, right - rotatedLabelDepth);
        return;
    }
    if (!range) return;
    TickCursor cursor(*range, anchorYear);
    for (int i = 0; i < count; ++i) {
        if (i % 502 == 0 && RenderCancelled()) return;
        const double coord = positions.At(i);
        if (std::isnan(coord)) continue;
        // Observations without a place are passed over before this call, so a tick belongs only to
        // one that is shown.
        cursor.MoveTo(i);
        for (int levelIndex = 0; levelIndex < 3; ++levelIndex) {
            const TickLevel& level = plan.levels[levelIndex];
            if (!cursor.HasTick(level)) continue;
            double c = coord;
            // The flag moves ticks half a step back, between two observations. The label below
            // still uses the observation's own coordinate.
            if (attributes->scaleFlags & 0x02) c -= positions.Step() / 2;
            const int32_t at = static_cast<int32_t>(std::trunc(c));
            if (at < plot.top || at > plot.bottom) continue;
            tick(at, level.mode == 2 ? shortTick : longTick);
            // Only level 2 carries labels. With interval 1 just the two ends are labelled, which
            // happens after the loop.
            if (levelIndex != 2 || !labels || attributes->labelInterval == 1) continue;
            double centre = coord;
            if (plan.span > 1) {
                // A label that covers several observations is centred over them: with a span of 12
                // and a step of 10, a label starting at 0 is centred at 55. The end is held at the
                // last observation, and an end without a place leaves the label on its first
                // observation.
                double endCoord = spanEnds.At(std::min(count - 1, i + plan.span - 1));
                if (std::isnan(endCoord)) endCoord = centre;
                centre = (centre + endCoord) / 2;
            }
            label(centre, ObservationLabelText(*range, i, plan.style, picture));
        }
    }
    if (labels && attributes->labelInterval == 1 && count > 0)
        for (int i : {0, count - 1}) {
            const double coord = positions.At(i);
            if (!std::isnan(coord)) label(coord, ObservationLabelText(*range, i, plan.style, picture));
        }
}

// The row of group labels left of a rotated graph's own observation labels:
// each centred on its group's observations, the row's right edge a little
// beyond `labelsLeft`; a label is left out while its centre lies within the
// extent of the last one drawn.
void TimeScaleObject::DrawRotatedGroupLabels(Graph* graph, ObservationPositions& positions, double labelsLeft) {
    const GraphAxisAttributes& record = graph->GetAttributes()->axes[0];
    GraphDevice* device = graph->GetDevice();
    const Rect& plot = graph->frameRect;
    GraphDeviceFont font;
    // Selected for angle 0 too, because the observation labels may have left a turned font on the
    // device.
    SelectLabelFont(graph, record, 0, groupAngle, &font);
    const double rowRight = labelsLeft - (std::abs(groupAngle) == 90 ? 0.25 : 0.15) * device->lineHeight;
    const ObsGrpLabel& groups = graph->GetObsGroupLabels();
    const std::vector<double> centres = GroupCentres(groups, positions);
    double drawnEnd = -1e300;
    for (size_t g = 0; g < centres.size(); ++g) {
        const double centre = centres[g];
        const std::string& text = groups.labels[g];
        if (std::isnan(centre) || text.empty() || centre < plot.top || centre > plot.bottom + 1 || centre <= drawnEnd)
            continue;
        const int32_t width = device->TextWidth(text);
        if (groupAngle == 0) {
            device->TextOut(static_cast<int32_t>(rowRight) - width, static_cast<int32_t>(centre - device->lineHeight / 2.0), text);
            // Slightly less than a full line is reserved, so that close groups still get their
            // labels: with a line height of 20 and a label at 100, the next centre must lie beyond
            // 117.
            drawnEnd = centre + 0.85 * device->lineHeight;
            continue;
        }
        const auto [x, y] = PlaceAxisLabel(*device, width, groupAngle, 0, centre, rowRight);
        device->TextOut(static_cast<int32_t>(x), static_cast<int32_t>(y), text);
        drawnEnd = centre + 0.85 * LabelExtentAlong(*device, width, groupAngle, 0);
    }
}

// Draws what Measure planned. Interval 20 draws nothing at all, not even ticks. Rotated graphs go
// to DrawRotated; on the bottom axis a graph's own labels, when labels are shown, take the place
// of the date ticks and labels.
void TimeScaleObject::Draw() {
    Graph* graph = GetParentGraph();
    if (!graph || ErrorPending() || graph->LayerCount() == 0) return;
    const GrAttributes* attributes = graph->GetAttributes();
    if (attributes->labelInterval == 20) return;
    const vsample* range = GetGraphDateRange(graph);
    const std::string picture = DatePictureOf(*attributes);
    GraphDevice* device = graph->GetDevice();
    const GraphAxisAttributes& record = attributes->axes[static_cast<size_t>(axis)];
    GraphDeviceFont font;
    SelectAxisFont(graph, record, &font);
    GraphPen pen(platform::kPenSolid, graph->frameLineDeviceWidth, attributes->frameColor, device);
    pen.Select(device);
    const Rect& plot = graph->frameRect;
    ObservationPositions positions(graph, nullptr);
    ObservationPositions spanEnds(graph, nullptr);
    const int count = positions.Count();
    const bool labels = !(record.flags & 0x01);
    if (axis == 0) {
        DrawRotated(graph, range, picture, labels);
        return;
    }
    const int32_t base = plot.bottom + 1;
    const int32_t gap = static_cast<int32_t>(3 * PointY(graph));
    const int32_t longTick = record.tickMarks == 3 ? 0 : TickLength(graph, axis, 1);
    const int32_t shortTick = record.tickMarks == 3 ? 0 : TickLength(graph, axis, 2);
    if (const std::vector<std::string>* own = graph->GetObsLabels(); own && labels) {
        const double top = OwnLabelTop(base, longTick, gap);
        // The labels turn by the axis' angle; the group row starts below them.
        const int degrees = AngleCodeDegrees(record.effectiveAngle);
        double ownDepth = device->lineHeight;
        if (degrees != 0) {
            GraphDeviceFont turnedOwn;
            SelectLabelFont(graph, record, axis, degrees, &turnedOwn);
            // The depth of the widest own label, turned, decides where the group row begins. It
            // must be taken while the turned font is selected.
            ownDepth = LabelDepth(WidestOwnLabel(device, *own), device->lineHeight, degrees, axis);
            DrawOwnObservationLabels(graph, *own, positions, base, longTick, top, degrees);
            font.Select(device);
        } else {
            DrawOwnObservationLabels(graph, *own, positions, base, longTick, top, 0);
        }
        // Each group label is centred under its observations; turned ones
        // end at that centre, a row below the observation labels.
        const ObsGrpLabel& groups = graph->GetObsGroupLabels();
        const std::vector<double> centres = GroupCentres(groups, positions);
        GraphDeviceFont turned;
        if (groupAngle != 0) SelectAxisFont(graph, record, &turned, groupAngle);
        const double r = std::abs(groupAngle) * M_PI / 180;
        const double textHeight = device->lineHeight - 2.0 / 3 * (device->internalLeading + device->externalLeading);
        // The fractions of a line match those in Measure, so the turned row stays within the depth
        // it reserved.
        const double rowTop = top + ownDepth + (std::abs(groupAngle) == 90 ? 0.25 : 0.15) * device->lineHeight;
        double drawnEnd = -1e300;
        for (size_t g = 0; g < centres.size(); ++g) {
            const double centre = centres[g];
            const std::string& text = groups.labels[g];
            if (std::isnan(centre) || text.empty()) continue;
            const double width = device->TextWidth(text);
            if (groupAngle == 0) {
                // Level group labels are drawn without a test for overlap, since Measure chose a
                // level row on this axis only where they do not run into each other.
                device->TextOut(static_cast<int32_t>(centre - width / 2.0), static_cast<int32_t>(top + ownDepth), text);
                continue;
            }
            // Turned labels take textHeight / sin r along the axis each.
            if (centre <= drawnEnd) continue;
            const auto [x, y] = PlaceAxisLabel(*device, width, groupAngle, 2, centre, rowTop);
            device->TextOut(static_cast<int32_t>(x), static_cast<int32_t>(y), text);
            // A slanted line of text takes its height divided by the sine of the angle along the
            // axis: 0.85 * 12 / sin 45 is about 14.4. The angle is not 0 here, so the division is
            // sound.
            drawnEnd = centre + 0.85 * textHeight / std::sin(r);
        }
        return;
    }
    double previousCentre = -9999;
    // Date labels are turned by the axis' angle.
    const int degrees = AngleCodeDegrees(record.effectiveAngle);
    GraphDeviceFont turned;
    if (degrees != 0) SelectLabelFont(graph, record, axis, degrees, &turned);
    const double widest = range && count > 0 ? device->TextWidth(ObservationLabelText(*range, count - 1, plan.style, picture)) : 0;
    // Only automatic intervals thin out labels here. A chosen interval gives an extent of 0, so
    // each of its labels is drawn as long as it lies beyond the one before.
    const double extent = (attributes->labelInterval == 0 ? 0.9 : 0.0) * LabelExtentAlong(*device, widest, degrees, axis);
    const double textTop = base + longTick + gap / 2;
    const auto drawLabel = [&](const std::string& text, double centre) {
        const double textWidth = device->TextWidth(text);
        if (degrees == 0) {
            device->TextOut(static_cast<int32_t>(centre - textWidth / 2.0), static_cast<int32_t>(textTop), text);
            return;
        }
        const auto [x, y] = PlaceAxisLabel(*device, textWidth, degrees, axis, centre, textTop);
        device->TextOut(static_cast<int32_t>(x), static_cast<int32_t>(y), text);
    };
    // One pass over the observations; at each, the levels in order 0, 1, 2,
    // so that the labelled level's tick stays visible.
    if (range) {
        // The cursor compares an observation's date parts with those of the one before, so the
        // loop feeds it in increasing order to convert each date once.
        TickCursor cursor(*range, anchorYear);
        for (int i = 0; i < count; ++i) {
            if (i % 502 == 0 && RenderCancelled()) return;
            const double coord = positions.At(i);
            if (std::isnan(coord)) continue;
            cursor.MoveTo(i);
            for (int levelIndex = 0; levelIndex < 3; ++levelIndex) {
                const TickLevel& level = plan.levels[levelIndex];
                if (!cursor.HasTick(level)) continue;
                const int32_t length = level.mode == 2 ? shortTick : longTick;
                double c = coord;
                if (attributes->scaleFlags & 0x02) c -= positions.Step() / 2;
                const int32_t at = static_cast<int32_t>(std::trunc(c));
                // A tick outside the plot takes its grid line and label with it, as both follow
                // this test.
                if (at < plot.left || at > plot.right) continue;
                if (length > 0) {
                    device->MoveTo(at, base);
                    device->LineTo(at, base + length);
                }
                // Grid lines follow the labelled level only, so that minor and middle ticks do not
                // fill the plot with lines.
                if (levelIndex == 2 && (record.flags & 0x04)) graph->DrawGridLine(at, 0);
                if (levelIndex != 2 || !labels || attributes->labelInterval == 1) continue;
                double centre = coord;
                if (plan.span > 1) {
                    const int lastOfSpan = std::min(count - 1, i + plan.span - 1);
                    double endCoord = spanEnds.At(lastOfSpan);
                    if (std::isnan(endCoord)) endCoord = centre;
                    centre = (centre + endCoord) / 2;
                }
                // With automatic intervals and an extent of 40 along the axis, the limit is 0.925
                // * 36 = 33.3: labels 30 apart are thinned, labels 34 apart are all drawn. A
                // centre past the right end is dropped, which can happen when a span's middle lies
                // beyond the plot.
                if (centre >= plot.right + 1 || centre - previousCentre <= 0.925 * extent) continue;
                drawLabel(ObservationLabelText(*range, i, plan.style, picture), centre);
                // The pen is selected again after the text, because the next tick is drawn with
                // whatever pen the device holds.
                pen.Select(device);
                previousCentre = centre;
            }
        }
    }
    if (labels && range && attributes->labelInterval == 1 && count > 0) {
        // Interval 1 labels the first and last observation whether or not they carry a tick; an
        // end without a place gets no label.
        for (int i : {0, count - 1}) {
            const double coord = positions.At(i);
            if (std::isnan(coord)) continue;
            drawLabel(ObservationLabelText(*range, i, plan.style, picture), coord);
        }
    }
}
