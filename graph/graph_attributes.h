// The attribute set of a graph: frame, legend, axes, element styles and type pairs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graph/categorical/by_create_opt.h"
#include "graph/graph_font.h"
#include "graph/stat_layer_records.h"

class Graph;
class diskBuffer;
struct GraphSettings;
struct OptionList;
struct ProcWord;
struct RecordHeader;
class vstring;

// Colour cycles used for default element colours; n is taken modulo the
// cycle's length and a negative n gives black.
uint32_t Palette13(int n);
uint32_t Palette20(int n);
uint32_t Palette10A(int n);
uint32_t Palette10B(int n);
int FillGrayCycle(int n);

// The interval an automatic axis scale must include, with working values of
// the axis drawing. Created on demand, owned by its axis record.
struct GraphAxisRange {
    std::array<double, 14> values{1e200, -1e200};
};

// One axis: left, right, bottom and top are records 0 to 3 of a set.
struct GraphAxisAttributes {
    uint8_t scale = 0;       // 0 linear, 1 with zero, 2 log, 3 normalized
    uint8_t tickMarks = 0;
    uint8_t rangeMode = 0;   // 0 automatic, 1 data, 2 user limits, 3 automatic with range block
    uint8_t rangeOption = 0;
    uint8_t effectiveAngle = 0;
    uint8_t labelAngle = 0;
    uint8_t flags = 0;       // 0x04 grid lines
    uint8_t unitsAndDecimals = 0;
    char prefix = 0;
    char suffix = 0;
    int16_t useCount = 0;
    double upperLimit = 0;
    double lowerLimit = 0;
    uint32_t textColor = 0;
    GraphFont labelFont;
    std::unique_ptr<GraphAxisRange> range;  // never copied with the record

    void SetGrid(int on) { flags = on ? (flags | 0x04) : (flags & ~0x04); }
    // Every field but the include-range block, which each axis keeps.
    void CopyValuesFrom(const GraphAxisAttributes& other);
};

// The style of one data element (series).
// Bits of an element's name state.
inline constexpr uint8_t kNameExplicit = 0x01;           // named by the user or a builder
inline constexpr uint8_t kNameTitleUsed = 0x02;          // the name is an axis title now
inline constexpr uint8_t kNameExcludedFromTitles = 0x04; // never an axis title

struct GraphElementStyle {
    uint32_t color = 0;
    uint32_t fillColor = 0;
    uint8_t linePattern = 0;  // bit 0x80 no line
    uint8_t symbol = 0;       // bit 0x80 no symbol
    uint8_t lineWidth = 3;
    uint8_t fillGray = 0;
    uint8_t fillHatch = 0;
    uint8_t symbolSize = 2;
    uint8_t effectiveAxis = 0;
    uint8_t requestedAxis = 0;
    uint8_t seriesFlag = 0;
    uint8_t nameState = 0;
    // The edge mode of step lines: low four bits the mode (0 to 3), 0x10
    // extends the trace to the plot's edges.
    uint8_t kind = 0;
    std::string name;

    // Element n of a new set: a copy of element n mod 30 of the global
    // defaults when that set holds it (name, series flag and kind start
    // empty), else the fixed defaults of element n.
    static GraphElementStyle Construct(int n);
    static GraphElementStyle TableDefaults(int n);
    // Accepts codes 0 to 23 only; others leave the width unchanged.
    void SetLineWidth(int code);
    void CopyAll(const GraphElementStyle& source, int withName);
    // The display name that a LEGEND or LEG word of the typed arguments
    // gives (its first argument without quotes, letter case kept); "" for none.
    static std::string NameFromCommand(const vstring& typedArguments);
};

// The creation options of a box plot: the quantile method and which of its
// parts are shown, as the box-plot options record keeps them.
struct BoxPlotOptions {
    uint8_t quantileMethod = 0;  // the default method of an empty option text
    uint8_t boxOption = 0;
};

struct GraphTypePair {
    uint32_t type = 0;
    uint32_t flags = 0;
};

// True when the type words agree under 0xF0F000FF and the low four bits of
// the flag words agree.
bool TypeWordMatches(uint32_t type, uint32_t flags, uint32_t wantedType, uint32_t wantedFlags);

class GrAttributes {
public:
    GrAttributes();
    ~GrAttributes();
    GrAttributes(const GrAttributes&) = delete;
    GrAttributes& operator=(const GrAttributes&) = delete;

    // n default element styles (at most 300) and, with the chain flag, a
    // chain of n linked sets of one element each.
    static GrAttributes* ConstructDefault(int elementCount, int chain);
    // The values of another set without its elements or linked set.
    static GrAttributes* ConstructCopy(const GrAttributes& other);

    // Every value field and axis record (axes keep their own range blocks)
    // and the type pairs; elements, linked set and view options stay.
    void CopyValues(const GrAttributes& source);
    // A whole copy into `destination` (a new set when null), returned.
    GrAttributes* CopyTo(int withNames, GrAttributes* destination) const;

    // Copies the groups of settings that the bits of `mask` select from
    // `source`; bit 19 applies a template (keeping the legend flags) and
    // nothing else of the mask. Masked attributes (user-set mask) stay.
    void CopySelected(const GrAttributes& source, uint32_t mask);
    // The copy the graph creation options make from the global defaults,
    // with bits of its own: 30 frame code, 31 the frame-size-automatic bit,
    // 24 date labels, 28 label angles, 29 axis flags and ticks, 8 (without
    // 1) the first element's symbol size; 1, 2, 3, 6, 9 and 12 as above.
    void CopySelectedCompact(const GrAttributes& source, uint32_t mask);

    void ClampFrameSize();
    void SetFrameWidthInches(double inches);
    void SetFrameHeightInches(double inches);

    void SetLegendShown(int on) { SetBit(legendFlags, 0x01, on); }
    void SetSharedLegend(int on) { SetBit(legendFlags, 0x02, on); }
    void SetBackgroundOff(int on) { SetBit(attributeFlags, 0x0020, on); }
    void SetBarLabelsAbove(int on) { SetBit(barFlags, 0x0100, on); }
    void SetBarLabelsInside(int on) { SetBit(barFlags, 0x0200, on); }
    void SetPieLabels(int on) { SetBit(barFlags, 0x0400, on); }
    void SetOutlineBars(int on) { SetBit(barFlags, 0x0800, on); }
    void SetOutlineArea(int on) { SetBit(barFlags, 0x1000, on); }
    void SetBarSpace(int on) { SetBit(barFlags, 0x2000, on); }

    // Pair n becomes (t, f), the array growing as needed; (15, 0) is kept as (32, 0).
    void SetType(uint32_t type, uint32_t flags, int n);
    int IsType(uint32_t type, uint32_t flags, int n) const;
    int IsMultiple() const { return (typePairs[0].flags & 0x10) != 0; }
    int PairCount() const { return static_cast<int>(typePairs.size()); }
    const GraphTypePair& Pair(int n) const { return typePairs.at(static_cast<size_t>(n)); }
    // Numbered option `code` (0 to 45) with `value`: 1 when set, 0 for a
    // bad code or value and for the options the graph procedures handle.
    int SetOption(int code, int value);
    void SetOutlineBand(int on) { SetBit(barFlags, 0x8000, on); }
    // Built-in look p (1 to 8; others apply none), then the bold (thicker
    // lines) and wide (frame at least 2.5 times as wide as high) adjustments.
    void ApplyPreset(int preset, int bold, int wide);
    void AdjustBoldWide(int bold, int wide);
    // Pairs move with their layers: inserting at `at` shifts the later ones up.
    void InsertPair(int at, GraphTypePair pair);
    void RemovePair(int at);

    int ElementCount() const { return static_cast<int>(elements.size()); }
    GraphElementStyle* GetElement(int n, int create);
    void ExtendElements(int count);
    void TruncateElements(int count);
    uint32_t GetElementColor(int n);
    uint32_t GetElementFillColor(int n);
    void ClearNameFlags();

    // The option words of graph procedures (graph/commands/graph_option_words.cpp):
    // each sets one field of element n (made when missing) from its word, or
    // changes nothing with its error set (833 colours, 834 symbols and
    // symbol sizes, 835 line patterns, 836 hatches, 837 axes).
    void SetElementColorFromText(int n, const vstring* arguments, int fill);
    void SetElementSymbolFromText(int n, const vstring& word);
    void SetElementSymbolSizeFromText(int n, const vstring& word);
    void SetElementLinePatternFromText(int n, const vstring& word);
    void SetElementHatchFromText(int n, const vstring& word);
    // High-low, error-bar, histogram and stacked graphs move every element.
    void SetElementAxisFromText(int n, const vstring& word);

    // The options with arguments of OPTION, codes 29 to 39 (graph/commands/graph_option_procs.cpp).
    void SetArgumentOption(int code, const ProcWord& word);
    // Indents in inches as codes trunc(20 x inches), kept when 0 to 15; the
    // user-set mask bit (0x10, 0x20) that pins them is returned.
    int SetIndentH(double inches);
    int SetIndentV(double inches);
    // Both sizes (inches) or, when one is NA, the automatic frame size; a
    // line width in points between 0 and 10 sets the frame line's code.
    void SetFrameSize(double widthInches, double heightInches, double lineWidthPoints);
    // The type pair of a type-change keyword (code minus 200) and its
    // options; error 1801 on a graph of a special kind. 1 when set.
    int SetTypeByCode(int code, const OptionList& options);
    // Box-plot parts 0 box, 1 median, 2 mean, 3 near and 4 far outliers,
    // 5 whiskers and 6 staples (drawn with the box's colour and width).
    void SetBoxPlotElementColor(int part, uint32_t colour);
    void SetBoxPlotElementStyle(int part, int code);  // the hiding bit 0x80 kept
    void SetBoxPlotPartShown(int part, int shown);
    void SetBoxPlotPartWidth(int part, int code);     // codes below 24

    // The older attribute records (legacy_records.cpp, layout3_records.cpp):
    // record 78 before 800550 and record 47, read into a new set; a zero
    // axis label font stops them with error 504.
    void ReadLegacyRecord(diskBuffer* cursor, int depth);
    void ReadLayout4Record(diskBuffer* cursor, int depth);
    // Frame preset 0 to 4 of record 47 (heights x widths in hundredths:
    // 200 x 800, 200 x 400, 300 x 400, 300 x 300 or 300 x 400 on a scatter
    // graph, 400 x 300), unless the user pinned the frame size.
    void SetFramePreset(int preset);
    // The set of a layout-3 graph converted from its settings record; it
    // becomes the graph's set at once and may add lines to the graph.
    static GrAttributes* ConstructFromSettings(const GraphSettings& settings, Graph* graph);

    GrAttributes* LinkedSet() const { return linked.get(); }
    // Links a whole copy of `set` behind this one (replacing any link), returned.
    GrAttributes* LinkCopyOf(const GrAttributes& set);
    // Deletes the linked set and every set behind it.
    void DropLinkedSet() { linked.reset(); }

    // Frame group.
    uint16_t attributeFlags = 0x0036;
    int16_t frameHeight = 300;  // hundredths of an inch
    int16_t frameWidth = 400;
    uint8_t frameCode = 1;
    uint8_t frameLineWidth = 2;
    uint8_t horizontalIndent = 0;
    uint8_t verticalIndent = 0;
    uint32_t backgroundColor = 0xE8E8E8;
    uint32_t plotFillColor = 0xFFFFFF;
    uint32_t frameColor = 0;
    uint32_t gridColor = 0xCDCDCD;
    uint8_t gridLinePattern = 0;
    uint8_t gridLineWidth = 2;
    // Lines, data labels and bars.
    uint8_t solidLines = 0;
    uint8_t patterns = 0;
    GraphFont dataLabelFont;
    uint16_t barFlags = 0x3C00;
    // Legend.
    uint8_t legendFlags = 0x01;
    int16_t legendX = 0;
    int16_t legendY = 0;
    uint8_t legendPosition = 0;
    uint8_t legendBoxed = 1;
    uint8_t legendColumns = 0;
    uint32_t legendFillColor = 0xFFFFFF;
    uint32_t legendFrameColor = 0;
    uint32_t legendTextColor = 0;
    GraphFont legendFont;
    // Date labels.
    uint8_t labelInterval = 0;
    char intervalText[16] = {};
    int32_t intervalStep = 0;
    char dateFormat[24] = {};
    uint8_t formatMode = 0;
    uint8_t spareLabelByte = 0;
    uint16_t scaleFlags = 0;
    // Defaults for new objects.
    uint32_t shadeColor = 0xE0E0E0;
    uint32_t lineColor = 0;
    uint8_t linePattern = 0;
    uint8_t lineWidth = 1;
    uint32_t textFrameColor = 0;
    uint32_t textFillColor = 0xFFFFFF;
    uint32_t textColor = 0;
    GraphFont textFont;
    std::array<GraphAxisAttributes, 4> axes;
    // Other values.
    uint8_t connectMode = 0;
    uint16_t viewArrangement = 0;
    std::array<uint32_t, 2> userSetMask{0, 0};
    uint8_t categoryMethod = 18;
    int16_t categoryTolerance = 500;
    double creationParameter = 0;
    int16_t elementTotal = 0;
    uint16_t viewOptions = 0;
    // Box plots, by element (0 box with its whiskers and staples, 1 median,
    // 2 mean, 3 near outliers, 4 far outliers): the colours; then bytes 0-4
    // the line width codes, 5-9 the line pattern (box, median) or symbol
    // (mean, near, far) codes, bit 7 hiding the element, 10-12 the symbol
    // size codes of mean, near and far, and 13 the box flags (bits 0-1 the
    // confidence style: none, shaded, notched; bits 2-3 the width mode:
    // fixed, by count, by its square root; 0x10 no whiskers, 0x20 no staples).
    std::array<uint32_t, 5> boxPlotColors{0xFF0000, 0, 0, 0, 0};
    std::array<uint8_t, 14> boxPlotBytes{1, 1, 1, 1, 1, 0, 0, 1, 0, 3, 2, 2, 2, 1};
    std::unique_ptr<BoxPlotOptions> creationOptions;  // owned; null for none
    std::unique_ptr<StatLayerList> statLayers;         // owned; null for none
    // The factors of a categorical view graph, as its command or creation
    // page gave them; owned, null for none. Record 78 writes them (record
    // 103) in the creation options' slot.
    std::unique_ptr<ByCreateOpt> factorOptions;

private:
    static void SetBit(uint8_t& field, unsigned bit, int on) { field = static_cast<uint8_t>(on ? field | bit : field & ~bit); }
    static void SetBit(uint16_t& field, unsigned bit, int on) { field = static_cast<uint16_t>(on ? field | bit : field & ~bit); }
    void CopyScalarsFrom(const GrAttributes& source);

    friend void ReadAttributesRecord(class diskBuffer* cursor, GrAttributes* set, int depth);
    friend RecordHeader WriteAttributesRecord(class workIOFile* file, GrAttributes& set, int depth);

    std::vector<GraphTypePair> typePairs{GraphTypePair{}};
    std::vector<GraphElementStyle> elements;
    std::unique_ptr<GrAttributes> linked;
};

// The process-wide default set: 30 element styles, the source of new graphs'
// attributes and of element styles beyond a graph's own. Built on first use.
GrAttributes& GlobalGraphDefaults();

// The destroy function handed to nobject::SetAttributes with a set of ours.
void DestroyGrAttributes(GrAttributes* set);
