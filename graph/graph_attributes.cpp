// Defaults, copies, frame sizes, type pairs and element styles of graph attribute sets.
#include "graph/graph_attributes.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/numbers/na.h"

namespace {

// Fills new attribute sets with defaults and copies them. New element styles are cloned from the
// process-wide default set, which is built on first use from the colour and pattern cycles below.
// Growing a set goes through ExtendElements to GraphElementStyle::Construct, which reads that
// shared set unless buildingGlobalDefaults says it is still being built. Copying is layered:
// CopyValues takes fields, axes and type pairs, and CopyTo adds elements and the linked chain. The
// type pair array starts with one pair and must never become empty, because IsMultiple reads pair
// 0 unchecked.
constexpr uint32_t kPalette13[] = {0xFF0000, 0x0000FF, 0x007F00, 0x000000, 0x7F7F00, 0x7F007F, 0x007F7F,
                                   0x7F0000, 0xFF00FF, 0x7F7F7F, 0xC0C0C0, 0xFFFF00, 0x00FFFF};
constexpr uint32_t kPalette20[] = {0xFFBE94, 0x5A5AFF, 0x78DC82, 0x60BEFF, 0xDC80C8, 0x96ECEC, 0xC0C0C0,
                                   0xFF5541, 0xAA0AFF, 0x00CACA, 0xF3FB6F, 0x0000DC, 0x00A000, 0x64B1E8,
                                   0x800080, 0x2CF3EA, 0x787878, 0xCEC400, 0xA6D726, 0xDBBFF9};
constexpr int kFillGrayCycle[] = {3, 7, 10, 12, 2, 5, 9, 15};

// The global set is being built: its own elements take the fixed defaults.
bool buildingGlobalDefaults = false;

// The default face at the height. The font table only grows and its entries
// never change, so the index the face interned to first stays its index:
// it is looked up once rather than compared by name for every new set.
GraphFont FontOfHeight(int32_t height) {
    static const int16_t index = [] {
        GraphFont font;
        font.SetFromLogFont(GlobalDefaultLogFont());
        return font.index;
    }();
    GraphFont font;
    font.index = index;
    font.height = height;
    // Only the face index is cached; the escapement is read from the default font again on each
    // call.
    font.escapement = static_cast<int16_t>(GlobalDefaultLogFont().escapement);
    return font;
}

}  // namespace

// The sign is tested first because % keeps the sign of n in C++, so a negative n would index
// before the table.
uint32_t Palette13(int n) { return n < 0 ? 0 : kPalette13[n % 13]; }
uint32_t Palette20(int n) { return n < 0 ? 0 : kPalette20[n % 20]; }
// A negative n counts as 0 and gives 3; n = 9 wraps to index 1 and gives 7.
int FillGrayCycle(int n) { return kFillGrayCycle[(n < 0 ? 0 : n) % 8]; }

// The unique_ptr member rules out plain assignment of the record, so the fields are listed by
// hand. A new field must be added here or copies will silently lack it.
void GraphAxisAttributes::CopyValuesFrom(const GraphAxisAttributes& other) {
    std::unique_ptr<GraphAxisRange> own = std::move(range);
    scale = other.scale;
    tickMarks = other.tickMarks;
    rangeMode = other.rangeMode;
    rangeOption = other.rangeOption;
    effectiveAngle = other.effectiveAngle;
    labelAngle = other.labelAngle;
    flags = other.flags;
    unitsAndDecimals = other.unitsAndDecimals;
    prefix = other.prefix;
    suffix = other.suffix;
    useCount = other.useCount;
    upperLimit = other.upperLimit;
    lowerLimit = other.lowerLimit;
    textColor = other.textColor;
    labelFont = other.labelFont;
    range = std::move(own);
}

// Each property cycles with its own length, so combinations repeat late. For n = 13 the colour
// wraps to 0xFF0000, the fill is entry 13 (0x64B1E8), the line pattern is 2, the symbol is 0x81
// and the gray is 5. Bit 0x80 keeps the symbol hidden until someone clears it.
GraphElementStyle GraphElementStyle::TableDefaults(int n) {
    GraphElementStyle style;
    style.color = Palette13(n);
    style.fillColor = Palette20(n);
    style.linePattern = static_cast<uint8_t>(n % 11);
    style.symbol = static_cast<uint8_t>((n % 12) | 0x80);
    style.fillGray = static_cast<uint8_t>(FillGrayCycle(n));
    return style;
}

GraphElementStyle GraphElementStyle::Construct(int n) {
    assert(n >= 0 && "element index is never negative");
    // Without this test, building the global set would call GlobalGraphDefaults again while its
    // static is still being initialized, which C++ does not allow.
    if (!buildingGlobalDefaults) {
        GrAttributes& global = GlobalGraphDefaults();
        // Create is 0, so the lookup never grows the global set. Element 31 copies global element
        // 1; if the global set was cut shorter than that, the pointer is null and the table
        // defaults apply.
        if (GraphElementStyle* source = global.GetElement(n % 30, 0)) {
            GraphElementStyle style;
            style.CopyAll(*source, 0);
            return style;
        }
    }
    return TableDefaults(n);
}

void GraphElementStyle::SetLineWidth(int code) {
    if (code >= 0 && code <= 23) lineWidth = static_cast<uint8_t>(code);
}

// With withName 0 the target keeps the name it had, though nameState is still taken from the
// source.
void GraphElementStyle::CopyAll(const GraphElementStyle& source, int withName) {
    color = source.color;
    fillColor = source.fillColor;
    linePattern = source.linePattern;
    symbol = source.symbol;
    lineWidth = source.lineWidth;
    fillGray = source.fillGray;
    fillHatch = source.fillHatch;
    symbolSize = source.symbolSize;
    effectiveAxis = source.effectiveAxis;
    requestedAxis = source.requestedAxis;
    nameState = source.nameState;
    if (withName) name = source.name;
}

bool TypeWordMatches(uint32_t type, uint32_t flags, uint32_t wantedType, uint32_t wantedFlags) {
    // Both sides are masked, so bits 8 to 19 and 24 to 27 of the type words are ignored: 0x300F05
    // matches 0x300005.
    return (type & 0xF0F000FFu) == (wantedType & 0xF0F000FFu) && (flags & 0xF) == (wantedFlags & 0xF);
}

GrAttributes::GrAttributes() {
    dataLabelFont = FontOfHeight(-800);
    legendFont = FontOfHeight(-1000);
    textFont = FontOfHeight(-1000);
    for (GraphAxisAttributes& axis : axes) axis.labelFont = FontOfHeight(-1000);
}

GrAttributes::~GrAttributes() = default;

// The caller owns the result. With a count of 3 and the chain flag, the first set holds three
// elements and three more sets hang behind it, each with a style made for index 0. The inner calls
// pass chain 0, which ends the recursion.
GrAttributes* GrAttributes::ConstructDefault(int elementCount, int chain) {
    auto* set = new GrAttributes();
    set->ExtendElements(std::min(elementCount, 300));
    if (chain) {
        GrAttributes* last = set;
        for (int i = 0; i < elementCount; ++i) {
            last->linked.reset(ConstructDefault(1, 0));
            last = last->linked.get();
        }
    }
    return set;
}

GrAttributes* GrAttributes::ConstructCopy(const GrAttributes& other) {
    auto* set = new GrAttributes();
    set->CopyValues(other);
    // CopyValues leaves the view options alone, so they are taken over separately.
    set->viewOptions = other.viewOptions;
    return set;
}

void GrAttributes::CopyScalarsFrom(const GrAttributes& s) {
    attributeFlags = s.attributeFlags;
    frameHeight = s.frameHeight;
    frameWidth = s.frameWidth;
    frameCode = s.frameCode;
    frameLineWidth = s.frameLineWidth;
    horizontalIndent = s.horizontalIndent;
    verticalIndent = s.verticalIndent;
    backgroundColor = s.backgroundColor;
    plotFillColor = s.plotFillColor;
    frameColor = s.frameColor;
    gridColor = s.gridColor;
    gridLinePattern = s.gridLinePattern;
    gridLineWidth = s.gridLineWidth;
    solidLines = s.solidLines;
    patterns = s.patterns;
    dataLabelFont = s.dataLabelFont;
    barFlags = s.barFlags;
    legendFlags = s.legendFlags;
    legendX = s.legendX;
    legendY = s.legendY;
    legendPosition = s.legendPosition;
    legendBoxed = s.legendBoxed;
    legendColumns = s.legendColumns;
    legendFillColor = s.legendFillColor;
    legendFrameColor = s.legendFrameColor;
    legendTextColor = s.legendTextColor;
    legendFont = s.legendFont;
    labelInterval = s.labelInterval;
    std::copy(std::begin(s.intervalText), std::end(s.intervalText), intervalText);
    intervalStep = s.intervalStep;
    std::copy(std::begin(s.dateFormat), std::end(s.dateFormat), dateFormat);
    formatMode = s.formatMode;
    spareLabelByte = s.spareLabelByte;
    scaleFlags = s.scaleFlags;
    shadeColor = s.shadeColor;
    lineColor = s.lineColor;
    linePattern = s.linePattern;
    lineWidth = s.lineWidth;
    textFrameColor = s.textFrameColor;
    textFillColor = s.textFillColor;
    textColor = s.textColor;
    textFont = s.textFont;
    connectMode = s.connectMode;
    viewArrangement = s.viewArrangement;
    userSetMask = s.userSetMask;
    categoryMethod = s.categoryMethod;
    categoryTolerance = s.categoryTolerance;
    creationParameter = s.creationParameter;
    elementTotal = s.elementTotal;
    boxPlotColors = s.boxPlotColors;
    boxPlotBytes = s.boxPlotBytes;
    // The three owned blocks are duplicated, not shared, so either set can change or delete its
    // own. A null source block clears the target's.
    creationOptions = s.creationOptions ? std::make_unique<BoxPlotOptions>(*s.creationOptions) : nullptr;
    statLayers = s.statLayers ? s.statLayers->Clone() : nullptr;
    factorOptions = s.factorOptions ? std::make_unique<ByCreateOpt>(*s.factorOptions) : nullptr;
}

void GrAttributes::CopyValues(const GrAttributes& source) {
    if (&source == this) return;
    CopyScalarsFrom(source);
    for (size_t i = 0; i < axes.size(); ++i) axes[i].CopyValuesFrom(source.axes[i]);
    // The words are copied as they are: a pair's bits are never read as a number.
    if (typePairs.size() < source.typePairs.size()) typePairs.resize(source.typePairs.size());
    // The pair array grows to fit but does not shrink: copying one pair over three replaces pair 0
    // and leaves pairs 1 and 2.
    std::copy(source.typePairs.begin(), source.typePairs.end(), typePairs.begin());
}

GrAttributes* GrAttributes::CopyTo(int withNames, GrAttributes* destination) const {
    if (destination == this) return destination;
    if (!destination) destination = new GrAttributes();
    destination->CopyValues(*this);
    // Resizing first makes the counts equal, dropping surplus target elements. Those that remain
    // are overwritten field by field, so what CopyAll skips survives in them.
    destination->elements.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) destination->elements[i].CopyAll(elements[i], withNames);
    if (linked) {
        // An existing linked set is reused as the target, and the call recurses down the chain.
        // Where the source chain ends, the rest of the target's chain is deleted.
        if (!destination->linked) destination->linked = std::make_unique<GrAttributes>();
        linked->CopyTo(withNames, destination->linked.get());
    } else {
        destination->linked.reset();
    }
    destination->viewArrangement = viewArrangement;
    return destination;
}

GrAttributes* GrAttributes::LinkCopyOf(const GrAttributes& set) {
    // The copy is complete before reset deletes the old link, so the argument may be this set or
    // one already linked behind it. Names are not copied, so the new elements have empty ones.
    linked.reset(set.CopyTo(0, nullptr));
    return linked.get();
}

// Height is settled first because a missing width is derived from it at 4:3: height 0 and width 0
// become 300 and 400. A height of 2400 would give 3200, so the width is held at 3000.
void GrAttributes::ClampFrameSize() {
    if (frameHeight < 10) frameHeight = 300;
    if (frameHeight > 3000) frameHeight = 3000;
    if (frameWidth < 10) frameWidth = static_cast<int16_t>(std::min(4 * frameHeight / 3, 3000));
    if (frameWidth > 3000) frameWidth = 3000;
}

static int16_t FrameHundredths(double inches) {
    double limited = std::clamp(inches, 0.25, 30.0);
    // The small addition offsets binary rounding before truncation: 0.29 * 100 falls just below 29
    // and would be cut to 28. The limits give results from 25 to 3000, which fit int16_t.
    return static_cast<int16_t>(std::trunc((limited + 0.001) * 100));
}

void GrAttributes::SetFrameWidthInches(double inches) {
    // Bit 0x02 pins width and height together, and an NA size leaves the old one in place.
    if ((userSetMask[0] & 0x02) || IsNA(inches)) return;
    frameWidth = FrameHundredths(inches);
}

void GrAttributes::SetFrameHeightInches(double inches) {
    if ((userSetMask[0] & 0x02) || IsNA(inches)) return;
    frameHeight = FrameHundredths(inches);
}

void GrAttributes::SetType(uint32_t type, uint32_t flags, int n) {
    assert(n >= 0 && "type pair index is never negative");
    if (type == 15 && flags == 0) type = 32;
    // Pairs skipped over are filled with (0, 0): setting pair 3 of a new set also creates pairs 1
    // and 2.
    if (static_cast<size_t>(n) >= typePairs.size()) typePairs.resize(static_cast<size_t>(n) + 1);
    typePairs[static_cast<size_t>(n)] = GraphTypePair{type, flags};
}

int GrAttributes::IsType(uint32_t type, uint32_t flags, int n) const {
    // The query (0, 16) asks whether the whole set is multiple and ignores n. On a multiple set
    // every other query answers 0.
    if (type == 0 && flags == 16) return IsMultiple();
    if (IsMultiple() || n < 0 || static_cast<size_t>(n) >= typePairs.size()) return 0;
    uint32_t masked = typePairs[static_cast<size_t>(n)].type & 0xD0F090FFu;
    uint32_t low = typePairs[static_cast<size_t>(n)].flags & 0xF;
    // Only the stored words are masked, so a wanted type with bits outside 0xD0F090FF, or wanted
    // flags above 15, cannot match here.
    if (masked == type && low == flags) return 1;
    // A query for (32, 0) also accepts a stored 0x300000: a stored 0x300400 masks to 0x300000 and
    // answers 1 to both queries.
    return type == 32 && flags == 0 && masked == 0x300000 && low == 0;
}

void GrAttributes::InsertPair(int at, GraphTypePair pair) {
    // An index past the end appends; 0 or less makes the new pair the one that IsMultiple reads.
    at = std::clamp(at, 0, PairCount());
    typePairs.insert(typePairs.begin() + at, pair);
}

void GrAttributes::RemovePair(int at) {
    // Pair 0 describes the graph and always stays.
    if (at <= 0 || at >= PairCount()) return;
    typePairs.erase(typePairs.begin() + at);
}

// The pointer refers into the element vector, so adding elements may leave it dangling. Creating
// element 5 in a set of two also creates elements 2 to 4.
GraphElementStyle* GrAttributes::GetElement(int n, int create) {
    if (n < 0) return nullptr;
    if (n >= ElementCount()) {
        if (!create) return nullptr;
        ExtendElements(n + 1);
    }
    return &elements[static_cast<size_t>(n)];
}

void GrAttributes::ExtendElements(int count) {
    // Each style is built for the index it will occupy, so n must stay in step with the vector. A
    // count at or below the current size adds nothing.
    for (int n = ElementCount(); n < count; ++n) elements.push_back(GraphElementStyle::Construct(n));
}

void GrAttributes::TruncateElements(int count) {
    if (count < ElementCount()) elements.resize(static_cast<size_t>(std::max(count, 0)));
}

// Asking for a colour can grow the set: with three elements, n = 3 adds element 3. A larger n
// leaves the set alone and reads the global one, so n = 14 gives global element 4. Create is 1, so
// neither lookup returns null.
uint32_t GrAttributes::GetElementColor(int n) {
    if (n < 0) return 0;
    if (n > ElementCount()) {
        GraphElementStyle* global = GlobalGraphDefaults().GetElement(n % 10, 1);
        return global->color;
    }
    return GetElement(n, 1)->color;
}

uint32_t GrAttributes::GetElementFillColor(int n) {
    if (n < 0) return 0;
    if (n > ElementCount()) return GlobalGraphDefaults().GetElement(n % 10, 1)->fillColor;
    return GetElement(n, 1)->fillColor;
}

// Only the state bits and the shared-legend bit are cleared; the name texts stay.
void GrAttributes::ClearNameFlags() {
    SetSharedLegend(0);
    for (GraphElementStyle& element : elements) element.nameState = 0;
}

GrAttributes& GlobalGraphDefaults() {
    static GrAttributes* global = [] {
        // The flag must be up before ConstructDefault runs and down before any other set is built,
        // or later elements would miss changes made to the global styles.
        buildingGlobalDefaults = true;
        GrAttributes* set = GrAttributes::ConstructDefault(30, 0);
        buildingGlobalDefaults = false;
        return set;
    }();
    // The set is held by a plain pointer and is not deleted at exit, so destructors of other
    // static objects can still use it. Callers get the live set, and changes to it reach elements
    // constructed later.
    return *global;
}

// Deleting a set also deletes the chain linked behind it; null is allowed.
void DestroyGrAttributes(GrAttributes* set) { delete set; }
