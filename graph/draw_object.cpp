// Construction, copies and record 28 of line and shade objects.
#include "graph/draw_object.h"

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "graph/device/graph_line.h"
#include "graph/graph.h"
#include "graph/graph_records.h"
#include "graph/record_bytes.h"

using namespace graph_records;

namespace {

bool IsObservationGraph(const Graph* graph) { return graph && (graph->GetAttributes()->Pair(0).type & 0xF) == 0; }

}  // namespace

DrawObj::DrawObj(GraphObject* parent) : GraphObject(parent) {
    drawPassFlags = 2;
    if (const Graph* graph = GetParentGraph()) {
        const GrAttributes* set = graph->GetAttributes();
        shadeColor = set->shadeColor;
        lineColor = set->lineColor;
        pattern = set->linePattern;
        widthCode = set->lineWidth;
    }
}

DrawObj* DrawObj::ConstructAt(GraphObject* parent, int axis, double first, double second, int isLine, int64_t colour,
                              int pattern, double widthPoints) {
    auto* object = new DrawObj(parent);
    if (IsNA(first)) first = 0;
    if (IsNA(second)) second = first;
    object->axis = axis;
    object->firstPosition = first;
    object->secondPosition = second;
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
        const GraphLayer* first = target ? target->GetLayer(0) : nullptr;
        if (!first) return nullptr;
        const GraphTypePair pair = first->GetTypePair();
        if ((pair.type & 0xF) != 0 || pair.type == 0x300000) return nullptr;
    }
    auto* copy = new DrawObj(newParent);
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

DrawObj* Graph::AddShade(int axis, double low, double high, int64_t colour) {
    auto* shade = DrawObj::ConstructAt(this, axis, low, high, 0, colour, 0, 0.5);
    AddChild(shade);
    return shade;
}
