// Construction, copies and record 28 of line and shade objects.
#include "graph/draw_object.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/samples/vsample.h"
#include "graph/axes/observation_spacing.h"
#include "graph/axes/scale_objects.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"
#include "graph/graph_records.h"
#include "graph/record_bytes.h"

using namespace graph_records;

namespace {

// Places lines and shaded bands on a graph: positions come in as text, numbers or record fields,
// are kept as values or 0-based observation indices, and turn into device coordinates only when
// drawn. The observationBased flag picks the route in parsing, in the drawable test, in drawing
// and in cloning, so it has to agree with what the positions hold. SetPositions or ConstructAt
// fills the object, and Draw works out again whether it can be shown and where. Draw also sets the
// pick rectangle, which Measure leaves empty. The record writer and reader share one field order
// and must change together.
bool IsObservationGraph(const Graph* graph) { return graph && (graph->GetAttributes()->Pair(0).type & 0xF) == 0; }

// BAR, HILO, ERRBAR and SPIKE graphs: an observation is a slot, so a band
// of one observation keeps its width.
bool IsBarLikeGraph(const Graph* graph) {
    if (!graph) return false;
    // The low four type bits tell whether the graph runs along observations; the next four, tested
    // here, hold the graph kind.
    const uint32_t kind = graph->GetAttributes()->Pair(0).type & 0xF0;
    return kind == 0x20 || kind == 0x60 || kind == 0x80 || kind == 0x40;
}

// The whole text must be one number, with spaces allowed on both sides: " 12 " gives 12, while
// "12x" stops at the x and fails. On such a failure *value has already been overwritten, so
// callers use it only after true.
bool ReadNumber(const char* text, double* value) {
    if (!text) return false;
    const std::string trimmed = text;
    const size_t first = trimmed.find_first_not_of(' ');
    // strtod converts nothing in a blank text and leaves end at its start; the loop over trailing
    // spaces would then reach the terminator and report a valid 0.
    if (first == std::string::npos) return false;
    char* end = nullptr;
    *value = std::strtod(trimmed.c_str() + first, &end);
    while (end && *end == ' ') ++end;
    return end && *end == '\0';
}

// An observation of the range by its label (a date, or a number from 1 on
// an undated range); false with the lookup's error pending.
bool ReadObservation(const GraphLayer* layer, const char* text, bool atEnd, long long* index) {
    // On a dated range the parser raises its own error, so success is judged by ErrorPending; the
    // undated branch has to set the error itself.
    if (layer->dateRange) {
        vstring token;
        token.AssignFromChars(text);
        vsample range(*layer->dateRange);
        *index = range.ParseObsToken(token, 0, atEnd);
        return !ErrorPending();
    }
    // Undated labels count from 1 and indices from 0, with the fraction cut: "3" gives 2. "0"
    // gives -1, which is returned as a success and left to SetPositions to clamp or refuse.
    double number;
    if (!ReadNumber(text, &number)) {
        SetError(kErrorBadLineShade);
        return false;
    }
    *index = static_cast<long long>(number) - 1;
    return true;
}

// The observation a stored position names, its fraction cut; a position
// outside the int range (a damaged record's) names none (-1).
int PositionIndex(double position) {
    // Converting a double outside the int range is undefined, so the range is tested first. NaN
    // fails both comparisons and also gives -1.
    return position > -2147483648.0 && position < 2147483648.0 ? static_cast<int>(position) : -1;
}

}  // namespace

int DrawObj::IsDrawable() const {
    const Graph* graph = GetParentGraph();
    if (!graph) return 0;
    if (observationBased) return IsObservationGraph(graph) ? 1 : 0;
    // The axis may come straight from a record byte, so it is checked before it indexes the axes
    // array.
    if (axis < 0 || axis > 3) return 0;
    return graph->GetAttributes()->axes[static_cast<size_t>(axis)].useCount > 0 ? 1 : 0;
}

// isLine is only ever raised here, never cleared: once a band has collapsed to a line, later calls
// ignore its second text until a caller resets the flag.
bool DrawObj::SetPositions(const char* firstText, const char* secondText, int validate) {
    Graph* graph = GetParentGraph();
    if (!graph || ErrorPending()) return false;
    const bool rotated = graph->IsRotated();
    // Rotation moves the observation axis from the bottom (2) to the left (0).
    const bool alongObservations =
        ((!rotated && axis == 2) || (rotated && axis == 0)) && IsObservationGraph(graph);
    if (alongObservations) {
        const GraphLayer* layer = graph->GetLayer(0);
        // Without observations there is nothing to look a label up in, so the object keeps its
        // values and the validate step is not reached.
        if (!layer || layer->sample.included.empty()) return true;
        const long long count = static_cast<long long>(layer->sample.included.size());
        observationBased = 1;
        long long first = 0, second = 0;
        if (!ReadObservation(layer, firstText, false, &first)) return false;
        if (isLine || !secondText || !*secondText) second = first;
        else if (!ReadObservation(layer, secondText, true, &second)) return false;
        // Only a range lying wholly beyond one end is refused. With 100 observations, indices 95
        // and 120 pass and become 95 to 99, while 100 and 120 fail.
        if ((first >= count && second >= count) || (first < 0 && second < 0)) {
            SetError(kErrorBadLineShade);
            return false;
        }
        // The ends are ordered before clamping because the first one, once clamped, is the lower
        // bound for the second.
        if (first > second) std::swap(first, second);
        firstPosition = static_cast<double>(std::clamp<long long>(first, 0, count - 1));
        secondPosition = static_cast<double>(std::clamp<long long>(second, static_cast<long long>(firstPosition), count - 1));
        if (firstPosition == secondPosition && !isLine && !IsBarLikeGraph(graph)) isLine = 1;
    } else {
        observationBased = 0;
        double first, second;
        if (!ReadNumber(firstText, &first)) {
            SetError(kErrorBadLineShade);
            return false;
        }
        firstPosition = first;
        // A band whose second text is missing, blank or not a number falls through to the line
        // case without an error.
        if (!isLine && ReadNumber(secondText, &second)) {
            secondPosition = second;
        } else {
            secondPosition = first;
            isLine = 1;
        }
        if (firstPosition > secondPosition) std::swap(firstPosition, secondPosition);
        if (firstPosition == secondPosition) isLine = 1;
    }
    if (validate) {
        // This runs after the positions are stored, so a failure here leaves the new positions in
        // the object.
        drawable = IsDrawable();
        if (!drawable) {
            SetError(kErrorBadLineShade);
            return false;
        }
    }
    return true;
}

void DrawObj::Measure() {
    x = y = width = height = 0;
    drawable = IsDrawable();
}

void DrawObj::Draw() {
    Graph* graph = GetParentGraph();
    if (!graph || ErrorPending()) return;
    // Worked out again at each drawing, since the graph's type or the use of its axes may have
    // changed since Measure.
    drawable = IsDrawable();
    GraphDevice* device = graph->GetDevice();
    if (!drawable || !device->GetDC()) return;
    const Rect& frame = graph->frameRect;
    const bool rotated = graph->IsRotated();
    // Lines across the observation axis, or across the value axis they measure.
    bool vertical;
    double c, b;
    if (observationBased) {
        vertical = !rotated;
        ObservationPositions positions(graph, nullptr);
        // Half a step on both sides makes the band cover whole slots: with a step of 10, a band on
        // one observation reaches 5 units to either side of its centre. A step that is not finite
        // adds nothing.
        const double half = IsBarLikeGraph(graph) && std::isfinite(positions.Step()) ? positions.Step() / 2 : 0;
        const double first = positions.At(PositionIndex(firstPosition));
        const double second = positions.At(PositionIndex(secondPosition));
        if (std::isnan(first) || std::isnan(second)) return;
        // On bar-like graphs even an object marked as a line is filled as a band over its
        // observation's slot.
        const bool band = !isLine || (IsBarLikeGraph(graph) && firstPosition == secondPosition);
        c = band ? first - half : first;
        b = band ? second + half : c;
        if (!band) b = c;
    } else {
        vertical = axis == 2 || axis == 3;
        const AxisScaleState* scale = GetAxisScale(graph, axis);
        if (!scale) return;
        c = scale->ValueToCoord(firstPosition);
        b = c;
        // The far edge gets 1 extra device unit, or 2 when the frame line's width is odd: a width
        // of 3 adds 2, a width of 4 adds 1.
        if (!isLine && secondPosition != firstPosition)
            b = scale->ValueToCoord(secondPosition) + graph->frameLineDeviceWidth % 2 + 1;
        // Coordinates may fall as values rise, so ordered positions do not guarantee ordered
        // coordinates, and the extents below need c to be the smaller.
        if (c > b) std::swap(c, b);
    }
    const int32_t low = vertical ? frame.left : frame.top, high = vertical ? frame.right + 1 : frame.bottom + 1;
    // Clamping passes NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(c) || std::isnan(b)) return;
    // Clamping before the conversion also keeps huge coordinates within int32. With a frame from
    // 100 to 500, -40 becomes 100 and 9999 becomes 501.
    const int32_t cc = static_cast<int32_t>(std::clamp(c, static_cast<double>(low), static_cast<double>(high)));
    const int32_t bb = static_cast<int32_t>(std::clamp(b, static_cast<double>(low), static_cast<double>(high)));
    // The pick rectangle: the band widened by 2 points either side.
    const double scale = vertical ? graph->horizontalScale : graph->verticalScale;
    // Without a positive scale there is nothing to divide by, and the rectangle from Measure or an
    // earlier drawing stays.
    if (scale > 0) {
        // Object units are hundredths of a point, so 200 is the 2 points before the band and the
        // 400 below covers both sides. A line, where cc equals bb, can therefore be picked over 4
        // points.
        const int32_t from = DeviceCoord((cc - low) / scale) - 200;
        const int32_t extent = 400 + DeviceCoord((bb - cc) / scale);
        if (vertical) {
            x = from;
            width = extent;
            y = 0;
            height = graph->height;
        } else {
            y = from;
            height = extent;
            x = 0;
            width = graph->width;
        }
    }
    // A band pushed wholly past one edge has both ends clamped to the same coordinate, so it too
    // is drawn as a line, in the line colour.
    if (cc == bb) {
        GraphLine tracer;
        tracer.ConstructForLine(graph, lineColor, GetLineWidthPoints(widthCode), pattern, 0x80, 1, 1, 0x200);
        tracer.pen.Select(device);
        if (vertical) {
            tracer.MoveTo(cc, frame.top);
            tracer.AddPoint(cc, frame.bottom + 1, "");
        } else {
            tracer.MoveTo(frame.left, cc);
            tracer.AddPoint(frame.right + 1, cc, "");
        }
        return;
    }
    const bool colourShade = device->colour && (graph->GetAttributes()->attributeFlags & 0x10);
    uint32_t colour = shadeColor;
    if (!colourShade) {
        const auto grey = static_cast<uint32_t>(ColorToGrayLevel(shadeColor));
        // The grey level is repeated in all three channels: 0xC0 gives 0xC0C0C0.
        colour = grey | (grey << 8) | (grey << 16);
    }
    const Rect area = vertical ? Rect{cc, frame.top, bb + 1, frame.bottom + 1} : Rect{frame.left, cc, frame.right + 1, bb + 1};
    device->FillRect(area, colour);
}


DrawObj::DrawObj(GraphObject* parent) : GraphObject(parent) {
    drawPassFlags = 2;
    // Without a parent graph the member defaults from the class stay in force.
    if (const Graph* graph = GetParentGraph()) {
        const GrAttributes* set = graph->GetAttributes();
        shadeColor = set->shadeColor;
        lineColor = set->lineColor;
        pattern = set->linePattern;
        widthCode = set->lineWidth;
    }
}

// The new object knows its parent but is not yet among its children; AddLine and AddShade add it.
DrawObj* DrawObj::ConstructAt(GraphObject* parent, int axis, double first, double second, int isLine, int64_t colour,
                              int pattern, double widthPoints) {
    auto* object = new DrawObj(parent);
    // The first position is settled before the second, which may copy it: two NA values give a
    // line at 0.
    if (IsNA(first)) first = 0;
    if (IsNA(second)) second = first;
    object->axis = axis;
    object->firstPosition = first;
    object->secondPosition = second;
    // Decided before the colour is stored, because it chooses which of the two colours is
    // replaced.
    object->isLine = isLine || first == second;
    if (colour != -1) {
        if (object->isLine) object->lineColor = static_cast<uint32_t>(colour);
        else object->shadeColor = static_cast<uint32_t>(colour);
    }
    object->pattern = pattern;
    object->widthCode = widthPoints < 0 ? 1 : GetLineWidthCode(widthPoints);
    object->observationBased = axis == 2 && IsObservationGraph(object->GetParentGraph());
    return object;
}

GraphObject* DrawObj::CloneInto(GraphObject* newParent) const {
    if (ErrorPending()) return nullptr;
    if (observationBased) {
        // Observations mean something only on a graph along observations.
        const Graph* target = CastToGraph(newParent);
        // A parent that is not a graph, or a graph without layers, cannot take an
        // observation-based object.
        const GraphLayer* first = target ? target->GetLayer(0) : nullptr;
        if (!first) return nullptr;
        const GraphTypePair pair = first->GetTypePair();
        // Type 0x300000 has zero low bits as well, so it needs its own test to be refused.
        if ((pair.type & 0xF) != 0 || pair.type == 0x300000) return nullptr;
    }
    auto* copy = new DrawObj(newParent);
    // These assignments replace the defaults the constructor took from the new parent's graph. The
    // drawable flag is left out because Measure and Draw compute it.
    copy->axis = axis;
    copy->observationBased = observationBased;
    copy->firstPosition = firstPosition;
    copy->secondPosition = secondPosition;
    copy->isLine = isLine;
    copy->shadeColor = shadeColor;
    copy->lineColor = lineColor;
    copy->pattern = pattern;
    copy->widthCode = widthCode;
    CopyCommonInto(copy);
    return copy;
}

void DrawObj::WriteRecord(workIOFile* file, RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending()) return;
    RecordBytes bytes;
    WriteCommon(file, &bytes.bytes);
    // Order and widths must match ReadRecord. The five fields written as bytes keep only their low
    // 8 bits.
    bytes.Double(firstPosition);
    bytes.Double(secondPosition);
    bytes.Byte(static_cast<uint8_t>(observationBased));
    bytes.Byte(static_cast<uint8_t>(axis));
    bytes.Byte(static_cast<uint8_t>(isLine));
    bytes.Byte(static_cast<uint8_t>(pattern));
    bytes.Byte(static_cast<uint8_t>(widthCode));
    bytes.Int(shadeColor);
    bytes.Int(lineColor);
    *header = bytes.Write(file, kRecordGraphLine);
}

// Values are taken as stored, without range checks. A bad axis is caught later by IsDrawable, and
// a wild observation position by PositionIndex.
void DrawObj::ReadRecord(diskBuffer* cursor, int depth) {
    ReadCommon(cursor, depth);
    firstPosition = cursor->ReadDouble();
    secondPosition = cursor->ReadDouble();
    observationBased = cursor->ReadByte();
    axis = cursor->ReadByte();
    isLine = cursor->ReadByte();
    pattern = cursor->ReadByte();
    widthCode = cursor->ReadByte();
    shadeColor = static_cast<uint32_t>(cursor->ReadInt());
    lineColor = static_cast<uint32_t>(cursor->ReadInt());
}

DrawObj* Graph::AddLine(int axis, double position, int64_t colour, int pattern, double widthPoints) {
    auto* line = DrawObj::ConstructAt(this, axis, position, position, 1, colour, pattern, widthPoints);
    AddChild(line);
    return line;
}

// Equal ends make a line, and the colour then becomes its line colour: a shade from 5 to 5 is
// drawn as a line at 5, with pattern 0 and a width of 0.5 points.
DrawObj* Graph::AddShade(int axis, double low, double high, int64_t colour) {
    auto* shade = DrawObj::ConstructAt(this, axis, low, high, 0, colour, 0, 0.5);
    AddChild(shade);
    return shade;
}
