// Construction, drawing, copies and record 68 of the filled areas between two series.
#include "graph/fill_object.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "graph/axes/observation_spacing.h"
#include "graph/axes/scale_objects.h"
#include "graph/axes/value_axis.h"
#include "graph/device/graph_device.h"
#include "graph/gr_series.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "graph/graph_records.h"
#include "graph/record_bytes.h"

using namespace graph_records;

namespace {

// Files up to these versions lack the fields after them.
constexpr int kFillAxisVersion = 800041;
constexpr int kFillSeriesVersion = 800455;

// A type whose low four bits are zero counts as running along observations. A null layer gives
// false, so callers can pass the result of GetLayer unchecked.
bool RunsAlongObservations(const GraphLayer* layer) { return layer && (layer->GetTypePair().type & 0xF) == 0; }

// A line layer along observations fills between its series.
bool LayerCanFill(const GraphLayer* layer) {
    // Bits 4 to 7 must hold 1: type 0x10 passes, 0x20 does not, and 0x11 already fails the low-bit
    // test. Bits above these are ignored here, whereas Draw compares the whole type.
    return RunsAlongObservations(layer) && (layer->GetTypePair().type & 0xF0) == 0x10 && layer->SeriesCount() >= 2;
}

// The first layer's frequency wins, then the graph's common one. A null graph gives 6, so
// CloneInto can compare both sides without testing either for null.
int FrequencyOf(const Graph* graph) {
    const GraphLayer* layer = graph ? graph->GetLayer(0) : nullptr;
    return layer ? layer->frequency : (graph ? graph->commonFrequency : 6);
}

}  // namespace

// The pass flag is set before the early return, so a fill on a graph with no layer or no series
// still has it. In that case seriesBased stays 0.
FillObj::FillObj(GraphObject* parent) : GraphObject(parent) {
    drawPassFlags = 8;
    const Graph* graph = GetParentGraph();
    const GraphLayer* layer = graph ? graph->GetLayer(0) : nullptr;
    if (!layer || layer->SeriesCount() == 0) return;
    axis = 2;
    seriesBased = RunsAlongObservations(layer) ? 1 : 0;
}

int FillObj::IsDrawable() const {
    const Graph* graph = GetParentGraph();
    if (!graph) return 0;
    // The axis plays no part for a series-based fill.
    if (seriesBased) return LayerCanFill(graph->GetLayer(0)) ? 1 : 0;
    // The range test must come before the lookup below, which uses the axis as an array index.
    if (axis < 0 || axis > 3) return 0;
    return graph->GetAttributes()->axes[static_cast<size_t>(axis)].useCount > 0 ? 1 : 0;
}

// The fill takes up no area of its own, so its box is empty; only the drawable flag is brought up
// to date here.
void FillObj::Measure() {
    x = y = width = height = 0;
    drawable = IsDrawable();
}

void FillObj::Draw() {
    Graph* graph = GetParentGraph();
    if (!graph || ErrorPending()) return;
    // Worked out again rather than taken from Measure, since the layer or axes may have changed in
    // between.
    drawable = IsDrawable();
    GraphDevice* device = graph->GetDevice();
    if (!drawable || !device->GetDC()) return;
    const GraphTypePair pair = graph->GetAttributes()->Pair(0);
    GraphLayer* layer = graph->GetLayer(0);
    // Testing the larger index covers both series at once: with indices 0 and 2 the layer needs at
    // least three series. Equal indices enclose no area.
    if (pair.type != 0x10 || pair.flags != 0 || !layer || firstSeries == secondSeries ||
        layer->SeriesCount() <= std::max(firstSeries, secondSeries))
        return;
    // Series indices are local to the layer, while elements are numbered across the graph, hence
    // the added firstSeriesIndex.
    const GraphElementStyle* upperStyle = graph->GetElement(layer->firstSeriesIndex + firstSeries);
    const GraphElementStyle* lowerStyle = graph->GetElement(layer->firstSeriesIndex + secondSeries);
    if (!upperStyle || !lowerStyle) return;
    // Each series is converted with the scale of its own axis, so the two edges may belong to
    // different axes.
    const AxisScaleState* upperScale = GetAxisScale(graph, upperStyle->effectiveAxis);
    const AxisScaleState* lowerScale = GetAxisScale(graph, lowerStyle->effectiveAxis);
    if (!upperScale || !lowerScale) return;
    const ColorRef colour = color == -1 ? upperStyle->fillColor : static_cast<ColorRef>(color);
    GraphBrush brush;
    brush.CreateSolid(colour);
    brush.Select(device);
    // The pen has the colour of the brush, so the polygon's outline does not stand out from its
    // fill.
    GraphPen pen(0, 1, colour, device);
    pen.Select(device);
    const int rotated = graph->IsRotated();
    GrSeries& upper = *layer->series[static_cast<size_t>(firstSeries)];
    GrSeries& lower = *layer->series[static_cast<size_t>(secondSeries)];
    ObservationPositions positions(graph, layer);
    // Counts the whole range, excluded observations too, because positions and series lookups are
    // both indexed by observation.
    const int span = static_cast<int>(layer->sample.included.size());
    // Each run of observations where both series are on the scale is one
    // closed polygon.
    std::vector<Point> top, bottom;
    // Closes the current run. For top (0,5), (1,6) and bottom (0,2), (1,3) the outline is (0,5),
    // (1,6), (1,3), (0,2); appending the bottom forwards would make the edges cross. A run of one
    // observation draws nothing but is still cleared.
    const auto flush = [&]() {
        if (top.size() >= 2) {
            std::vector<Point> outline(top);
            outline.insert(outline.end(), bottom.rbegin(), bottom.rend());
            device->Polygon(outline.data(), static_cast<int>(outline.size()));
        }
        top.clear();
        bottom.clear();
    };
    for (int i = 0; i < span; ++i) {
        // An excluded observation gets NAN, which turns both coordinates into OffScaleCoord and so
        // breaks the run instead of bridging the gap.
        const double along = layer->sample.included[static_cast<size_t>(i)] ? positions.At(i) : NAN;
        const int32_t a = std::isnan(along) ? OffScaleCoord : upperScale->ValueToCoord(upper.GetValue(i));
        const int32_t b = std::isnan(along) ? OffScaleCoord : lowerScale->ValueToCoord(lower.GetValue(i));
        if (a == OffScaleCoord || b == OffScaleCoord) {
            flush();
            continue;
        }
        const auto at = static_cast<int32_t>(std::trunc(along));
        // On a rotated graph the value runs horizontally, so the two coordinates trade places.
        // Both vectors grow together and stay equally long, as flush relies on.
        top.push_back(rotated ? Point{a, at} : Point{at, a});
        bottom.push_back(rotated ? Point{b, at} : Point{at, b});
    }
    // The last run has no gap after it to close it.
    flush();
    // The brush and pen above are locals that end with this method, so the device is moved to
    // other ones first.
    device->SelectNullBrush();
    device->SelectTextPen();
}

GraphObject* FillObj::CloneInto(GraphObject* newParent) const {
    if (ErrorPending()) return nullptr;
    // Compared before anything is allocated, so a refusal leaves the new parent untouched.
    if (seriesBased && FrequencyOf(GetParentGraph()) != FrequencyOf(CastToGraph(newParent))) return nullptr;
    // The constructor derives axis and seriesBased from the new parent's graph; the assignments
    // below replace both with the source's values. The drawable flag is not copied, as Measure and
    // Draw compute it.
    auto* copy = new FillObj(newParent);
    copy->seriesBased = seriesBased;
    copy->axis = axis;
    copy->firstSeries = firstSeries;
    copy->secondSeries = secondSeries;
    copy->color = color;
    copy->name = name;
    CopyCommonInto(copy);
    return copy;
}

void FillObj::WriteRecord(workIOFile* file, RecordHeader* header) {
    *header = RecordHeader();
    // The header has been reset by now, so after an error the caller holds an empty one rather
    // than a stale one.
    if (ErrorPending()) return;
    // The name goes out first because the record stores the header that this write returns.
    const RecordHeader nameHeader = WriteString(file, name.data(), name.size());
    RecordBytes bytes;
    WriteCommon(file, &bytes.bytes);
    // The order and widths from here on must match ReadRecord: four single bytes, the colour as an
    // integer, then the name's header.
    bytes.Byte(static_cast<uint8_t>(seriesBased));
    bytes.Byte(static_cast<uint8_t>(axis));
    bytes.Byte(static_cast<uint8_t>(firstSeries));
    bytes.Byte(static_cast<uint8_t>(secondSeries));
    bytes.Int(static_cast<uint32_t>(static_cast<int32_t>(color)));
    bytes.Header(nameHeader);
    *header = bytes.Write(file, kRecordGraphFill);
}

void FillObj::ReadRecord(diskBuffer* cursor, int depth) {
    ReadCommon(cursor, depth);
    if (ErrorPending()) return;
    // Without a file behind the cursor the current version is assumed, so every field is read.
    const int version = cursor->File() ? cursor->File()->GetVersion() : kWorkfileVersion;
    // Defaults are set before the version tests, so a reused object keeps nothing from before.
    // They differ from the constructor, which may leave seriesBased 0.
    seriesBased = 1;
    axis = 2;
    firstSeries = secondSeries = 0;
    color = -1;
    name.clear();
    // The two tests build on each other. Version 800100 passes only this one: it supplies
    // seriesBased and axis but leaves both series at 0, and Draw then paints nothing because the
    // indices are equal.
    if (version > kFillAxisVersion) {
        seriesBased = cursor->ReadByte();
        axis = cursor->ReadByte();
    }
    if (version > kFillSeriesVersion) {
        firstSeries = cursor->ReadByte();
        secondSeries = cursor->ReadByte();
        color = cursor->ReadInt();
        const RecordHeader nameHeader = cursor->ReadRecordHeader();
        if (!ErrorPending()) name = ReadStringRecordText(cursor->File(), nameHeader);
    }
    // A stored axis outside 0 to 3 would index past the axis records.
    if (axis < 0 || axis > 3) axis = 2;
}
