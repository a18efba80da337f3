// Record 78: a graph's attribute set field by field, its chain of linked sets as a chain of records.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "graph/graph_attributes.h"
#include "graph/graph_records.h"
#include "graph/legacy_records.h"
#include "graph/record_bytes.h"
#include "workfile/file/attribute_record_access.h"

using namespace graph_records;

namespace {

// Turns a graph's attribute set into records and back. The writers first store what a set refers
// to (linked set, layer list, options, names), because the parent record holds their headers, then
// collect the fields in memory and write them in one go. The readers take the fields in the same
// order through a cursor, so a change on one side needs its match on the other. Failures travel
// through the shared pending error, not return values, so callers test it after each stage. The
// object functions at the end wrap this for a workfile and choose the layout by record type and
// version.
constexpr double kNoRangeLow = 1e200;
// With the high end below the low end, the pair describes a range that holds no value.
constexpr double kNoRangeHigh = -1e200;

// The layout has no tags or lengths: nine single bytes, four doubles, two ints and a packed font.
// ReadAxis relies on this exact order, so a field added or moved here must be added or moved there
// too.
void AppendAxis(RecordBytes* bytes, const GraphAxisAttributes& axis) {
    bytes->Byte(axis.scale);
    bytes->Byte(axis.rangeMode);
    bytes->Byte(axis.tickMarks);
    bytes->Byte(axis.rangeOption);
    bytes->Byte(axis.labelAngle);
    bytes->Byte(axis.flags);
    bytes->Byte(axis.unitsAndDecimals);
    bytes->Byte(static_cast<uint8_t>(axis.prefix));
    bytes->Byte(static_cast<uint8_t>(axis.suffix));
    bytes->Double(axis.range ? axis.range->values[0] : kNoRangeLow);
    bytes->Double(axis.range ? axis.range->values[1] : kNoRangeHigh);
    bytes->Double(axis.upperLimit);
    bytes->Double(axis.lowerLimit);
    bytes->Int(axis.textColor);
    // A spare word, which ReadAxis reads and drops. Leaving it out would shift the font and
    // everything behind it by one int.
    bytes->Int(0);
    AppendPackedFont(bytes, &axis.labelFont);
}

// Takes the fields in the order AppendAxis wrote them. It does not test for errors itself; the
// caller does that after all axes and the font behind them are read.
void ReadAxis(diskBuffer* cursor, GraphAxisAttributes* axis) {
    axis->scale = cursor->ReadByte();
    axis->rangeMode = cursor->ReadByte();
    axis->tickMarks = cursor->ReadByte();
    axis->rangeOption = cursor->ReadByte();
    axis->labelAngle = cursor->ReadByte();
    // The effective angle is not on file, so it starts as the stored one.
    axis->effectiveAngle = axis->labelAngle;
    axis->flags = cursor->ReadByte();
    axis->unitsAndDecimals = cursor->ReadByte();
    axis->prefix = static_cast<char>(cursor->ReadByte());
    axis->suffix = static_cast<char>(cursor->ReadByte());
    // Both values are read into locals first, because only the pair together tells whether a range
    // block is needed.
    const double low = cursor->ReadDouble();
    const double high = cursor->ReadDouble();
    // Both at 1e200 mean no block; the pair written for a missing block gives an empty one.
    if (low == kNoRangeLow && high == kNoRangeLow) axis->range.reset();
    else {
        axis->range = std::make_unique<GraphAxisRange>();
        axis->range->values[0] = low;
        axis->range->values[1] = high;
    }
    axis->upperLimit = cursor->ReadDouble();
    axis->lowerLimit = cursor->ReadDouble();
    axis->textColor = static_cast<uint32_t>(cursor->ReadInt());
    cursor->ReadInt();
    ReadPackedFont(cursor, &axis->labelFont);
}

// Without options no record is written, and the default header returned marks the slot as unused.
RecordHeader WriteBoxPlotOptions(workIOFile* file, const BoxPlotOptions* options) {
    if (!options) return RecordHeader();
    RecordBytes bytes;
    bytes.Byte(options->quantileMethod);
    bytes.Byte(options->boxOption);
    return bytes.Write(file, kRecordBoxPlotOptions);
}

// Record 103: the factor counts (within, then across), the unique-element
// count, the legend preference and the position of "@SERIES" as bytes,
// each factor's name (a string record) and flag word in slot order, then
// each factor's bin type and bin count.
RecordHeader WriteFactorOptions(workIOFile* file, const ByCreateOpt& options) {
    // The clamp bounds the three loops below, so at most kMaxFactors slots are visited.
    const int count = std::clamp(options.FactorCount(), 0, kMaxFactors);
    // Each name becomes a record of its own before this one is built, since its header, known only
    // once it is written, goes into the bytes below.
    std::vector<RecordHeader> names;
    for (int n = 0; n < count; ++n) {
        const std::string& name = options.factors[n].name;
        names.push_back(WriteString(file, name.data(), name.size()));
    }
    RecordBytes bytes;
    bytes.Byte(static_cast<uint8_t>(options.withinCount));
    bytes.Byte(static_cast<uint8_t>(options.acrossCount));
    // The count passes through a signed byte so that a negative value survives: -1 is stored as
    // 255, and ReadFactorOptions turns it back into -1.
    bytes.Byte(static_cast<uint8_t>(static_cast<int8_t>(options.uniqueCount)));
    bytes.Byte(options.favorLegend ? 1 : 0);
    bytes.Byte(static_cast<uint8_t>(options.seriesPosition));
    for (int n = 0; n < count; ++n) {
        bytes.Header(names[static_cast<size_t>(n)]);
        bytes.Int(options.factors[n].flags);
    }
    // The bin count is a signed byte on file.
    for (int n = 0; n < count; ++n) {
        bytes.Byte(options.factors[n].binType);
        // A count above 127 would come back negative from the signed byte, 200 as -56 for
        // instance, so it is held to 127; a negative count is stored as 0.
        bytes.Byte(static_cast<uint8_t>(static_cast<int8_t>(std::clamp(options.factors[n].binCount, 0, 127))));
    }
    return bytes.Write(file, kRecordFactorOptions);
}

}  // namespace

// Returns null without raising an error when the header is of another type, because the options
// slot is shared and ReadAttributesRecord offers the same header to both option readers. Null with
// an error pending means the record could not be read.
std::unique_ptr<ByCreateOpt> ReadFactorOptions(const RecordHeader& header, workIOFile* file) {
    if (header.type != kRecordFactorOptions) return nullptr;
    diskBuffer cursor(header, file);
    if (ErrorPending()) return nullptr;
    auto options = std::make_unique<ByCreateOpt>();
    options->withinCount = cursor.ReadByte();
    options->acrossCount = cursor.ReadByte();
    // Two bytes can add up to 510, so the sum is checked before it is used to index the factor
    // slots.
    const int count = options->withinCount + options->acrossCount;
    // The pending error is tested first so that a failed read keeps its own message and is not
    // reported as too many factors.
    if (!ErrorPending() && count > kMaxFactors) {
        SetErrorWithChars(kErrorRecordLength, "", "- a factor record lists more than eight factors");
        return nullptr;
    }
    options->uniqueCount = static_cast<int8_t>(cursor.ReadByte());
    options->favorLegend = cursor.ReadByte() != 0;
    options->seriesPosition = cursor.ReadByte();
    // The loop stops at the first error, so no further name records are fetched through a cursor
    // that has already failed.
    for (int n = 0; n < count && !ErrorPending(); ++n) {
        options->factors[n].name = cursor.ReadStringRecord();
        options->factors[n].flags = static_cast<uint32_t>(cursor.ReadInt());
    }
    // Files before version 800506 end here: automatic bins, five of them.
    if (file->GetVersion() >= 800506)
        for (int n = 0; n < count && !ErrorPending(); ++n) {
            options->factors[n].binType = cursor.ReadByte();
            options->factors[n].binCount = static_cast<int8_t>(cursor.ReadByte());
        }
    // A failure anywhere above drops the half-filled options; the caller gets a complete set or
    // null.
    if (ErrorPending()) return nullptr;
    return options;
}

// Like ReadFactorOptions, answers null for a type that is not its own. Read errors are left
// pending for the caller, which tests for them after both option readers have run.
std::unique_ptr<BoxPlotOptions> ReadBoxPlotOptions(const RecordHeader& header, workIOFile* file) {
    if (header.type != kRecordBoxPlotOptions && header.type != kRecordBoxPlotOptionsOld) return nullptr;
    auto options = std::make_unique<BoxPlotOptions>();
    // The old record type carries no data, so its presence alone yields options with their
    // constructed values, and no cursor is opened on it.
    if (header.type == kRecordBoxPlotOptionsOld) return options;
    diskBuffer cursor(header, file);
    options->quantileMethod = cursor.ReadByte();
    options->boxOption = cursor.ReadByte();
    return options;
}

// Writes the set and what hangs from it, and returns the header by which a parent record or an
// object refers to it. The depth is 0 for an object's own set and grows by one for each link.
RecordHeader WriteAttributesRecord(workIOFile* file, GrAttributes& set, int depth) {
    if (ErrorPending()) return RecordHeader();
    // The linked set goes out first, since its header opens this record. A set at depth
    // kMaxRecordDepth gets an empty link, which keeps the chain within the depth
    // ReadAttributesRecord accepts and ends the recursion.
    const RecordHeader linkedHeader =
        set.linked && depth < kMaxRecordDepth ? WriteAttributesRecord(file, *set.linked, depth + 1) : RecordHeader();
    const RecordHeader listHeader = WriteStatLayerList(file, set.statLayers.get());
    // One slot holds the creation options: the factors of a categorical
    // graph when it has any (they decide what the graph is), else the box
    // plot's options.
    const RecordHeader optionsHeader = set.factorOptions && set.factorOptions->FactorCount() > 0
                                           ? WriteFactorOptions(file, *set.factorOptions)
                                           : WriteBoxPlotOptions(file, set.creationOptions.get());
    // Every element below the count is written; names go first as string records.
    std::vector<RecordHeader> names;
    // The names are kept by element index, so that names[n] is the header of element n when the
    // element loop below reaches it.
    names.reserve(static_cast<size_t>(set.ElementCount()));
    for (int n = 0; n < set.ElementCount(); ++n) {
        const std::string& name = set.GetElement(n, 1)->name;
        names.push_back(WriteString(file, name.data(), name.size()));
    }
    // From here on the order and width of each field are the file format. Nothing reaches the file
    // until the final Write, so the records above are complete before this one refers to them.
    RecordBytes bytes;
    bytes.Header(linkedHeader);
    bytes.Double(set.creationParameter);
    bytes.Byte(set.categoryMethod);
    bytes.Short(set.categoryTolerance);
    bytes.Header(listHeader);
    bytes.Header(optionsHeader);
    bytes.Int(set.viewOptions);
    bytes.Short(static_cast<int16_t>(set.attributeFlags));
    bytes.Short(set.frameHeight);
    bytes.Short(set.frameWidth);
    bytes.Byte(set.frameCode);
    bytes.Byte(set.frameLineWidth);
    bytes.Byte(set.horizontalIndent);
    bytes.Byte(set.verticalIndent);
    bytes.Int(set.backgroundColor);
    bytes.Int(set.plotFillColor);
    bytes.Int(set.frameColor);
    bytes.Int(set.gridColor);
    bytes.Byte(set.gridLineWidth);
    bytes.Byte(set.gridLinePattern);
    bytes.Byte(set.solidLines);
    bytes.Byte(set.patterns);
    bytes.Short(static_cast<int16_t>(set.barFlags));
    for (uint32_t colour : set.boxPlotColors) bytes.Int(colour);
    bytes.Bytes(set.boxPlotBytes.data(), set.boxPlotBytes.size());
    bytes.Byte(set.legendFlags);
    bytes.Byte(set.legendPosition);
    bytes.Byte(set.legendBoxed);
    bytes.Byte(set.legendColumns);
    bytes.Short(set.legendX);
    bytes.Short(set.legendY);
    bytes.Int(set.legendTextColor);
    bytes.Int(set.legendFillColor);
    bytes.Int(set.legendFrameColor);
    AppendPackedFont(&bytes, &set.legendFont);
    bytes.Byte(set.labelInterval);
    bytes.Int(static_cast<uint32_t>(set.intervalStep));
    bytes.Byte(set.formatMode);
    bytes.Byte(set.spareLabelByte);
    bytes.Short(static_cast<int16_t>(set.scaleFlags));
    // Both text buffers go out at their full fixed size, whatever the length of the text in them,
    // so the fields behind them stay at the same offset.
    bytes.Bytes(set.intervalText, sizeof set.intervalText);
    bytes.Bytes(set.dateFormat, sizeof set.dateFormat);
    bytes.Int(set.shadeColor);
    bytes.Int(set.lineColor);
    bytes.Byte(set.linePattern);
    bytes.Byte(set.lineWidth);
    bytes.Int(set.textFrameColor);
    bytes.Int(set.textFillColor);
    bytes.Int(set.textColor);
    AppendPackedFont(&bytes, &set.textFont);
    bytes.Byte(set.connectMode);
    bytes.Short(static_cast<int16_t>(set.viewArrangement));
    // Two 32-bit words as one 8-byte value, bit for bit.
    bytes.Raw64(static_cast<uint64_t>(set.userSetMask[1]) << 32 | set.userSetMask[0]);
    for (const GraphAxisAttributes& axis : set.axes) AppendAxis(&bytes, axis);
    AppendPackedFont(&bytes, &set.dataLabelFont);
    bytes.Short(static_cast<int16_t>(set.typePairs.size()));
    // Each pair is packed into eight bytes with the flags in the upper half: type 3 with flags
    // 0x10 becomes 0x0000001000000003. The reader's size check counts on these eight bytes.
    for (const GraphTypePair& pair : set.typePairs) bytes.Raw64(static_cast<uint64_t>(pair.flags) << 32 | pair.type);
    // The count comes before the elements so that the reader can test it against the bytes left.
    // The total behind it is a separate stored value and does not control the loop.
    bytes.Short(static_cast<int16_t>(set.ElementCount()));
    bytes.Short(set.elementTotal);
    for (int n = 0; n < set.ElementCount(); ++n) {
        // The bytes written for an element must add up to kElementRecordBytes, by which the reader
        // judges whether the count fits. Changing a field here means changing that constant and
        // the reading loop as well.
        const GraphElementStyle& element = set.elements[static_cast<size_t>(n)];
        bytes.Int(element.color);
        bytes.Int(element.fillColor);
        bytes.Byte(element.linePattern);
        bytes.Byte(element.symbol);
        bytes.Byte(element.lineWidth);
        bytes.Byte(element.fillGray);
        bytes.Byte(element.fillHatch);
        bytes.Byte(element.requestedAxis);
        bytes.Byte(element.nameState);
        bytes.Header(names[static_cast<size_t>(n)]);
        bytes.Byte(element.symbolSize);
        bytes.Byte(element.kind);
        // A spare word that closes each element; the reader skips it to reach the next one.
        bytes.Int(0);
    }
    return bytes.Write(file, kRecordGraphAttributesNew);
}

// Fills the set in place and reports failure only through the pending error. After an error the
// set is partly filled, so callers must test for it before using the set; ReadObjectAttributes
// then throws the set away.
void ReadAttributesRecord(diskBuffer* cursor, GrAttributes* set, int depth) {
    workIOFile* file = cursor->File();
    const RecordHeader linkedHeader = cursor->ReadRecordHeader();
    if (ErrorPending()) return;
    if (!linkedHeader.IsEmpty()) {
        // Only the current attribute record type may be linked from here. The depth limit also
        // ends a chain of records that leads back to itself, which would otherwise recurse without
        // end.
        if (linkedHeader.type != kRecordGraphAttributesNew || depth >= kMaxRecordDepth) {
            SetErrorWithChars(kErrorRecordLength, "", "- a linked attribute set is not an attribute record");
            return;
        }
        // The linked record has its own cursor, so this one stays just behind the link header,
        // ready for the next field.
        diskBuffer linkedCursor(linkedHeader, file);
        if (ErrorPending()) return;
        // A linked set starts from its constructed values; the global defaults are copied only
        // into the outermost set, by ReadObjectAttributes.
        auto linked = std::make_unique<GrAttributes>();
        ReadAttributesRecord(&linkedCursor, linked.get(), depth + 1);
        // The link is attached before the error test, so a partly read set belongs to its parent
        // and is freed with it.
        set->linked = std::move(linked);
        if (ErrorPending()) return;
    }
    set->creationParameter = cursor->ReadDouble();
    set->categoryMethod = cursor->ReadByte();
    set->categoryTolerance = cursor->ReadShort();
    const RecordHeader listHeader = cursor->ReadRecordHeader();
    if (ErrorPending()) return;
    // An empty header clears the list, so layers that came with the defaults do not stay in a set
    // stored without any.
    set->statLayers = listHeader.IsEmpty() ? nullptr : ReadStatLayerList(listHeader, file);
    const RecordHeader optionsHeader = cursor->ReadRecordHeader();
    if (ErrorPending()) return;
    // Record 70 holds no fields, so its header may be empty but for its type.
    const bool options = !optionsHeader.IsEmpty() || optionsHeader.type == kRecordBoxPlotOptionsOld;
    // Both readers get the same header and each accepts only its own record types, so at most one
    // of the two pointers is set. With an empty slot both become null.
    set->creationOptions = options ? ReadBoxPlotOptions(optionsHeader, file) : nullptr;
    set->factorOptions = options ? ReadFactorOptions(optionsHeader, file) : nullptr;
    if (ErrorPending()) return;
    // The field takes four bytes on file, but only the low 16 bits are kept. All four must still
    // be read to stay aligned.
    set->viewOptions = static_cast<uint16_t>(cursor->ReadInt());
    set->attributeFlags = static_cast<uint16_t>(cursor->ReadShort());
    set->frameHeight = cursor->ReadShort();
    set->frameWidth = cursor->ReadShort();
    set->frameCode = cursor->ReadByte();
    set->frameLineWidth = cursor->ReadByte();
    set->horizontalIndent = cursor->ReadByte();
    set->verticalIndent = cursor->ReadByte();
    set->backgroundColor = static_cast<uint32_t>(cursor->ReadInt());
    set->plotFillColor = static_cast<uint32_t>(cursor->ReadInt());
    set->frameColor = static_cast<uint32_t>(cursor->ReadInt());
    set->gridColor = static_cast<uint32_t>(cursor->ReadInt());
    set->gridLineWidth = cursor->ReadByte();
    set->gridLinePattern = cursor->ReadByte();
    set->solidLines = cursor->ReadByte();
    set->patterns = cursor->ReadByte();
    set->barFlags = static_cast<uint16_t>(cursor->ReadShort());
    for (uint32_t& colour : set->boxPlotColors) colour = static_cast<uint32_t>(cursor->ReadInt());
    cursor->ReadBytes(set->boxPlotBytes.data(), static_cast<int>(set->boxPlotBytes.size()));
    set->legendFlags = cursor->ReadByte();
    set->legendPosition = cursor->ReadByte();
    set->legendBoxed = cursor->ReadByte();
    set->legendColumns = cursor->ReadByte();
    set->legendX = cursor->ReadShort();
    set->legendY = cursor->ReadShort();
    set->legendTextColor = static_cast<uint32_t>(cursor->ReadInt());
    set->legendFillColor = static_cast<uint32_t>(cursor->ReadInt());
    set->legendFrameColor = static_cast<uint32_t>(cursor->ReadInt());
    ReadPackedFont(cursor, &set->legendFont);
    set->labelInterval = cursor->ReadByte();
    set->intervalStep = cursor->ReadInt();
    set->formatMode = cursor->ReadByte();
    set->spareLabelByte = cursor->ReadByte();
    set->scaleFlags = static_cast<uint16_t>(cursor->ReadShort());
    cursor->ReadBytes(set->intervalText, sizeof set->intervalText);
    // The file may hold a full buffer without a terminator, so the last byte is forced to zero and
    // the text can be used as a C string. The same is done for the date format.
    set->intervalText[sizeof set->intervalText - 1] = '\0';
    cursor->ReadBytes(set->dateFormat, sizeof set->dateFormat);
    set->dateFormat[sizeof set->dateFormat - 1] = '\0';
    set->shadeColor = static_cast<uint32_t>(cursor->ReadInt());
    set->lineColor = static_cast<uint32_t>(cursor->ReadInt());
    set->linePattern = cursor->ReadByte();
    set->lineWidth = cursor->ReadByte();
    set->textFrameColor = static_cast<uint32_t>(cursor->ReadInt());
    set->textFillColor = static_cast<uint32_t>(cursor->ReadInt());
    set->textColor = static_cast<uint32_t>(cursor->ReadInt());
    ReadPackedFont(cursor, &set->textFont);
    set->connectMode = cursor->ReadByte();
    set->viewArrangement = static_cast<uint16_t>(cursor->ReadShort());
    const uint64_t mask = ReadRaw64(cursor);
    // The low half is word 0 and the high half word 1, as the writer packed them:
    // 0x0000000200000001 gives the words 1 and 2.
    set->userSetMask = {static_cast<uint32_t>(mask), static_cast<uint32_t>(mask >> 32)};
    for (GraphAxisAttributes& axis : set->axes) ReadAxis(cursor, &axis);
    ReadPackedFont(cursor, &set->dataLabelFont);
    const int pairCount = cursor->ReadShort();
    // The count is checked against eight bytes per pair before memory is set aside, so a damaged
    // count cannot ask for more pairs than the record could hold.
    if (ErrorPending() || !CountFits(cursor, pairCount, 8)) return;
    // A count of zero leaves the pairs the set already has. The last step of this function looks
    // at typePairs[0], so the vector must not be emptied here.
    if (pairCount > 0) {
        set->typePairs.assign(static_cast<size_t>(pairCount), GraphTypePair{});
        for (GraphTypePair& pair : set->typePairs) {
            const uint64_t bits = ReadRaw64(cursor);
            pair.type = static_cast<uint32_t>(bits);
            pair.flags = static_cast<uint32_t>(bits >> 32);
        }
    }
    const int elementCount = cursor->ReadShort();
    set->elementTotal = cursor->ReadShort();
    if (ErrorPending() || !CountFits(cursor, elementCount, kElementRecordBytes)) return;
    // Elements that came with the defaults are dropped first, so the set ends up with the record's
    // elements only.
    set->TruncateElements(0);
    for (int n = 0; n < elementCount && !ErrorPending(); ++n) {
        GraphElementStyle* element = set->GetElement(n, 1);
        element->color = static_cast<uint32_t>(cursor->ReadInt());
        element->fillColor = static_cast<uint32_t>(cursor->ReadInt());
        const uint8_t pattern = cursor->ReadByte();
        // The no-line bit stays; the pattern itself is one of 11.
        element->linePattern = static_cast<uint8_t>((pattern & 0x80) | ((pattern & 0x7F) % 11));
        element->symbol = cursor->ReadByte();
        element->lineWidth = cursor->ReadByte();
        element->fillGray = cursor->ReadByte();
        element->fillHatch = cursor->ReadByte();
        element->requestedAxis = cursor->ReadByte();
        // Only the requested axis is on file; the effective one starts equal to it.
        element->effectiveAxis = element->requestedAxis;
        element->nameState = cursor->ReadByte();
        const RecordHeader nameHeader = cursor->ReadRecordHeader();
        // The name lies in another record, so its header is followed only if it was itself read
        // without error.
        if (!ErrorPending()) element->name = ReadStringRecordText(file, nameHeader);
        element->symbolSize = cursor->ReadByte();
        element->kind = cursor->ReadByte();
        cursor->ReadInt();
    }
    // A multiple graph keeps one pair: its members carry their own.
    if (set->typePairs[0].flags & 0x10) set->typePairs.resize(1);
}

// --- the attribute set of a workfile object ---------------------------------------

namespace {

// An object without a set gets an empty header, and that counts as success. The result reflects
// the shared error state, so an error raised before the call also gives false.
bool WriteObjectAttributes(workIOFile* file, GrAttributes* set, RecordHeader* header) {
    *header = set ? WriteAttributesRecord(file, *set, 0) : RecordHeader();
    return !ErrorPending();
}

// The set of an object's chain, from the program's defaults changed by the
// record: record 78 in the layout of the file's version, or record 47.
GrAttributes* ReadObjectAttributes(workIOFile* file, const RecordHeader& header) {
    if (ErrorPending()) return nullptr;
    // The type is tested before a cursor is opened, because it also decides below which layout the
    // bytes are read in.
    if (header.type != kRecordGraphAttributesNew && header.type != kRecordGraphLayout4Attributes) {
        SetErrorWithChars(kErrorRecordLength, "", "- an object's graph attributes are not an attribute record");
        return nullptr;
    }
    diskBuffer cursor(header, file);
    if (ErrorPending()) return nullptr;
    // The set is held by a unique_ptr until the end, so each early return frees it.
    auto set = std::make_unique<GrAttributes>();
    // The defaults must be in place before the record is read: whatever a layout does not store
    // keeps its default value.
    GlobalGraphDefaults().CopyTo(1, set.get());
    // Without a file the record is taken to be of the current workfile version.
    const int version = file ? file->GetVersion() : kWorkfileVersion;
    // The record type is asked first, since this old layout is known by its type alone; the
    // version only tells apart the layouts that share the newer type.
    if (header.type == kRecordGraphLayout4Attributes) set->ReadLayout4Record(&cursor, 0);
    else if (version < kCurrentGraphRecordVersion) set->ReadLegacyRecord(&cursor, 0);
    else ReadAttributesRecord(&cursor, set.get(), 0);
    if (ErrorPending()) return nullptr;
    // Frame sizes are taken from the record unchecked, so they are brought into range once,
    // whichever layout they came from.
    set->ClampFrameSize();
    // Ownership passes to the caller; DestroyGrAttributes, registered beside this function, is the
    // matching way to free the set.
    return set.release();
}

}  // namespace

// Hands the workfile side a table of functions to write, read and destroy an object's attributes.
// The first two are local to this source and are reached only through that table.
void RegisterObjectAttributeRecords() {
    AttributeRecordAccess access;
    access.WriteAttributes = WriteObjectAttributes;
    access.ReadAttributes = ReadObjectAttributes;
    access.DestroyAttributes = DestroyGrAttributes;
    RegisterAttributeRecordAccess(access);
}
