// Records of graphs and their objects: graphs (79), texts (20), the common part of every object and the packed font.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/settings/graph_defaults_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/series/alpha_series.h"
#include "graph/commands/graph_views.h"
#include "graph/graph_templates.h"
#include "graph/kinds/hist_graph.h"
#include "graph/graph.h"
#include "graph/fill_object.h"
#include "graph/graph_records.h"
#include "graph/legacy_records.h"
#include "graph/record_bytes.h"
#include "workfile/file/data_records.h"
#include "workfile/file/object_factory.h"

namespace graph_records {

RecordHeader RecordBytes::Write(workIOFile* file, int type, const void* bulk, int64_t bulkLength) const {
    RecordHeader header;
    if (ErrorPending()) return header;
    diskBuffer record(file, type, static_cast<int>(bytes.size()));
    record.Append(bytes.data(), static_cast<int>(bytes.size()));
    record.Flush(&header, bulk, bulkLength);
    if (ErrorPending()) header = RecordHeader();
    return header;
}

RecordHeader WriteString(workIOFile* file, const char* text, size_t length) {
    RecordHeader header;
    if (ErrorPending() || length == 0) return header;
    std::vector<char> terminated(text, text + length);
    terminated.push_back('\0');
    file->WriteRecord(&header, kRecordString, nullptr, 0, terminated.data(), static_cast<int64_t>(terminated.size()));
    if (ErrorPending()) header = RecordHeader();
    return header;
}

uint64_t ReadRaw64(diskBuffer* cursor) {
    unsigned char b[8] = {};
    if (!cursor->ReadBytes(b, 8)) return 0;
    return GetLE64(b);
}

bool CountFits(diskBuffer* cursor, int64_t count, int64_t itemBytes) {
    if (ErrorPending()) return false;
    if (count < 0 || count * itemBytes > cursor->Remaining()) {
        SetErrorWithChars(kErrorRecordLength, "", "- a count in a graph record runs past its end");
        return false;
    }
    return true;
}

void AppendPackedFont(RecordBytes* bytes, const GraphFont* font) {
    unsigned char block[kPackedFontBytes] = {};
    if (font && (font->index != 0 || font->height != 0)) {
        LogFontRecord record;
        font->ToLogFont(&record);
        PutLE16(block + 0, static_cast<int16_t>(record.height));
        PutLE16(block + 2, static_cast<int16_t>(record.width));
        PutLE16(block + 4, static_cast<int16_t>(record.escapement));
        PutLE16(block + 6, static_cast<int16_t>(record.orientation));
        PutLE16(block + 8, static_cast<int16_t>(record.weight));
        const uint8_t flags[8] = {record.italic,       record.underline,     record.strikeOut, record.charSet,
                                  record.outPrecision, record.clipPrecision, record.quality,   record.pitchAndFamily};
        std::memcpy(block + 10, flags, 8);
        std::memcpy(block + 18, record.faceName, 31);  // the 32nd byte stays the terminator
    }
    bytes->Bytes(block, sizeof block);
}

bool ReadPackedFont(diskBuffer* cursor, GraphFont* font) {
    unsigned char block[kPackedFontBytes] = {};
    if (!cursor->ReadBytes(block, sizeof block)) return false;
    // The 16-bit values of a packed font are little-endian in every file.
    LogFontRecord record;
    record.height = GetLE16(block + 0);
    if (record.height == 0) return false;
    record.width = GetLE16(block + 2);
    record.escapement = GetLE16(block + 4);
    record.orientation = GetLE16(block + 6);
    record.weight = GetLE16(block + 8);
    record.italic = block[10];
    record.underline = block[11];
    record.strikeOut = block[12];
    record.charSet = block[13];
    record.outPrecision = block[14];
    record.clipPrecision = block[15];
    record.quality = block[16];
    record.pitchAndFamily = block[17];
    std::memcpy(record.faceName, block + 18, 31);
    record.faceName[31] = '\0';
    font->SetFromLogFont(record);
    return true;
}

}  // namespace graph_records

using namespace graph_records;

namespace {

// A child count that the 16-bit field cannot hold is written as -1 with
// the count following in 32 bits, so that no count is ever wrapped.
void AppendCount(RecordBytes* bytes, int64_t count) {
    if (count <= 0x7FFF) {
        bytes->Short(static_cast<int16_t>(count));
    } else {
        bytes->Short(-1);
        bytes->Int(static_cast<uint32_t>(count));
    }
}

int32_t ReadCount(diskBuffer* cursor) {
    int32_t count = cursor->ReadShort();
    if (count == -1) count = cursor->ReadInt();
    return count;
}

// The common part of files before this version held 16-bit coordinates,
// of files before the second no count of leading empty children, and of
// files before the third two child slots fewer (the axis titles').
constexpr int kFirstWideCommonVersion = 800040;
constexpr int kFirstLeadingEmptyVersion = 800491;
constexpr int kFirstTitleSlotsVersion = 800489;

bool DepthAllowed(int depth) {
    if (depth <= kMaxRecordDepth) return true;
    SetErrorWithChars(kErrorRecordLength, "", "- graph records nest too deeply");
    return false;
}

// The child of a record header: texts, member graphs; other types and
// empty headers give an empty entry.
bool IsGraphRecordType(int type) {
    return type == kRecordGraph || type == kRecordGraphLayout3 || type == kRecordGraphLayout4 ||
           type == kRecordGraphLayout4b || type == kRecordGraphLayout4c;
}

// The child of the header at the cursor; `type` receives the header's record type.
GraphObject* ReadChild(GraphObject* parent, diskBuffer* cursor, int depth, int* type) {
    const RecordHeader header = cursor->ReadRecordHeader();
    *type = header.type;
    if (ErrorPending() || header.IsEmpty()) return nullptr;
    // The old legend is a child of layout-3 graphs only.
    const Graph* parentGraph = GraphObject::CastToGraph(parent);
    const bool oldLegend = header.type == kRecordOldLegend && parentGraph && parentGraph->legacyLayout == 3;
    if (header.type != kRecordGraphText && !IsGraphRecordType(header.type) && header.type != kRecordGraphLine &&
        header.type != kRecordGraphFill && header.type != kRecordUserScale && header.type != kRecordTextScaleLabels &&
        !oldLegend)
        return nullptr;
    if (!DepthAllowed(depth)) return nullptr;
    diskBuffer child(header, cursor->File());
    if (ErrorPending()) return nullptr;
    if (header.type == kRecordTextScaleLabels) {
        ReadOldTextScaleRecord(parent, &child, depth);
        return nullptr;
    }
    if (oldLegend) return Legend::ConstructFromRecord(parent, &child, 1, depth);
    if (header.type == kRecordGraphText) {
        auto* text = new GrTextObject(parent);
        text->ReadRecord(&child, depth);
        return text;
    }
    if (header.type == kRecordGraphLine) {
        auto* line = new DrawObj(parent);
        line->ReadRecord(&child, depth);
        return line;
    }
    if (header.type == kRecordUserScale) return ReadUserScaleRecord(parent, &child, depth);
    if (header.type == kRecordGraphFill) {
        auto* fill = new FillObj(parent);
        fill->ReadRecord(&child, depth);
        return fill;
    }
    return Graph::ConstructFromRecord(parent, &child, depth);
}

}  // namespace

// The observation labels as a text array record, as wide as the longest
// (held to the widest text an array takes); an empty header for none.
RecordHeader WriteObsLabels(workIOFile* file, const std::vector<std::string>* labels) {
    RecordHeader header;
    if (!labels || ErrorPending()) return header;
    size_t widest = 1;
    for (const std::string& label : *labels) widest = std::max(widest, label.size());
    const int width = static_cast<int>(std::min<size_t>(widest, kLargestAlphaWidth));
    fstringArray array(static_cast<int>(labels->size()), width);
    for (size_t i = 0; i < labels->size(); ++i)
        array.SetString(static_cast<int>(i), (*labels)[i].substr(0, static_cast<size_t>(width)).c_str(), 0);
    WriteTextArrayPartRecord(file, array, &header);
    return header;
}

std::unique_ptr<std::vector<std::string>> ReadObsLabels(workIOFile* file, const RecordHeader& header) {
    std::unique_ptr<fstringArray> array(ReadTextArrayPartRecord(file, header));
    if (!array) return nullptr;
    auto labels = std::make_unique<std::vector<std::string>>();
    labels->reserve(static_cast<size_t>(array->ElementCount()));
    for (int i = 0; i < array->ElementCount(); ++i) labels->emplace_back(array->GetString(i).c_str());
    return labels;
}

namespace {

// The observation group labels as an observation-group label record: each
// label with the last observation of its group; an empty header for none.
RecordHeader WriteObsGroupLabels(workIOFile* file, const ObsGrpLabel& groups) {
    RecordHeader header;
    if (groups.empty() || groups.labels.size() != groups.lastObservation.size() || ErrorPending()) return header;
    size_t widest = 1;
    for (const std::string& label : groups.labels) widest = std::max(widest, label.size());
    const int width = static_cast<int>(std::min<size_t>(widest, kLargestAlphaWidth));
    fstringArray array(static_cast<int>(groups.labels.size()), width);
    for (size_t i = 0; i < groups.labels.size(); ++i)
        array.SetString(static_cast<int>(i), groups.labels[i].substr(0, static_cast<size_t>(width)).c_str(), 0);
    const std::vector<int32_t> last(groups.lastObservation.begin(), groups.lastObservation.end());
    WriteObsGroupLabelRecord(file, array, last, &header);
    return header;
}

ObsGrpLabel ReadObsGroupLabels(workIOFile* file, const RecordHeader& header) {
    ObsGrpLabel groups;
    std::vector<int32_t> last;
    std::unique_ptr<fstringArray> array(ReadObsGroupLabelRecord(file, header, &last));
    if (!array) return groups;
    for (int i = 0; i < array->ElementCount(); ++i) {
        groups.labels.emplace_back(array->GetString(i).c_str());
        groups.lastObservation.push_back(last[static_cast<size_t>(i)]);
    }
    return groups;
}

}  // namespace

void GraphObject::WriteRecord(workIOFile*, RecordHeader* header) { *header = RecordHeader(); }

void GraphObject::WriteCommon(workIOFile* file, std::vector<unsigned char>* out) {
    // Children first: their headers go into this record.
    std::vector<RecordHeader> childHeaders;
    childHeaders.reserve(children.size());
    for (GraphObject* child : children) {
        RecordHeader header;
        // The histogram's scale keeps its record here, beside the other
        // children's, as its class belongs to the histogram kind.
        if (auto* scale = dynamic_cast<UserScaleObject*>(child)) header = WriteUserScaleRecord(file, *scale);
        else if (child) child->WriteRecord(file, &header);
        childHeaders.push_back(header);
    }
    RecordBytes bytes;
    AppendCount(&bytes, static_cast<int64_t>(children.size()));
    bytes.Int(static_cast<uint32_t>(x));
    bytes.Int(static_cast<uint32_t>(y));
    bytes.Short(static_cast<int16_t>(width));
    bytes.Short(static_cast<int16_t>(height));
    bytes.Short(static_cast<int16_t>(drawPassFlags));
    AppendPackedFont(&bytes, font);
    bytes.Byte(0);  // no leading empty children
    for (const RecordHeader& header : childHeaders) bytes.Header(header);
    out->insert(out->end(), bytes.bytes.begin(), bytes.bytes.end());
}

void GraphObject::ReadCommon(diskBuffer* cursor, int depth) {
    const int version = cursor->File() ? cursor->File()->GetVersion() : kWorkfileVersion;
    const int32_t count = ReadCount(cursor);
    if (version < kFirstWideCommonVersion) {
        x = cursor->ReadShort();
        y = cursor->ReadShort();
    } else {
        // A position farther out than any page reaches (a damaged record's)
        // is brought to the edge of that range, so that the sums of the
        // layout stay within 32 bits.
        x = std::clamp(cursor->ReadInt(), -kLargestStoredPosition, kLargestStoredPosition);
        y = std::clamp(cursor->ReadInt(), -kLargestStoredPosition, kLargestStoredPosition);
    }
    width = cursor->ReadShort();
    height = cursor->ReadShort();
    drawPassFlags = static_cast<uint16_t>(cursor->ReadShort());
    GraphFont own;
    if (ReadPackedFont(cursor, &own)) SetOwnFont(own);
    else if (font) {
        delete font;
        font = nullptr;
    }
    const int leadingEmpty = version >= kFirstLeadingEmptyVersion ? cursor->ReadByte() : 0;
    if (ErrorPending() || count <= 0) return;
    if (leadingEmpty > count || !CountFits(cursor, count - leadingEmpty, kRecordHeaderBytes)) return;
    for (size_t i = children.size(); i-- > 0;) delete children[i];
    children.clear();
    children.reserve(static_cast<size_t>(count) + 2);
    for (int n = 0; n < leadingEmpty; ++n) children.push_back(nullptr);
    // Where older files lack the two axis-title slots: after the three
    // axes by default, before a user scale that stands in the third slot,
    // and nowhere in a multiple graph (whose children are members).
    int titleSlots = 3;
    for (int n = leadingEmpty; n < count && !ErrorPending(); ++n) {
        int type = 0;
        GraphObject* child = ReadChild(this, cursor, depth + 1, &type);
        if (type == kRecordUserScale) titleSlots = 2;
        else if (IsGraphRecordType(type)) titleSlots = -1;
        children.push_back(child);
    }
    if (!ErrorPending() && version < kFirstTitleSlotsVersion && titleSlots >= 1) {
        const size_t at = std::min(children.size(), static_cast<size_t>(titleSlots));
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), 2, nullptr);
    }
    ResetLeafGraphChain();
}

void GrTextObject::WriteRecord(workIOFile* file, RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending() || attached) return;
    const RecordHeader textHeader = WriteString(file, text.data(), text.size());
    RecordBytes bytes;
    WriteCommon(file, &bytes.bytes);
    bytes.Header(textHeader);
    bytes.Short(reserved);
    // A width the 16-bit field cannot hold is 0 there and kept in the 32-bit field.
    bytes.Short(static_cast<int16_t>(textWidth >= 0 && textWidth < 32000 ? textWidth : 0));
    bytes.Short(format);
    for (int code : {0, 1, 2}) bytes.Short(justification == code ? 1 : 0);
    bytes.Short(boxed);
    for (int code : {3, 2, 0, 1, 4}) bytes.Short(positionCode == code ? 1 : 0);
    bytes.Int(boxFillColor);
    bytes.Int(boxFrameColor);
    bytes.Int(textColor);
    bytes.Int(static_cast<uint32_t>(textWidth));
    bytes.Short(autoSize);
    *header = bytes.Write(file, kRecordGraphText);
}

void GrTextObject::ReadRecord(diskBuffer* cursor, int depth) {
    ReadCommon(cursor, depth);
    const RecordHeader textHeader = cursor->ReadRecordHeader();
    if (ErrorPending()) return;
    const std::string stored = ReadStringRecordText(cursor->File(), textHeader);
    text.assign(stored.begin(), stored.end());
    reserved = cursor->ReadShort();
    textWidth = cursor->ReadShort();
    format = cursor->ReadShort();
    // Texts stored before their format set the tab step hold 0: they take
    // the step every new text has.
    if (format <= 0) format = 8;
    justification = 0;
    bool found = false;
    for (int code : {0, 1, 2})
        if (cursor->ReadShort() && !found) {
            justification = static_cast<int16_t>(code);
            found = true;
        }
    boxed = cursor->ReadShort();
    positionCode = 0;
    found = false;
    for (int code : {3, 2, 0, 1, 4})
        if (cursor->ReadShort() && !found) {
            positionCode = static_cast<int16_t>(code);
            found = true;
        }
    boxFillColor = static_cast<uint32_t>(cursor->ReadInt());
    boxFrameColor = static_cast<uint32_t>(cursor->ReadInt());
    textColor = static_cast<uint32_t>(cursor->ReadInt());
    textWidth = cursor->ReadInt();
    autoSize = cursor->ReadShort();
    attached = 0;
}

void Graph::WriteRecord(workIOFile* file, RecordHeader* header) {
    *header = RecordHeader();
    if (ErrorPending()) return;
    RecordBytes bytes;
    WriteCommon(file, &bytes.bytes);
    bytes.Header(WriteAttributesRecord(file, *attributes, 0));
    // A common sample that is the first layer's own range is that layer's
    // to store; only one of the graph's own is written here.
    const RecordHeader commonHeader = commonSampleOwned ? WriteRangeRecord(file, commonSample.get()) : RecordHeader();
    bytes.Header(commonHeader);
    bytes.Header(WriteRangeRecord(file, displaySample.get()));
    bytes.Byte(commonHeader.IsEmpty() ? 0 : 1);
    bytes.Short(static_cast<int16_t>(baseResolution));
    bytes.Short(static_cast<int16_t>(borderIndex));
    bytes.Short(static_cast<int16_t>(seriesTotal));
    bytes.Short(attributes->elementTotal);
    for (int total = 0; total < 2; ++total) bytes.Short(0);
    bytes.Short(static_cast<int16_t>(columns));
    bytes.Short(static_cast<int16_t>(horizontalSpacing));
    bytes.Short(static_cast<int16_t>(verticalSpacing));
    bytes.Short(static_cast<int16_t>(columnStep));
    bytes.Float(storedValues[0]);
    bytes.Float(storedValues[1]);
    bytes.Header(WriteObsLabels(file, obsLabels.get()));
    bytes.Header(WriteObsGroupLabels(file, obsGroupLabels));
    std::vector<RecordHeader> layerHeaders;
    for (const auto& layer : layers) layerHeaders.push_back(WriteLayerRecord(file, *layer));
    AppendCount(&bytes, static_cast<int64_t>(layerHeaders.size()));
    for (const RecordHeader& layerHeader : layerHeaders) bytes.Header(layerHeader);
    *header = bytes.Write(file, kRecordGraph);
}

int Graph::Write(diskBuffer* stream, void*) {
    if (ErrorPending()) return 0;
    WriteRecord(stream->File(), &stream->written);
    return ErrorPending() ? 0 : 1;
}

namespace {

// Graph records of files after this version hold observation group labels.
constexpr int kFirstGroupLabelVersion = 800500;

// The layout kind of a graph record: 3 (record 22), 4 (46, 56, 69), 6 for
// record 79 of a file before 800550, 0 for the current record 79.
int LayoutKindOf(int recordType, int version) {
    if (recordType == kRecordGraphLayout3) return 3;
    if (recordType == kRecordGraphLayout4 || recordType == kRecordGraphLayout4b || recordType == kRecordGraphLayout4c)
        return 4;
    return version < kCurrentGraphRecordVersion ? 6 : 0;
}

// A single graph read from an old record gets its fixed entries and a
// legend, which the old records may lack; a multiple graph none.
void CompleteFixedEntries(Graph* graph) {
    if (graph->IsMultiple()) return;
    if (graph->GetChildCount() < kFixedChildCount) {
        std::vector<GraphObject*> free;
        for (int n = 0; n < graph->GetChildCount(); ++n) {
            GraphObject* child = graph->GetChild(n);
            if (child && child->GetKind() == kLegendKind) delete child;
            else if (child) free.push_back(child);
        }
        graph->SetChildCount(0);
        graph->SetChildCount(kFixedChildCount);
        for (GraphObject* child : free) graph->AddChild(child);
    }
    if (!graph->GetChild(kLegendEntry)) graph->SetChild(kLegendEntry, new Legend(graph));
}

}  // namespace

Graph* Graph::ConstructFromRecord(GraphObject* parent, diskBuffer* cursor, int depth) {
    const int version = cursor->File() ? cursor->File()->GetVersion() : kWorkfileVersion;
    const int layoutKind = LayoutKindOf(cursor->Header().type, version);
    // A layout-3 record builds its attribute set from its own settings: a
    // copy of the defaults made first would be thrown away unread.
    auto* graph = layoutKind == 3 ? new Graph(new GrAttributes(), parent) : new Graph(0, 0, parent);
    for (size_t i = graph->children.size(); i-- > 0;) delete graph->children[i];
    graph->children.clear();
    graph->legacyLayout = layoutKind;
    graph->ReadCommon(cursor, depth);
    if (ErrorPending()) return graph;
    if (layoutKind != 0) {
        if (layoutKind == 3) graph->ReadLayout3Record(cursor, depth);
        else if (layoutKind == 4) graph->ReadLayout4Record(cursor, depth);
        else graph->ReadLegacyRecord(cursor, depth);
        graph->legacyLayout = 0;
        if (ErrorPending()) return graph;
        CompleteFixedEntries(graph);
        graph->ResetLeafGraphChain();
        if (!parent && graph->baseResolution != 72) graph->Rescale(72);
        if (!parent) graph->FitAttributeChains();
        return graph;
    }
    const RecordHeader attributeHeader = cursor->ReadRecordHeader();
    if (!attributeHeader.IsEmpty() && !ErrorPending()) {
        if (attributeHeader.type != kRecordGraphAttributesNew) {
            SetErrorWithChars(kErrorRecordLength, "", "- a graph's attributes are not an attribute record");
            return graph;
        }
        diskBuffer attributeCursor(attributeHeader, cursor->File());
        if (!ErrorPending()) ReadAttributesRecord(&attributeCursor, graph->attributes, 0);
    }
    const RecordHeader commonHeader = cursor->ReadRecordHeader();
    const RecordHeader displayHeader = cursor->ReadRecordHeader();
    const int commonOwned = cursor->ReadByte();
    if (ErrorPending()) return graph;
    if (commonOwned && (graph->commonSample = ReadRangeRecord(cursor->File(), commonHeader, -1)))
        graph->commonSampleOwned = 1;
    graph->displaySample = ReadRangeRecord(cursor->File(), displayHeader, -1);
    if (ErrorPending()) return graph;
    graph->baseResolution = cursor->ReadShort();
    if (graph->baseResolution <= 0) graph->baseResolution = 72;
    graph->borderIndex = cursor->ReadShort();
    for (int total = 0; total < 4; ++total) cursor->ReadShort();
    graph->columns = cursor->ReadShort();
    graph->horizontalSpacing = cursor->ReadShort();
    graph->verticalSpacing = cursor->ReadShort();
    graph->columnStep = cursor->ReadShort();
    for (float& value : graph->storedValues) {
        const uint32_t bits = cursor->ReadFloat();
        std::memcpy(&value, &bits, sizeof value);
    }
    const RecordHeader labelsHeader = cursor->ReadRecordHeader();
    if (!labelsHeader.IsEmpty() && !ErrorPending()) graph->obsLabels = ReadObsLabels(cursor->File(), labelsHeader);
    // Files before the group labels had the field left empty.
    const RecordHeader groupsHeader = cursor->ReadRecordHeader();
    if (!groupsHeader.IsEmpty() && version > kFirstGroupLabelVersion && !ErrorPending())
        graph->obsGroupLabels = ReadObsGroupLabels(cursor->File(), groupsHeader);
    const int32_t layerCount = ReadCount(cursor);
    if (ErrorPending() || !CountFits(cursor, layerCount, kRecordHeaderBytes)) return graph;
    for (int n = 0; n < layerCount && !ErrorPending(); ++n) {
        const RecordHeader layerHeader = cursor->ReadRecordHeader();
        if (ErrorPending() || layerHeader.IsEmpty()) continue;
        std::unique_ptr<GraphLayer> layer = ReadLayerRecord(layerHeader, cursor->File(), graph);
        if (layer) graph->layers.push_back(std::move(layer));
    }
    graph->IndexLayers();
    // The legend is not stored: its settings are the attribute set's.
    if (!graph->IsMultiple() && graph->GetChildCount() >= kFixedChildCount && !graph->GetChild(kLegendEntry))
        graph->SetChild(kLegendEntry, new Legend(graph));
    if (!parent && graph->baseResolution != 72) graph->Rescale(72);
    if (!parent && !ErrorPending()) graph->FitAttributeChains();
    return graph;
}

namespace {

object* ReadGraphRecord(workIOFile* file, const RecordHeader& header) {
    diskBuffer cursor(header, file);
    if (ErrorPending()) return nullptr;
    return Graph::ConstructFromRecord(nullptr, &cursor, 0);
}

}  // namespace

void StartGraph() {
    RegisterRecordTypeReader(kRecordGraph, ReadGraphRecord);
    RegisterObjectAttributeRecords();
    // Older layouts of graphs: read and converted, never written.
    for (int type : {kRecordGraphLayout3, kRecordGraphLayout4, kRecordGraphLayout4b, kRecordGraphLayout4c})
        RegisterRecordTypeReader(type, ReadGraphRecord);
    StartGraphCommands();
    // The defaults of the last session: the settings store has started
    // before the graphs could be read, and asks again when it loads anew.
    RegisterGraphDefaultsFileAccess(GraphDefaultsFileAccess{LoadGraphDefaultsFile});
    LoadGraphDefaultsFile();
}
