// Records 79 and 78 of files before 800550 and the layout-4 records 46, 56, 69 and 47: read field by field and converted into the current graph and attribute set.
#include "graph/legacy_records.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/vstring.h"
#include "graph/graph.h"
#include "graph/graph_records.h"
#include "graph/layers/box_plot_layer.h"
#include "graph/record_bytes.h"
#include "graph/stat_layer_records.h"

using namespace graph_records;

namespace {

// Old graph records are replayed as a fixed sequence of cursor reads, and the file version decides
// which fields are present, how wide they are and which defaults stand in for missing ones.
// Graph::ReadLegacyRecord and Graph::ReadLayout4Record take the graph's record, open a second
// cursor on its attribute record and let the matching GrAttributes reader fill the set before
// layers or series are built. Values that are no longer kept are still read, because the next
// field is found only by the cursor's position. Failures travel through the shared pending error,
// not through return values, so the readers test ErrorPending before they trust a count, a header
// or a pointer.
constexpr double kNoRange = 1e200;

// A cursor without a file counts as the current version, so it takes the newest branch of each
// version test.
int Version(diskBuffer* cursor) { return cursor->File() ? cursor->File()->GetVersion() : kWorkfileVersion; }

// A fixed text of n bytes up to its first NUL.
std::string ReadFixedText(diskBuffer* cursor, int n) {
    // The extra byte ends a text that fills all n bytes of its field. A failed read gives an empty
    // text, which the number readers below turn into NA or 0.
    std::vector<char> block(static_cast<size_t>(n) + 1, '\0');
    if (!cursor->ReadBytes(block.data(), n)) return std::string();
    block[static_cast<size_t>(n)] = '\0';
    return std::string(block.data());
}

// A field of only blanks and tabs means "not given" and becomes NA here, before the number parser
// sees it.
double NumberOfText(const std::string& text) {
    if (text.find_first_not_of(" \t") == std::string::npos) return NA;
    return vstring(text.c_str()).ParseNumber();
}

// The leading decimal integer of a text (0 when none), limited to 32 bits.
int32_t LeadingInteger(const std::string& text) {
    const char* p = text.c_str();
    while (*p == ' ') ++p;
    bool negative = false;
    // The sign is stepped over whether it is plus or minus; only minus sets the flag.
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    int64_t value = 0;
    // The limit is applied after each digit, so the next multiplication by ten stays far inside 64
    // bits however long the text is. " 12ab" gives 12, and twenty nines give 2147483647.
    for (; *p >= '0' && *p <= '9'; ++p) value = std::min<int64_t>(value * 10 + (*p - '0'), INT32_MAX);
    return static_cast<int32_t>(negative ? -value : value);
}

// The bit argument may be a mask of several bits, as in the call that clears 0x08 and 0x10
// together; the other bits of the word are kept.
void SetBitIf(uint16_t& word, unsigned bit, bool on) { word = static_cast<uint16_t>(on ? word | bit : word & ~bit); }
void SetBitIf(uint8_t& word, unsigned bit, bool on) { word = static_cast<uint8_t>(on ? word | bit : word & ~bit); }

// The no-line bit stays; the pattern itself is one of 11.
uint8_t BoundedPattern(uint8_t pattern) { return static_cast<uint8_t>((pattern & 0x80) | ((pattern & 0x7F) % 11)); }

// A packed font that is absent without an error is itself made an error here, because an axis must
// have a label font. The callers stop on false and can rely on an error being pending then.
bool ReadAxisFont(diskBuffer* cursor, GraphFont* font) {
    if (ReadPackedFont(cursor, font) || ErrorPending()) return !ErrorPending();
    SetErrorWithChars(kErrorDirectoryIndex, "", "- an axis of an old graph record has no label font");
    return false;
}

// "No range" is a null pointer, not a pair of special values, so the marker numbers of the file
// never reach the axis.
void SetIncludeRange(GraphAxisAttributes* axis, double low, double high, bool make) {
    if (!make) {
        axis->range.reset();
        return;
    }
    axis->range = std::make_unique<GraphAxisRange>();
    axis->range->values[0] = low;
    axis->range->values[1] = high;
}

// A linked set of an old record: the same layout again, bounded in depth.
template <typename ReadSet>
std::unique_ptr<GrAttributes> ReadLinkedSet(diskBuffer* cursor, int type, int depth, ReadSet read) {
    // Null is returned both for an empty header, which means no linked set, and for a failure;
    // callers tell them apart with ErrorPending.
    const RecordHeader header = cursor->ReadRecordHeader();
    if (ErrorPending() || header.IsEmpty()) return nullptr;
    // A linked set may hold a further linked set, so the depth test ends a chain that is too long
    // or leads back to itself.
    if (header.type != type || depth >= kMaxRecordDepth) {
        SetErrorWithChars(kErrorRecordLength, "", "- a linked attribute set is not an attribute record");
        return nullptr;
    }
    // The linked record gets its own cursor. The outer cursor stays just behind the header, where
    // the remaining fields of the outer record follow.
    diskBuffer linkedCursor(header, cursor->File());
    if (ErrorPending()) return nullptr;
    auto linked = std::make_unique<GrAttributes>();
    // The set is returned even when this read fails partway, so the caller must test for an error
    // after storing it.
    read(linked.get(), &linkedCursor, depth + 1);
    return linked;
}

// Record 72 at the cursor: its labels, the scale object itself dropped.
void ReadTextScaleLabels(GraphObject* parent, diskBuffer* cursor, int depth);

}  // namespace

// Widens the old 32-bit type word to the type and flags pair. The tests look at the unchanged word
// a, so one rewrite cannot trigger another. For example 0x00000002 becomes type 0x20000001,
// 0x00100001 becomes type 1 with flag 0x10, and 0x00000101 becomes type 0x61.
GraphTypePair TypePairFromOldTypeWord(int32_t word) {
    const auto a = static_cast<uint32_t>(word);
    GraphTypePair pair{a, 0};
    uint32_t multiple = 0;
    if ((a & 0xF) == 2) pair.type = (pair.type & ~0x02u) | 0x20000001u;
    if (((a >> 20) & 0xFF) == 1) {
        pair.type &= ~0x100000u;
        multiple = 0x10;
    }
    if (((a >> 20) & 0xF) == 2) pair.type |= 0x1000000u;
    if (a & 0x100) pair.type = (pair.type & ~0x100u) | 0x60u;
    // A negative word fills the flags with ones, as sign extension to 64 bits would; otherwise
    // only the multiple bit can be set.
    pair.flags = (word < 0 ? 0xFFFFFFFFu : 0u) | multiple;
    return pair;
}

// Does nothing once bit 0x02 of the first user mask is set. It reads typePairs[0], so the type
// must be in place before the call. A preset outside 0 to 4 keeps the frame size but still updates
// the flag at the end.
void GrAttributes::SetFramePreset(int preset) {
    if (userSetMask[0] & 0x02) return;
    const GraphTypePair& pair = typePairs[0];
    const bool scatter = (pair.type & 0xF0F000FFu) == 1 && (pair.type & 0x20000) && (pair.flags & 0xF) == 0;
    switch (preset) {
    case 0: frameHeight = 200, frameWidth = 800; break;
    case 1: frameHeight = 200, frameWidth = 400; break;
    case 2: frameHeight = 300, frameWidth = 400; break;
    // Preset 3 is the one whose size depends on the type: 300 by 400 for the type tested above,
    // 300 by 300 otherwise.
    case 3: frameHeight = 300, frameWidth = scatter ? 400 : 300; break;
    case 4: frameHeight = 400, frameWidth = 300; break;
    default: break;
    }
    // The flag is cleared only for the scatter test together with a preset other than 3; all other
    // combinations set it.
    SetBitIf(attributeFlags, 0x02, !(scatter && preset != 3));
}

// --- record 78 before 800550 ---------------------------------------------------------

void GrAttributes::ReadLegacyRecord(diskBuffer* cursor, int depth) {
    workIOFile* file = cursor->File();
    const int version = Version(cursor);
    attributeFlags = static_cast<uint16_t>(cursor->ReadShort());
    frameHeight = cursor->ReadShort();
    frameWidth = cursor->ReadShort();
    frameCode = cursor->ReadByte();
    frameLineWidth = cursor->ReadByte();
    horizontalIndent = cursor->ReadByte();
    verticalIndent = cursor->ReadByte();
    backgroundColor = static_cast<uint32_t>(cursor->ReadInt());
    plotFillColor = static_cast<uint32_t>(cursor->ReadInt());
    frameColor = static_cast<uint32_t>(cursor->ReadInt());
    gridColor = static_cast<uint32_t>(cursor->ReadInt());
    gridLineWidth = cursor->ReadByte();
    gridLinePattern = cursor->ReadByte();
    solidLines = cursor->ReadByte();
    patterns = cursor->ReadByte();
    // Up to 800514 only the upper half of the bar flags was stored, so a byte 0x21 becomes 0x2100
    // and the lower half is zero.
    if (version > 800514) barFlags = static_cast<uint16_t>(cursor->ReadShort());
    else barFlags = static_cast<uint16_t>(cursor->ReadByte() << 8);
    legendFlags = cursor->ReadByte();
    legendPosition = cursor->ReadByte();
    legendBoxed = cursor->ReadByte();
    legendColumns = cursor->ReadByte();
    legendX = cursor->ReadShort();
    legendY = cursor->ReadShort();
    legendTextColor = static_cast<uint32_t>(cursor->ReadInt());
    legendFillColor = static_cast<uint32_t>(cursor->ReadInt());
    legendFrameColor = static_cast<uint32_t>(cursor->ReadInt());
    ReadPackedFont(cursor, &legendFont);
    // These four bytes have no place in the set, but skipping the reads would shift all later
    // fields.
    for (int k = 0; k < 4; ++k) cursor->ReadByte();
    labelInterval = cursor->ReadByte();
    intervalStep = cursor->ReadInt();
    formatMode = cursor->ReadByte();
    spareLabelByte = cursor->ReadByte();
    scaleFlags = static_cast<uint16_t>(cursor->ReadShort());
    cursor->ReadShort();
    cursor->ReadBytes(intervalText, sizeof intervalText);
    // The text may fill its whole field in the file, so the last byte is forced to NUL; the date
    // format below gets the same treatment.
    intervalText[sizeof intervalText - 1] = '\0';
    cursor->ReadBytes(dateFormat, sizeof dateFormat);
    dateFormat[sizeof dateFormat - 1] = '\0';
    shadeColor = static_cast<uint32_t>(cursor->ReadInt());
    lineColor = static_cast<uint32_t>(cursor->ReadInt());
    linePattern = cursor->ReadByte();
    lineWidth = cursor->ReadByte();
    textFrameColor = static_cast<uint32_t>(cursor->ReadInt());
    textFillColor = static_cast<uint32_t>(cursor->ReadInt());
    textColor = static_cast<uint32_t>(cursor->ReadInt());
    ReadPackedFont(cursor, &textFont);
    connectMode = cursor->ReadByte();
    // The byte is sign-extended to 16 bits, so 0xFF becomes 0xFFFF. Files after 800517 replace it
    // with a full word near the end of the record.
    viewArrangement = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(cursor->ReadByte())));
    const uint64_t mask = ReadRaw64(cursor);
    // The low half of the 64-bit mask goes to word 0, the word SetFramePreset tests.
    userSetMask = {static_cast<uint32_t>(mask), static_cast<uint32_t>(mask >> 32)};
    for (GraphAxisAttributes& axis : axes) {
        axis.scale = cursor->ReadByte();
        axis.rangeMode = cursor->ReadByte();
        axis.tickMarks = cursor->ReadByte();
        axis.rangeOption = cursor->ReadByte();
        axis.labelAngle = cursor->ReadByte();
        axis.effectiveAngle = axis.labelAngle;
        axis.flags = cursor->ReadByte();
        const double low = cursor->ReadDouble();
        const double high = cursor->ReadDouble();
        // Only when both ends hold the marker 1e200 is there no range. If just one end holds it,
        // the range is made and keeps that value.
        SetIncludeRange(&axis, low, high, !(low == kNoRange && high == kNoRange));
        axis.upperLimit = cursor->ReadDouble();
        axis.lowerLimit = cursor->ReadDouble();
        axis.textColor = static_cast<uint32_t>(cursor->ReadInt());
        // These three fields come much later in the record, in a second pass over the axes, and
        // only after 800515; older files keep the zeros.
        axis.unitsAndDecimals = 0;
        axis.prefix = axis.suffix = 0;
        if (!ReadAxisFont(cursor, &axis.labelFont)) return;
    }
    // The count became a short at 800514, one version before the bar flags did. A file of exactly
    // 800514 therefore has a one-byte bar field and a two-byte count, and the two tests must not
    // be merged.
    const int pairCount = version >= 800514 ? cursor->ReadShort() : static_cast<int8_t>(cursor->ReadByte());
    if (ErrorPending() || !CountFits(cursor, pairCount, 8)) return;
    // A count of zero leaves the type pairs as they were, so typePairs[0] is still there for the
    // last line of this method.
    if (pairCount > 0) {
        typePairs.assign(static_cast<size_t>(pairCount), GraphTypePair{});
        for (GraphTypePair& pair : typePairs) {
            const uint64_t bits = ReadRaw64(cursor);
            pair.type = static_cast<uint32_t>(bits);
            pair.flags = static_cast<uint32_t>(bits >> 32);
        }
    }
    const int elementCount = cursor->ReadShort();
    elementTotal = cursor->ReadShort();
    // Each element holds at least its colours, six bytes and a name header.
    if (ErrorPending() || !CountFits(cursor, elementCount, 8 + 6 + kRecordHeaderBytes)) return;
    // Old styles are dropped first, so a record with fewer elements than the set held leaves none
    // of them behind.
    TruncateElements(0);
    for (int n = 0; n < elementCount && !ErrorPending(); ++n) {
        GraphElementStyle* element = GetElement(n, 1);
        element->color = static_cast<uint32_t>(cursor->ReadInt());
        element->fillColor = static_cast<uint32_t>(cursor->ReadInt());
        // A stored 0x8D keeps its top bit, and 13 modulo 11 gives 2, so the pattern becomes 0x82.
        element->linePattern = BoundedPattern(cursor->ReadByte());
        element->symbol = cursor->ReadByte();
        element->lineWidth = cursor->ReadByte();
        element->fillGray = cursor->ReadByte();
        element->fillHatch = cursor->ReadByte();
        element->requestedAxis = cursor->ReadByte();
        element->effectiveAxis = element->requestedAxis;
        element->nameState = version > 800490 ? cursor->ReadByte() : 0;
        // The name lies in a record of its own; only its header is stored here, and the text is
        // fetched through the file without moving this cursor's place in the element list.
        const RecordHeader nameHeader = cursor->ReadRecordHeader();
        if (!ErrorPending()) element->name = ReadStringRecordText(file, nameHeader);
        if (version > 800495) element->symbolSize = cursor->ReadByte();
        // The kinds are stored after all the elements, and only after 800516; zero stands until
        // then.
        element->kind = 0;
    }
    const RecordHeader listHeader = cursor->ReadRecordHeader();
    if (ErrorPending()) return;
    statLayers = listHeader.IsEmpty() ? nullptr : ReadStatLayerList(listHeader, file);
    if (ErrorPending()) return;
    // The linked set sits in the middle of the record and has the same type and layout as this
    // one. The fields read after it belong to the outer set again.
    linked = ReadLinkedSet(cursor, kRecordGraphAttributesNew, depth,
                           [](GrAttributes* set, diskBuffer* c, int d) { set->ReadLegacyRecord(c, d); });
    if (ErrorPending()) return;
    creationParameter = version > 800491 ? cursor->ReadDouble() : 0;
    if (version > 800493) ReadPackedFont(cursor, &dataLabelFont);
    creationOptions.reset();
    // These values hold for files up to 800499; later ones store both fields behind the options
    // header.
    categoryMethod = 18;
    categoryTolerance = 500;
    if (version > 800499) {
        const RecordHeader optionsHeader = cursor->ReadRecordHeader();
        if (ErrorPending()) return;
        // An empty header that still carries the old options type counts as options being present,
        // so emptiness alone is not enough to decide.
        const bool options = !optionsHeader.IsEmpty() || optionsHeader.type == kRecordBoxPlotOptionsOld;
        creationOptions = options ? ReadBoxPlotOptions(optionsHeader, file) : nullptr;
        categoryMethod = cursor->ReadByte();
        categoryTolerance = cursor->ReadShort();
    }
    if (version > 800504) {
        for (uint32_t& colour : boxPlotColors) colour = static_cast<uint32_t>(cursor->ReadInt());
        cursor->ReadBytes(boxPlotBytes.data(), static_cast<int>(boxPlotBytes.size()));
    }
    if (version > 800515) {
        for (GraphAxisAttributes& axis : axes) {
            axis.unitsAndDecimals = cursor->ReadByte();
            axis.prefix = static_cast<char>(cursor->ReadByte());
            axis.suffix = static_cast<char>(cursor->ReadByte());
        }
    }
    // This loop must run over the same elementCount as the first one, since the file holds one
    // kind byte for each element.
    if (version > 800516)
        for (int n = 0; n < elementCount && !ErrorPending(); ++n) GetElement(n, 1)->kind = cursor->ReadByte();
    if (version > 800517) {
        // Four bytes are stored but only the low 16 bits are kept. The arrangement that follows
        // overrides the one-byte value read earlier.
        viewOptions = static_cast<uint16_t>(cursor->ReadInt());
        viewArrangement = static_cast<uint16_t>(cursor->ReadShort());
    }
    // With flag 0x10 in the first pair, the further pairs are dropped.
    if (typePairs[0].flags & 0x10) typePairs.resize(1);
}

// --- record 47 ---------------------------------------------------------------------

void GrAttributes::ReadLayout4Record(diskBuffer* cursor, int depth) {
    workIOFile* file = cursor->File();
    const int version = Version(cursor);
    // What the layout-4 files took for granted.
    scaleFlags = 0;
    TruncateElements(0);
    viewArrangement = 0;
    backgroundColor = 0xC0FFFF;
    plotFillColor = 0xFFFFFF;
    frameColor = 0;
    gridColor = 0x808080;
    gridLinePattern = 1;
    legendFillColor = 0xFFFFFF;
    legendFrameColor = 0;
    shadeColor = 0xE0E0E0;
    lineColor = 0;
    linePattern = 0;
    lineWidth = 1;
    textFrameColor = 0;
    textFillColor = 0xFFFFFF;
    textColor = 0;
    textFont = GlobalGraphDefaults().textFont;
    statLayers.reset();
    creationOptions.reset();
    // Only bits 0x02 and 0x04 are cleared; the remaining attribute flags keep their earlier values
    // until the reads below change them.
    attributeFlags &= static_cast<uint16_t>(~0x06u);
    categoryMethod = 18;
    categoryTolerance = 500;

    // Sizes are stored as six-character texts in inches, and a blank one arrives at the setter as
    // NA.
    const double heightInches = NumberOfText(ReadFixedText(cursor, 6));
    const double widthInches = NumberOfText(ReadFixedText(cursor, 6));
    SetFrameHeightInches(heightInches);
    SetFrameWidthInches(widthInches);
    // The preset is only held here, since applying it needs the type pair, which comes much
    // further on.
    const int preset = cursor->ReadByte();
    frameCode = cursor->ReadByte();
    horizontalIndent = cursor->ReadByte();
    legendFlags = cursor->ReadByte();
    SetBitIf(attributeFlags, 0x10, cursor->ReadByte() != 0);
    const bool stacked = cursor->ReadByte() != 0;
    // One byte stands for each flag, in the order of this list. The bits are not in rising order,
    // so sorting the list would mix up the flags.
    for (unsigned bit : {0x0100u, 0x0200u, 0x2000u, 0x0400u}) SetBitIf(barFlags, bit, cursor->ReadByte() != 0);
    solidLines = cursor->ReadByte();
    patterns = cursor->ReadByte();
    SetBitIf(attributeFlags, 0x20, cursor->ReadByte() != 0);
    const int frameWidthCode = static_cast<int8_t>(cursor->ReadByte());
    // Positive widths are one lower in the file than in the set, so 1 becomes 2, while zero and
    // negative codes keep their byte.
    frameLineWidth = static_cast<uint8_t>(frameWidthCode > 0 ? frameWidthCode + 1 : frameWidthCode);
    // These versions store one more byte here, and their frame width is fixed at 3 whatever was
    // just read.
    if (version < 800427) {
        cursor->ReadByte();
        frameLineWidth = 3;
    }
    SetBitIf(scaleFlags, 0x20, cursor->ReadByte() != 0);
    if (version > 800421) SetBitIf(scaleFlags, 0x01, cursor->ReadByte() != 0);
    else SetBitIf(scaleFlags, 0x01, false);
    cursor->ReadByte();
    cursor->ReadByte();
    labelInterval = cursor->ReadByte();
    if (version > 800421) {
        SetBitIf(scaleFlags, 0x08, cursor->ReadByte() != 0);
        SetBitIf(scaleFlags, 0x10, cursor->ReadByte() != 0);
    } else {
        SetBitIf(scaleFlags, 0x08 | 0x10, false);
    }
    cursor->ReadBytes(intervalText, sizeof intervalText);
    intervalText[sizeof intervalText - 1] = '\0';
    intervalStep = LeadingInteger(ReadFixedText(cursor, 16));
    legendPosition = cursor->ReadByte();
    legendBoxed = cursor->ReadByte();
    const int columnsCharacter = cursor->ReadByte();
    // The column count is stored as a digit character: '3' gives 3, and a character outside '1' to
    // '5' gives 0.
    legendColumns = static_cast<uint8_t>(columnsCharacter >= '1' && columnsCharacter <= '5' ? columnsCharacter - '0' : 0);
    cursor->ReadByte();
    for (int16_t* position : {&legendX, &legendY}) {
        const double inches = NumberOfText(ReadFixedText(cursor, 8));
        // Positions go from inches to hundredths, rounded down: "1.239" gives 123 and "-0.255"
        // gives -26. A blank text gives 0, and the value is clamped before the cast so that it
        // fits 16 bits.
        const double hundredths = IsNA(inches) ? 0 : std::floor(inches * 100);
        *position = static_cast<int16_t>(std::clamp(hundredths, -32768.0, 32767.0));
    }
    ReadPackedFont(cursor, &legendFont);
    const int special = cursor->ReadShort();
    const int kindCode = cursor->ReadShort();
    GraphTypePair pair = TypePairFromOldTypeWord(cursor->ReadInt());
    if (stacked) pair.type |= 0x2000;
    // Code 6 puts 5 into the bits from 20 upward, which is what Graph::ReadLayout4Record later
    // tests to choose the box-plot branch.
    if (special == 3) pair.type |= 0x300000;
    else if (special == 6) pair.type |= 0x500000;
    else if (special != 0) pair.type |= 0x01000000;
    if (cursor->ReadByte() != 0) pair.flags |= 0x10;
    typePairs.assign(1, pair);
    // This comes after the type pair is stored, because the preset looks at it, and after the inch
    // sizes, because a preset from 0 to 4 replaces them.
    SetFramePreset(preset);
    if (ErrorPending()) return;
    for (int k = 0; k < 3; ++k) {
        GraphAxisAttributes& axis = axes[static_cast<size_t>(k)];
        axis.scale = cursor->ReadByte();
        axis.rangeMode = cursor->ReadByte();
        axis.tickMarks = cursor->ReadByte();
        // The flag bytes are stored in the order 0x01, 0x04, 0x02, 0x08, so the second and third
        // bits are swapped against their numeric order.
        for (unsigned bit : {0x01u, 0x04u, 0x02u, 0x08u}) SetBitIf(axis.flags, bit, cursor->ReadByte() != 0);
        const double low = cursor->ReadDouble();
        const double high = cursor->ReadDouble();
        SetIncludeRange(&axis, low, high, low != kNoRange || high != kNoRange);
        if (!ReadAxisFont(cursor, &axis.labelFont)) return;
        // The limits are 16-character texts here and stand behind the font, unlike the doubles of
        // the later layout; a blank text means NA.
        axis.upperLimit = NumberOfText(ReadFixedText(cursor, 16));
        axis.lowerLimit = NumberOfText(ReadFixedText(cursor, 16));
    }
    const int elementCount = cursor->ReadShort();
    cursor->ReadByte();
    if (ErrorPending() || !CountFits(cursor, elementCount, 8 + 8 + kRecordHeaderBytes)) return;
    for (int n = 0; n < elementCount && !ErrorPending(); ++n) {
        GraphElementStyle* element = GetElement(n, 1);
        element->color = static_cast<uint32_t>(cursor->ReadInt());
        element->fillColor = static_cast<uint32_t>(cursor->ReadInt());
        element->linePattern = BoundedPattern(cursor->ReadByte());
        element->symbol = cursor->ReadByte();
        int width = cursor->ReadByte();
        // Files before 800424 count widths from two lower, and positive widths then move up by one
        // as the frame width does. A stored 0 becomes 3 in such a file but stays 0 in a newer one;
        // the result is capped at 23.
        if (version < 800424) width += 2;
        if (width > 0) ++width;
        element->lineWidth = static_cast<uint8_t>(std::min(width, 23));
        element->fillGray = cursor->ReadByte();
        element->fillHatch = cursor->ReadByte();
        element->requestedAxis = cursor->ReadByte();
        element->effectiveAxis = element->requestedAxis;
        const RecordHeader nameHeader = cursor->ReadRecordHeader();
        if (!ErrorPending()) element->name = ReadStringRecordText(file, nameHeader);
    }
    // These two codes apply to the whole graph in the file, so they are spread to the elements: 2
    // gives each element kind 17, and 3 gives kind 18.
    if (kindCode == 2 || kindCode == 3) {
        typePairs[0].type |= 0x4000;
        for (int n = 0; n < elementCount && !ErrorPending(); ++n)
            GetElement(n, 1)->kind = static_cast<uint8_t>(kindCode == 2 ? 17 : 18);
    }
    linked = ReadLinkedSet(cursor, kRecordGraphLayout4Attributes, depth,
                           [](GrAttributes* set, diskBuffer* c, int d) { set->ReadLayout4Record(c, d); });
    if (ErrorPending()) return;
    if (version >= 800454) {
        SetBitIf(barFlags, 0x0800, cursor->ReadByte() != 0);
        SetBitIf(barFlags, 0x1000, cursor->ReadByte() != 0);
        connectMode = cursor->ReadByte();
        // Mode 3 is mapped to 0. Files before 800454 have none of these three bytes and get both
        // bar flags set and mode 4.
        if (connectMode == 3) connectMode = 0;
    } else {
        barFlags |= 0x0800 | 0x1000;
        connectMode = 4;
    }
    if (version > 800465) {
        formatMode = cursor->ReadByte();
        spareLabelByte = cursor->ReadByte();
        cursor->ReadBytes(dateFormat, sizeof dateFormat);
        dateFormat[sizeof dateFormat - 1] = '\0';
    } else {
        formatMode = spareLabelByte = 0;
    }
    if (version > 800471) {
        // Five bytes without a place in the set stand before the list header.
        cursor->ReadByte();
        cursor->ReadShort();
        cursor->ReadShort();
        const RecordHeader listHeader = cursor->ReadRecordHeader();
        if (ErrorPending()) return;
        statLayers = listHeader.IsEmpty() ? nullptr : ReadStatLayerList(listHeader, file);
        if (ErrorPending()) return;
    }
    if (version > 800480) {
        // From here on stored colours replace the defaults set at the top. The order of the
        // pointers is the order in the file.
        for (uint32_t* colour : {&backgroundColor, &plotFillColor, &frameColor, &gridColor, &legendTextColor,
                                 &legendFillColor, &legendFrameColor})
            *colour = static_cast<uint32_t>(cursor->ReadInt());
        for (int k = 0; k < 3; ++k) axes[static_cast<size_t>(k)].textColor = static_cast<uint32_t>(cursor->ReadInt());
        const int gridWidth = static_cast<int8_t>(cursor->ReadByte());
        gridLineWidth = static_cast<uint8_t>(gridWidth > 0 ? gridWidth + 1 : gridWidth);
        gridLinePattern = cursor->ReadByte();
    }
    if (version >= 800482) {
        // The indent is stored a second time and this value wins. Older files have only the first
        // one, in units twice as large, so a 5 read earlier becomes 10.
        horizontalIndent = cursor->ReadByte();
        verticalIndent = cursor->ReadByte();
    } else {
        horizontalIndent = static_cast<uint8_t>(horizontalIndent * 2);
        verticalIndent = 0;
    }
    if (version > 800482) {
        shadeColor = static_cast<uint32_t>(cursor->ReadInt());
        lineColor = static_cast<uint32_t>(cursor->ReadInt());
        linePattern = cursor->ReadByte();
        const int width = cursor->ReadByte();
        // The same shift as for the grid and frame widths: 0 stays 0 and 1 becomes 2.
        lineWidth = static_cast<uint8_t>(width > 0 ? width + 1 : width);
        textFrameColor = static_cast<uint32_t>(cursor->ReadInt());
        textFillColor = static_cast<uint32_t>(cursor->ReadInt());
        textColor = static_cast<uint32_t>(cursor->ReadInt());
        ReadPackedFont(cursor, &textFont);
    }
    if (version > 800483) viewArrangement = cursor->ReadByte();
    if (version > 800486) {
        userSetMask[1] = static_cast<uint32_t>(cursor->ReadInt());
        // The stored words replace the attribute flags and the type pair built up above, so the
        // conversion of the old type word decides the final pair only up to 800486. The frame size
        // chosen by the preset and the element kinds remain.
        attributeFlags = static_cast<uint16_t>(cursor->ReadInt());
        const uint64_t bits = ReadRaw64(cursor);
        typePairs[0] = GraphTypePair{static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
    }
    // The size can come from free text or from a preset, so it is bounded once, after both have
    // been applied.
    ClampFrameSize();
}

// --- records 79 before 800550, 46, 56, 69 and 72 -------------------------------------

namespace {

// The cursor delivers the four bytes as a bit pattern, and copying them is the defined way to view
// them as a float; a cast would convert the number instead.
float ReadFloatValue(diskBuffer* cursor) {
    const uint32_t bits = cursor->ReadFloat();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void ReadTextScaleLabels(GraphObject* parent, diskBuffer* cursor, int depth) {
    // The common part has to be read to reach the labels, so a scratch object takes it and is
    // discarded at the end.
    GraphObject scratch(nullptr);
    scratch.ReadCommon(cursor, depth);
    if (Version(cursor) < 800040)
        for (int k = 0; k < 3; ++k) cursor->ReadShort();
    const int32_t count = cursor->ReadInt();
    // Each label needs at least a record header and one byte, so the count is checked against that
    // before memory is reserved for it.
    if (ErrorPending() || !CountFits(cursor, count, kRecordHeaderBytes + 1)) return;
    std::vector<std::string> labels;
    labels.reserve(static_cast<size_t>(count));
    for (int32_t n = 0; n < count && !ErrorPending(); ++n) {
        labels.push_back(cursor->ReadStringRecord());
        cursor->ReadByte();
    }
    // Labels are handed over only when the whole list was read, so a broken record leaves the
    // graph's labels as they were.
    if (ErrorPending()) return;
    // When the parent is not a graph, the labels are read and dropped.
    if (Graph* graph = GraphObject::CastToGraph(parent)) graph->TakeObsLabels(std::move(labels));
}

}  // namespace

// Called by the child reader of the common part.
void ReadOldTextScaleRecord(GraphObject* parent, diskBuffer* cursor, int depth) {
    ReadTextScaleLabels(parent, cursor, depth);
}

void Graph::ReadLegacyRecord(diskBuffer* cursor, int /*depth*/) {
    workIOFile* file = cursor->File();
    const int version = Version(cursor);
    const RecordHeader attributeHeader = cursor->ReadRecordHeader();
    if (ErrorPending()) return;
    // An empty header is accepted here and leaves the graph's present attributes in place.
    if (!attributeHeader.IsEmpty()) {
        if (attributeHeader.type != kRecordGraphAttributesNew) {
            SetErrorWithChars(kErrorRecordLength, "", "- a graph's attributes are not an attribute record");
            return;
        }
        diskBuffer attributeCursor(attributeHeader, file);
        if (ErrorPending()) return;
        // The existing set is filled in place, so pointers to it stay valid, unlike in
        // ReadLayout4Record, which installs a new set.
        attributes->ReadLegacyRecord(&attributeCursor, 0);
        if (ErrorPending()) return;
    }
    cursor->ReadRecordHeader();  // common sample
    cursor->ReadRecordHeader();  // display sample
    baseResolution = cursor->ReadShort();
    borderIndex = cursor->ReadShort();
    for (int total = 0; total < 4; ++total) cursor->ReadShort();
    cursor->ReadByte();  // common sample owned
    storedValues[0] = ReadFloatValue(cursor);
    storedValues[1] = ReadFloatValue(cursor);
    const float third = ReadFloatValue(cursor);
    ReadFloatValue(cursor);  // spare
    if (ErrorPending()) return;
    const auto truncated = [](double v) {
        // Values that are not finite become 0, and the rest are cut to the 16-bit range before the
        // cast, which would otherwise be undefined for large numbers.
        return std::isfinite(v) ? static_cast<int32_t>(std::clamp(std::trunc(v), -32768.0, 32767.0)) : 0;
    };
    columns = truncated(storedValues[0]);
    // Spacing is stored as a fraction and kept in hundredths, so 0.25 becomes 25.
    horizontalSpacing = truncated(static_cast<double>(storedValues[1]) * 100);
    verticalSpacing = truncated(static_cast<double>(third) * 100);
    // Newer files store the layout as whole numbers, which replace the values derived from the
    // floats. Older files have two more floats at this place, read only to pass them.
    if (version > 800497) {
        columns = cursor->ReadShort();
        horizontalSpacing = cursor->ReadShort();
        verticalSpacing = cursor->ReadShort();
        columnStep = cursor->ReadShort();
    } else {
        ReadFloatValue(cursor);
        ReadFloatValue(cursor);
    }
    const int layerCount = cursor->ReadShort();
    if (ErrorPending() || !CountFits(cursor, layerCount, kRecordHeaderBytes)) return;
    for (int n = 0; n < layerCount && !ErrorPending(); ++n) {
        const RecordHeader layerHeader = cursor->ReadRecordHeader();
        // An empty header is a gap in the list, not its end, so the loop goes on with the next
        // one.
        if (ErrorPending() || layerHeader.IsEmpty()) continue;
        std::unique_ptr<GraphLayer> layer = ReadLayerRecord(layerHeader, file, this);
        if (layer) layers.push_back(std::move(layer));
    }
    if (ErrorPending()) return;
    // The index is built once, after the last layer has been added.
    IndexLayers();
    // The label headers are read but their records are not loaded.
    if (version > 800489) cursor->ReadRecordHeader();  // observation labels
    if (version > 800500) cursor->ReadRecordHeader();  // observation group labels
}

void Graph::ReadLayout4Record(diskBuffer* cursor, int depth) {
    (void)depth;
    workIOFile* file = cursor->File();
    const RecordHeader attributeHeader = cursor->ReadRecordHeader();
    if (ErrorPending()) return;
    // The type is tested without letting an empty header through first, since the single layer
    // built below needs a type pair from this record.
    if (attributeHeader.type != kRecordGraphLayout4Attributes) {
        SetErrorWithChars(kErrorRecordLength, "", "- a graph's attributes are not an attribute record");
        return;
    }
    {
        diskBuffer attributeCursor(attributeHeader, file);
        if (ErrorPending()) return;
        auto* set = new GrAttributes();
        // The graph takes ownership before the read starts, so a set that fails halfway is still
        // freed with the graph.
        AdoptAttributes(set);
        set->ReadLayout4Record(&attributeCursor, 0);
        if (ErrorPending()) return;
    }
    layers.clear();
    const GraphTypePair pair = attributes->Pair(0);
    // The old record describes one graph without layers, so a single layer is made from the first
    // type pair and receives all the series.
    GraphLayer* layer = AddLayer(pair.type, pair.flags, 0);
    // The sample's range is the observation count below; its dates are not kept.
    cursor->ReadRecordHeader();
    baseResolution = cursor->ReadShort();
    const int seriesCount = cursor->ReadShort();
    const int elementCount = cursor->ReadShort();
    const int32_t observations = cursor->ReadInt();
    storedValues[0] = ReadFloatValue(cursor);
    storedValues[1] = ReadFloatValue(cursor);
    const float third = ReadFloatValue(cursor);
    for (int k = 0; k < 3; ++k) ReadFloatValue(cursor);
    if (ErrorPending()) return;
    const auto truncated = [](double v) {
        return std::isfinite(v) ? static_cast<int32_t>(std::clamp(std::trunc(v), -32768.0, 32767.0)) : 0;
    };
    columns = truncated(storedValues[0]);
    horizontalSpacing = truncated(static_cast<double>(storedValues[1]) * 100);
    verticalSpacing = truncated(static_cast<double>(third) * 100);
    // The observation count sizes an allocation below, so it is held to the file's size, and the
    // series count to the layer limit, before either is used.
    if (observations < 0 || observations > file->FileSize() || seriesCount < 0 || seriesCount > kMaxLayerSeries) {
        SetErrorWithChars(kErrorRecordLength, "", "- an old graph record's counts do not fit its file");
        return;
    }
    layer->displayCount = elementCount;
    // This record gives only a number of observations, so each one is marked as included. It must
    // precede the series, whose reader is handed this sample.
    layer->sample.included.assign(static_cast<size_t>(observations), 1);
    // Bits 20 to 27 of the type hold 5 for a box plot, as in 0x500000. Such a graph has one data
    // record in place of the series list.
    const bool boxPlot = ((pair.type >> 20) & 0xFF) == 5;
    if (seriesCount > 0 && !boxPlot) {
        if (!CountFits(cursor, seriesCount, kRecordHeaderBytes)) return;
        for (int n = 0; n < seriesCount && !ErrorPending(); ++n) {
            const RecordHeader seriesHeader = cursor->ReadRecordHeader();
            if (ErrorPending() || seriesHeader.IsEmpty()) continue;
            if (auto series = ReadLayerSeriesRecord(seriesHeader, file, &layer->sample))
                layer->series.push_back(std::move(series));
        }
    } else if (boxPlot) {
        const RecordHeader data = cursor->ReadRecordHeader();
        if (ErrorPending()) return;
        if (!data.IsEmpty()) {
            // Only a box-plot record without a bulk part is accepted, because just the prefix
            // bytes are loaded below.
            if (data.type != kRecordBoxPlotData || data.bulk != 0) {
                SetErrorWithChars(kErrorRecordLength, "", "- a box plot's data is not a box-plot record");
                return;
            }
            layer->recordType = 81;
            LoadRecordBytes(file, data, 0, data.PrefixLength(), &layer->boxPlotData);
            // The bytes are unpacked only when AddLayer produced a box-plot layer and they were
            // loaded without error; another layer type just keeps them.
            if (auto* boxes = dynamic_cast<BoxPlotLayer*>(layer); boxes && !ErrorPending() && !boxes->LoadBoxData())
                return;
        }
    }
    if (ErrorPending()) return;
    IndexLayers();
    // A multiple graph keeps no layers of its own. The layer is still read in full first, so
    // errors in it are reported, and the index is rebuilt to match the empty list.
    if (attributes->IsMultiple()) {
        layers.clear();
        IndexLayers();
    }
}

void Graph::AdoptAttributes(GrAttributes* set) {
    // Adopting the present set again must do nothing, or it would be deleted while still in use.
    // Otherwise the old set is freed, and pointers to it become invalid.
    if (set == attributes) return;
    delete attributes;
    attributes = set;
}

void Graph::TakeObsLabels(std::vector<std::string> labels) {
    // A new list replaces an earlier one completely; the texts are moved, not copied.
    obsLabels = std::make_unique<std::vector<std::string>>(std::move(labels));
}
