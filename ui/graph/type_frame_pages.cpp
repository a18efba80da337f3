// The Type and Frame pages: the type table and its rules, sample breaks, and the frame's colours, grid, indents and size.
#include "ui/graph/type_frame_pages.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/objects/current_page.h"
#include "data/samples/sample.h"
#include "graph/graph.h"
#include "workfile/pages/workfile.h"
#include "ui/graph/graph_option_pages.h"
#include "ui/graph/graph_sheet_support.h"

namespace {

// Moves graph settings between the controls of the Type and Frame pages and the `live` settings.
// The Type page works on its own copy of the type and flag words: OnInitDialog reads them,
// OnPageControl changes them, StoreType writes them back, and LoadControls works out again which
// controls apply. The Frame page keeps no such copy; its handlers and colour lists write straight
// into `live`, and LoadControls fills the controls from there. Both pages report edits through
// MarkEdited and mark some changes in the shared applyAllGroups bits as well.
struct TypeEntry {
    const char* text;
    uint32_t type;
    uint32_t alternatives[2];
    int minimumSeries;  // the entry is listed from this many series on
};

// The list's entries in order; the words compare under 0xF0FF00FF, which
// keeps the XY styles apart and leaves out the mixed and stacked bits.
constexpr TypeEntry kTypes[kTypeEntryCount] = {
    {"Line & Symbol", 0x10, {0, 0}, 1},
    {"Bar", 0x20, {0, 0}, 1},
    {"Spike", 0x40, {0, 0}, 1},
    {"Area", 0x30, {0, 0}, 1},
    {"Area Band", 0x70, {0, 0}, 2},
    {"Mixed with Lines", 0x1000, {0, 0}, 2},
    {"Dot Plot", 0x50, {0, 0}, 1},
    {"Error Bar", 0x80, {0, 0}, 2},
    {"High-Low (Open-Close)", 0x60, {0, 0}, 2},
    {"Scatter", 0x20001, {0x20020001, 0}, 2},
    {"XY Line", 0x10001, {0x1, 0x20000001}, 2},
    {"XY Area", 0x40000001, {0, 0}, 2},
    {"XY Bar (X-X-Y triplets)", 0x10000001, {0, 0}, 3},
    {"Pie", 0x3, {0, 0}, 2},
};

// These values are row numbers of kTypes, so moving or inserting a row means changing them too.
// Rows without a name here, such as "Spike" at 2, have no rule that needs one.
enum TypeIndex { kLineEntry = 0, kBarEntry = 1, kAreaEntry = 3, kAreaBandEntry = 4, kMixedEntry = 5, kDotEntry = 6,
                 kScatterEntry = 9, kXYLineEntry = 10, kXYAreaEntry = 11, kXYBarEntry = 12, kPieEntry = 13 };

// Covers bits 20 to 27. The XY style bits lie above them, so 0x20020001, a scatter of XY pairs, is
// not special.
constexpr uint32_t kSpecialBits = 0x0FF00000;
constexpr uint32_t kMixedBit = 0x1000;
constexpr uint32_t kStackedBit = 0x2000;
constexpr uint32_t kXYPairsBit = 0x20000000;
constexpr uint32_t kXYBarBit = 0x10000000;

// Choice n stands for kMixedBases[n], so both arrays must keep the same order. "Area Band" has to
// stay last, because OnInitDialog leaves it out by shortening the list.
const char* const kMixedChoices[] = {"Bar", "Spike", "Area", "Area Band"};
constexpr uint32_t kMixedBases[] = {0x20, 0x40, 0x30, 0x70};
const char* const kSampleChoices[] = {"Drop missing obs", "Pad missing obs", "Segment with lines"};
const char* const kShadings[] = {"Solid color", "Light at top", "Dark at top"};

// The position is the axis index in live->axes: 0 left, 1 right, 2 bottom, 3 top.
constexpr int kGridChecks[4] = {kFrameGridLeftCheck, kFrameGridRightCheck, kFrameGridBottomCheck, kFrameGridTopCheck};

}  // namespace

const char* TypeEntryText(int index) {
    if (index == kSpecialTypeIndex) return "Special";
    return index >= 0 && index < kTypeEntryCount ? kTypes[index].text : "";
}

// The mixed test has to come before the table, since the mask removes that bit: 0x1020 would
// otherwise be found as 0x20, "Bar". A stacked bar, 0x2020, is meant to match that way and gives
// 1. The result is -1 when no row fits.
int TypeListIndex(uint32_t type, uint32_t /*flags*/) {
    if (type & kSpecialBits) return kSpecialTypeIndex;
    if (type & kMixedBit) return kMixedEntry;
    const uint32_t masked = type & 0xF0FF00FFu;
    for (int n = 0; n < kTypeEntryCount; ++n) {
        const TypeEntry& entry = kTypes[n];
        if (n == kMixedEntry) continue;
        // A zero alternative is an empty slot. Without the test for it, a word that masks to 0
        // would match the first row.
        if (masked == entry.type || (entry.alternatives[0] && masked == entry.alternatives[0]) ||
            (entry.alternatives[1] && masked == entry.alternatives[1]))
            return n;
    }
    return -1;
}

// The series count can change what an entry means: "Area Band" with one series becomes the mixed
// type, and "XY Area" with exactly two gives the XY bar word 0x10000001, which OnInitDialog lists
// as "XY Area" again. An index outside the table gives 0x10, line and symbol.
uint32_t TypeWordForIndex(int index, int seriesCount) {
    if (index == kAreaBandEntry && seriesCount < 2) index = kMixedEntry;
    if (index == kXYAreaEntry && seriesCount == 2) index = kXYBarEntry;
    if (index < 0 || index >= kTypeEntryCount) return 0x10;
    return kTypes[index].type;
}

// --- type page ----------------------------------------------------------------------------

GrOptTypePage::GrOptTypePage(GraphPropertySheet* sheet_, TBaseWindow* owner, Graph* graph_,
                             const GraphSnapshot* snapshot_)
    : GrOptPage(sheet_, "GR_OptionType2", owner, graph_, snapshot_, 0x20) {}

bool GrOptTypePage::IsSpecial() const { return (typeWord & kSpecialBits) != 0; }

int GrOptTypePage::CurrentEntry() const { return TypeListIndex(typeWord, flagWord); }

int GrOptTypePage::OnInitDialog() {
    const GraphTypePair pair = live->Pair(0);
    typeWord = pair.type;
    flagWord = pair.flags;
    const int series = GetRowCount();
    std::vector<std::string> entries;
    // A special type gets a list of one disabled entry, so the page cannot replace it with an
    // ordinary type; the apply-to-all box is disabled along with it.
    if (IsSpecial()) {
        entries.push_back("Special");
        SetControlItems(kTypeList, entries);
        SetControlValue(kTypeList, 0);
        EnableControl(kTypeList, 0);
        if (HasControl(ApplyAllBoxId())) EnableControl(ApplyAllBoxId(), 0);
    } else {
        int selected = -1;
        int entry = CurrentEntry();
        // Two series cannot make XY triplets: the XY bar shows as "XY Area".
        if (series == 2 && entry == kXYBarEntry) entry = kXYAreaEntry;
        // Rows needing more series are skipped, so list positions differ from kTypes rows. With
        // one series "Dot Plot" is row 6 but position 4. The selection is therefore counted in
        // added entries, and stays -1 if the current type is not listed.
        for (int n = 0; n < kTypeEntryCount; ++n) {
            if (series < kTypes[n].minimumSeries) continue;
            if (n == entry) selected = static_cast<int>(entries.size());
            entries.push_back(kTypes[n].text);
        }
        SetControlItems(kTypeList, entries);
        SetControlValue(kTypeList, selected);
    }
    std::vector<std::string> mixed(kMixedChoices, kMixedChoices + (series > 2 ? 4 : 3));
    SetControlItems(kTypeMixedCombo, mixed);
    // Leaves the bits that tell the mixed bases apart, without the mixed and stacked bits: 0x3040
    // becomes 0x40, "Spike". When no base in the shortened list matches, the choice stays at 0,
    // "Bar".
    const uint32_t base = typeWord & 0xF0F000FFu & ~0xFu;
    int mixedChoice = 0;
    for (int n = 1; n < static_cast<int>(mixed.size()); ++n)
        if (base == kMixedBases[n]) mixedChoice = n;
    ShowChoice(kTypeMixedCombo, mixedChoice);
    SetControlItems(kTypeSampleCombo, {kSampleChoices[0], kSampleChoices[1], kSampleChoices[2]});
    SetControlItems(kTypeXYCombo, {"First vs. All", "XY pairs"});
    return GrOptPage::OnInitDialog();
}

// Needs at least two series, or three for an XY type, where one series serves as X. XY graphs
// stack only when drawn first against all, not as pairs or bars; the others only as lines, bars,
// areas or dots. LoadControls and ApplyStackChoice both ask here, so the check box and the stored
// bit follow one rule.
bool GrOptTypePage::CanStack() {
    const int series = GetRowCount();
    const bool xy = (typeWord & 0xF) == 1;
    if (series <= 1 || (xy && series <= 2)) return false;
    if (xy) return !(typeWord & (kXYPairsBit | kXYBarBit));
    const int entry = CurrentEntry();
    return entry == kLineEntry || entry == kBarEntry || entry == kAreaEntry || entry == kDotEntry;
}

// The return value says whether the sample controls are shown at all; the two outputs say which of
// them can be used. The outputs are cleared first, so they are valid on the early returns too.
bool GrOptTypePage::SampleBreakChoices(bool* comboEnabled, bool* connectEnabled) {
    *comboEnabled = false;
    *connectEnabled = false;
    const int entry = CurrentEntry();
    if (IsSpecial() || entry == kScatterEntry || entry == kXYBarEntry || entry == kPieEntry) return false;
    // A gap is an observation marked 0 in the first layer's sample. Without a graph or a layer
    // there are no gaps, but the panel test below can still bring up the controls.
    const GraphLayer* first = graph ? graph->GetLayer(0) : nullptr;
    const bool gaps = first && std::find(first->sample.included.begin(), first->sample.included.end(), 0) !=
                                   first->sample.included.end();
    // A panel page breaks the sample between its cross-sections even
    // where the graph's sample has no gap.
    const workfile* page = ActivePageOf(GetCurrentWorkfile());
    const bool panel = page && page->IsPanel() && page->pageSample && page->pageSample->GetCrossSectionCount() > 1;
    if (!gaps && !panel) return false;
    *comboEnabled = entry != kXYLineEntry && entry != kXYAreaEntry;
    // Connecting across a break makes sense for lines and areas only. "Segment with lines", bit
    // 0x4, rules it out where the combo is usable; for XY lines and areas the combo is disabled,
    // so that bit does not block the check box.
    const bool connects = entry == kLineEntry || entry == kAreaEntry || entry == kAreaBandEntry ||
                          entry == kXYLineEntry || entry == kXYAreaEntry;
    *connectEnabled = connects && !(*comboEnabled && (live->connectMode & 0x4));
    return true;
}

// Derives visibility, enabling and values from typeWord and live->connectMode without changing
// either, so it can be run after any change to them. Handlers that alter what other controls may
// offer call it once the new state is stored.
void GrOptTypePage::LoadControls() {
    const bool mixed = (typeWord & kMixedBit) != 0;
    ShowControl(kTypeMixedCombo, mixed ? kShowNormal : kShowHide);
    ShowControl(kTypeMixedGroup, mixed ? kShowNormal : kShowHide);
    const int entry = CurrentEntry();
    // XY pairs use up two series each, so the choice between one X for all and pairs appears from
    // four series on.
    const bool xyChoice = (entry == kScatterEntry || entry == kXYLineEntry) && GetRowCount() >= 4;
    ShowControl(kTypeXYCombo, xyChoice ? kShowNormal : kShowHide);
    ShowControl(kTypeXYGroup, xyChoice ? kShowNormal : kShowHide);
    if (xyChoice) ShowChoice(kTypeXYCombo, (typeWord & kXYPairsBit) ? 1 : 0);
    const bool stack = CanStack();
    EnableControl(kTypeStackCheck, stack);
    EnableControl(kTypeStackGroup, stack);
    SetControlValue(kTypeStackCheck, (typeWord & kStackedBit) ? 1 : 0);
    bool comboEnabled = false, connectEnabled = false;
    const bool breaks = SampleBreakChoices(&comboEnabled, &connectEnabled);
    for (int id : {kTypeSampleGroup, kTypeSampleCombo, kTypeConnectCheck}) ShowControl(id, breaks ? kShowNormal : kShowHide);
    const uint8_t mode = live->connectMode;
    // A disabled combo shows its first entry whatever the mode says. Otherwise bit 0x1 is looked
    // at before 0x4, so a mode with both, 0x5, shows as "Pad missing obs".
    ShowChoice(kTypeSampleCombo, !comboEnabled ? 0 : (mode & 0x1) ? 1 : (mode & 0x4) ? 2 : 0);
    EnableControl(kTypeSampleCombo, comboEnabled);
    EnableControl(kTypeConnectCheck, connectEnabled);
    SetControlValue(kTypeConnectCheck, (mode & 0x2) ? 1 : 0);
}

// Empty when nothing is selected, which matches no row of kTypes.
std::string GrOptTypePage::SelectedEntryText() const {
    const DialogControl& list = Control(kTypeList);
    return list.value >= 0 && list.value < static_cast<int>(list.items.size()) ? list.items[static_cast<size_t>(list.value)]
                                                                              : std::string();
}

void GrOptTypePage::ApplyMixedChoice() {
    if (!(typeWord & kMixedBit)) return;
    const int choice = std::max(0, ChoiceOf(Control(kTypeMixedCombo), 4));
    // The old base has to be cleared before the new one goes in: changing 0x1040 to "Area" gives
    // 0x1030, while a plain OR would give 0x1070, "Area Band". The stacked bit goes too, as mixed
    // types do not stack.
    typeWord = (typeWord & ~(0x70u | kStackedBit)) | kMixedBases[choice];
}

// The pairs bit is cleared first and set again only if the type and the series count still allow
// it, so a combo that has been hidden cannot leave it behind. A scatter goes from 0x20001 to
// 0x20020001.
void GrOptTypePage::ApplyXYChoice() {
    typeWord &= ~kXYPairsBit;
    const int entry = CurrentEntry();
    if ((entry == kScatterEntry || entry == kXYLineEntry) && GetRowCount() >= 4 && Control(kTypeXYCombo).value == 1)
        typeWord |= kXYPairsBit;
}

// The check box counts only while CanStack agrees, so a box left ticked and disabled does not set
// the bit.
void GrOptTypePage::ApplyStackChoice() {
    typeWord &= ~kStackedBit;
    if (CanStack() && Control(kTypeStackCheck).value) typeWord |= kStackedBit;
}

// Until this runs, `live` and the graph's layers still have the old type; changes to typeWord
// alone are not visible outside the page. Without a graph the type is stored and the layer
// indexing is skipped.
void GrOptTypePage::StoreType() {
    live->SetType(typeWord, flagWord, 0);
    if (graph) graph->IndexLayers();
}

void GrOptTypePage::OnPageControl(const DialogControl& control) {
    GraphEditState& state = GraphOptionsEditState();
    switch (control.id) {
    case kTypeList: {
        if (IsSpecial() || control.value < 0) return;
        // The row is found by its text because list positions shift with the series count. Text
        // that matches no row leaves -1, which TypeWordForIndex turns into line and symbol.
        const std::string text = SelectedEntryText();
        int index = -1;
        for (int n = 0; n < kTypeEntryCount; ++n)
            if (text == kTypes[n].text) index = n;
        const bool stacked = (typeWord & kStackedBit) != 0;
        typeWord = TypeWordForIndex(index, GetRowCount()) | (stacked ? kStackedBit : 0);
        // Bit 0x10 of the flag word survives a change of type; the other flags are dropped.
        flagWord &= 0x10;
        // The order matters: the pairs bit must be settled before ApplyStackChoice, because
        // CanStack refuses XY pairs. Each step tests the new word itself and adds nothing where
        // its choice does not apply.
        ApplyMixedChoice();
        ApplyXYChoice();
        ApplyStackChoice();
        StoreType();
        if (graph) graph->PrepareLayers();
        MarkEdited();
        LoadControls();
        return;
    }
    case kTypeMixedCombo:
        if (!(typeWord & kMixedBit)) return;
        ApplyMixedChoice();
        StoreType();
        MarkEdited();
        return;
    case kTypeXYCombo:
        ApplyXYChoice();
        StoreType();
        LoadControls();
        MarkEdited();
        return;
    case kTypeStackCheck:
        ApplyStackChoice();
        StoreType();
        LoadControls();
        MarkEdited();
        return;
    case kTypeSampleCombo:
    case kTypeConnectCheck: {
        uint8_t mode = live->connectMode;
        if (control.id == kTypeSampleCombo) {
            // The combo's bits 0x1 and 0x4 exclude each other, so both are cleared before one is
            // set. Choosing segments also drops the connect bit 0x2: mode 0x3 becomes 0x2 and then
            // 0x4. The check box changes 0x2 alone and leaves the combo's bits as they are.
            mode &= static_cast<uint8_t>(~0x5u);
            if (control.value == 1) mode |= 0x1;
            if (control.value == 2) mode = static_cast<uint8_t>((mode & ~0x2u) | 0x4u);
        } else {
            mode = static_cast<uint8_t>(control.value ? mode | 0x2u : mode & ~0x2u);
        }
        live->connectMode = mode;
        SetControlValue(kTypeConnectCheck, (mode & 0x2) ? 1 : 0);
        state.applyAllGroups |= 0x40;
        LoadControls();
        MarkEdited();
        return;
    }
    default: return;
    }
}

// --- frame page ---------------------------------------------------------------------------

GrOptFramePage::GrOptFramePage(GraphPropertySheet* sheet_, TBaseWindow* owner, Graph* graph_,
                               const GraphSnapshot* snapshot_)
    : GrOptPage(sheet_, "GR_OptionFrame", owner, graph_, snapshot_, 0x1) {}

// While this holds, LoadControls disables the size controls and the aspect and auto-reduce
// handlers leave the flags unchanged.
bool GrOptFramePage::SizeLocked() const { return (live->userSetMask[0] & 0x02) != 0; }

int GrOptFramePage::OnInitDialog() {
    // The item counts in this method go with the limits in LoadControls: 17 frame codes are
    // selected up to 16, 11 border widths up to 10, 10 grid widths up to 9. A count changed here
    // has to be changed there too.
    AddCombo<FrameCombo>(this, kFrameAxesCombo)->InsertItems(17, 16);
    AddCombo<LWidthCombo>(this, kFrameBorderWidthCombo, nullptr)->InsertItems(11, 16);
    // The colour lists hold pointers to fields of `live`, so that object must stay where it is
    // while they are bound. The page is passed again as the one to notify, since a list with a
    // bound pointer does not report edits to its owner. Their single item comes from
    // LColorCombo::Redraw, not InsertItems.
    AddCombo<LColorCombo>(this, 0, kFrameFillColorCombo, nullptr, &live->plotFillColor, this);
    AddCombo<LColorCombo>(this, 0, kFrameBackgroundCombo, nullptr, &live->backgroundColor, this);
    AddCombo<LColorCombo>(this, 0, kFrameBorderColorCombo, nullptr, &live->frameColor, this);
    AddCombo<LColorCombo>(this, 0, kFrameGridColorCombo, nullptr, &live->gridColor, this);
    AddCombo<LPatCombo>(this, kFrameGridPatternCombo, nullptr)->InsertItems(11, 16);
    AddCombo<LWidthCombo>(this, kFrameGridWidthCombo, nullptr)->InsertItems(10, 16);
    const std::vector<std::string> shadings(std::begin(kShadings), std::end(kShadings));
    SetControlItems(kFrameFillShadingCombo, shadings);
    SetControlItems(kFrameBackgroundShadingCombo, shadings);
    std::vector<std::string> indents;
    // The list index is the stored indent in steps of 0.05 inch. Values run from 0 to 0.75, so the
    // leading zero can be cut off: index 3 reads .15 with an inch mark.
    for (int n = 0; n < 16; ++n) indents.push_back(FixedText(n * 0.05, 2).substr(1) + "\"");
    SetControlItems(kFrameIndentHCombo, indents);
    SetControlItems(kFrameIndentVCombo, indents);
    // The limits of 5 and 7 characters match the lengths HeightChanged and WidthChanged cut the
    // text to before parsing.
    SetControlTextLimit(kFrameHeightEdit, 5);
    SetControlTextLimit(kFrameWidthEdit, 7);
    return GrOptPage::OnInitDialog();
}

void GrOptFramePage::LoadControls() {
    // Clamping comes first and works on `live` itself, so the edits and the ratio filled in below
    // show the size actually in force.
    live->ClampFrameSize();
    const uint16_t flags = live->attributeFlags;
    const bool autoAspect = (flags & 0x2) != 0;
    const bool locked = SizeLocked();
    CheckRadio(*this, {kFrameAutoAspectRadio, kFrameInchesRadio}, autoAspect ? 0 : 1);
    for (int id : {kFrameHeightLabel, kFrameHeightEdit, kFrameWidthLabel, kFrameAutoReduceCheck}) EnableControl(id, !locked);
    // Width and ratio are never both open to editing: with automatic aspect the user sets the
    // ratio and the width follows, otherwise the width is typed and the ratio merely shown.
    EnableControl(kFrameWidthEdit, !locked && !autoAspect);
    for (int id : {kFrameRatioEdit, kFrameRatioLabel, kFrameRatioUnitLabel}) EnableControl(id, !locked && autoAspect);
    SetControlValue(kFrameAutoReduceCheck, (flags & 0x4) ? 1 : 0);
    // Bit 0x10 has the opposite sense to the box: set means unticked. OnPageControl inverts the
    // value in the same way when storing it.
    SetControlValue(kFrameGrayscaleCheck, (flags & 0x10) ? 0 : 1);
    SetControlValue(kFrameScreenOnlyCheck, (flags & 0x20) ? 1 : 0);
    // Each shading takes two bits, the fill's at 12 and the background's at 14. Flags of 0x9000
    // give 1 for the fill and 2 for the background. The two bits can also hold 3, which has no
    // entry and is shown as 2.
    ShowChoice(kFrameFillShadingCombo, std::min((flags >> 12) & 0x3, 2));
    ShowChoice(kFrameBackgroundShadingCombo, std::min((flags >> 14) & 0x3, 2));
    for (int axis = 0; axis < 4; ++axis) SetControlValue(kGridChecks[axis], (live->axes[static_cast<size_t>(axis)].flags & 0x04) ? 1 : 0);
    // A stored code beyond the list shows as no selection. The handlers ignore negative values, so
    // such a code stays in `live` until the user picks another.
    SetControlValue(kFrameBorderWidthCombo, live->frameLineWidth <= 10 ? live->frameLineWidth : -1);
    SetControlValue(kFrameAxesCombo, live->frameCode <= 16 ? live->frameCode : -1);
    SetControlValue(kFrameGridPatternCombo, live->gridLinePattern <= 10 ? live->gridLinePattern : -1);
    SetControlValue(kFrameGridWidthCombo, live->gridLineWidth <= 9 ? live->gridLineWidth : -1);
    const bool axesLocked = (live->userSetMask[0] & 0x04) != 0;
    EnableControl(kFrameAxesCombo, !axesLocked);
    EnableControl(kFrameAxesLabel, !axesLocked);
    ShowChoice(kFrameIndentHCombo, live->horizontalIndent <= 15 ? live->horizontalIndent : -1);
    ShowChoice(kFrameIndentVCombo, live->verticalIndent <= 15 ? live->verticalIndent : -1);
    // Either of the two bits locks both indents.
    const bool indentsLocked = (live->userSetMask[0] & 0x30) != 0;
    for (int id : {kFrameIndentHCombo, kFrameIndentVCombo, kFrameIndentHLabel, kFrameIndentVLabel}) EnableControl(id, !indentsLocked);
    // Sizes are kept in hundredths of an inch, so 450 is shown as 4.50.
    SetControlText(kFrameHeightEdit, FixedText(live->frameHeight / 100.0, 2));
    SetControlText(kFrameWidthEdit, FixedText(live->frameWidth / 100.0, 2));
    SetControlText(kFrameRatioEdit, FixedText(static_cast<double>(live->frameWidth) / live->frameHeight, 3));
    const bool applyAll = (GraphOptionsEditState().applyAllGroups & group) != 0;
    if (HasControl(ApplyAllBoxId())) SetControlValue(ApplyAllBoxId(), applyAll ? 1 : 0);
    // A pending apply-to-all counts as a modification even if nothing on this page has been
    // touched.
    if (applyAll) SetModified(true);
}

// After the height changes, the size that depends on it is worked out again: with automatic aspect
// the ratio is kept and gives a new width, otherwise the typed width is kept and the ratio text
// follows. Text that is not a number leaves the height alone, but the rest still runs. The method
// called here marks the page as edited.
void GrOptFramePage::HeightChanged(const std::string& text) {
    double inches = 0;
    if (ParseNumberText(text.substr(0, 5), &inches)) live->SetFrameHeightInches(inches);
    if (live->attributeFlags & 0x2) RatioChanged(ControlText(kFrameRatioEdit));
    else WidthChanged(ControlText(kFrameWidthEdit));
    GraphOptionsEditState().applyAllGroups |= 0x2000;
}

void GrOptFramePage::WidthChanged(const std::string& text) {
    double inches = 0;
    if (ParseNumberText(text.substr(0, 7), &inches)) live->SetFrameWidthInches(inches);
    // With automatic aspect the ratio is the user's own input, so it is not overwritten from the
    // rounded width.
    if (!(live->attributeFlags & 0x2))
        SetControlText(kFrameRatioEdit, FixedText(static_cast<double>(live->frameWidth) / live->frameHeight, 3));
    GraphOptionsEditState().applyAllGroups |= 0x2000;
    MarkEdited();
}

void GrOptFramePage::RatioChanged(const std::string& text) {
    double ratio = 0;
    if (ParseNumberText(text, &ratio)) {
        // The height is in hundredths, hence the division: ratio 1.5 at height 300 gives 4.5
        // inches. The tiny addition lifts a product that floating point leaves just under a
        // hundredth of an inch.
        live->SetFrameWidthInches(ratio * live->frameHeight / 100.0 + 0.000001);
        if (live->attributeFlags & 0x2) SetControlText(kFrameWidthEdit, FixedText(live->frameWidth / 100.0, 2));
        GraphOptionsEditState().applyAllGroups |= 0x2000;
    }
    MarkEdited();
}

// Cases that end in break have changed something and go on to mark the edit and redraw the lists.
// Those that return had nothing to store, or are size edits, whose own methods mark the page.
void GrOptFramePage::OnPageControl(const DialogControl& control) {
    // This is a reference into `live`, so setFlag and the shading case take effect at once.
    uint16_t& flags = live->attributeFlags;
    auto setFlag = [&flags](uint16_t bit, bool on) { flags = static_cast<uint16_t>(on ? flags | bit : flags & ~bit); };
    switch (control.id) {
    case kFrameFillShadingCombo:
    case kFrameBackgroundShadingCombo: {
        const int shift = control.id == kFrameFillShadingCombo ? 12 : 14;
        const int code = control.value == 1 || control.value == 2 ? control.value : 0;
        // Clears the field's two bits before putting in the code, so the other shading and the
        // single flags keep their values. With code 2 for the background, 0x5000 becomes 0x9000.
        flags = static_cast<uint16_t>((flags & ~(0x3u << shift)) | (static_cast<unsigned>(code) << shift));
        break;
    }
    case kFrameGrayscaleCheck: setFlag(0x10, !control.value); break;
    case kFrameScreenOnlyCheck: setFlag(0x20, control.value != 0); break;
    case kFrameAxesCombo:
        if (control.value < 0) return;
        live->frameCode = static_cast<uint8_t>(control.value);
        break;
    case kFrameBorderWidthCombo:
        if (control.value < 0) return;
        live->frameLineWidth = static_cast<uint8_t>(control.value);
        break;
    case kFrameIndentHCombo:
    case kFrameIndentVCombo:
        if (control.value < 0) return;
        (control.id == kFrameIndentHCombo ? live->horizontalIndent : live->verticalIndent) = static_cast<uint8_t>(control.value);
        break;
    case kFrameGridPatternCombo:
        if (control.value < 0) return;
        live->gridLinePattern = static_cast<uint8_t>(control.value);
        break;
    case kFrameGridWidthCombo:
        if (control.value < 0) return;
        live->gridLineWidth = static_cast<uint8_t>(control.value);
        break;
    case kFrameGridLeftCheck:
    case kFrameGridRightCheck:
    case kFrameGridBottomCheck:
    case kFrameGridTopCheck:
        for (int axis = 0; axis < 4; ++axis)
            if (kGridChecks[axis] == control.id) live->axes[static_cast<size_t>(axis)].SetGrid(control.value);
        break;
    case kFrameAutoAspectRadio:
    case kFrameInchesRadio:
    case kFrameAutoReduceCheck:
        // A radio button being switched off is ignored, since the one switched on carries the
        // choice. The check box is let through, as unticking it is a real change.
        if (!control.value && control.id != kFrameAutoReduceCheck) return;
        if (!SizeLocked()) {
            if (control.id == kFrameAutoReduceCheck) setFlag(0x4, control.value != 0);
            else setFlag(0x2, control.id == kFrameAutoAspectRadio);
        }
        GraphOptionsEditState().applyAllGroups |= 0x2000;
        // Reloading opens the edits that fit the new aspect mode. With a locked size, where the
        // flags were left as they were, it also puts the pressed control back to the stored state.
        LoadControls();
        break;
    case kFrameHeightEdit: HeightChanged(control.text); return;
    case kFrameWidthEdit: WidthChanged(control.text); return;
    case kFrameRatioEdit: RatioChanged(control.text); return;
    default: return;
    }
    MarkEdited();
    RedrawCombos();
}

bool GrOptFramePage::OnApply() {
    // If the graph is part of a multiple graph, that graph gets this page's background colour too,
    // before the base class applies the page.
    if (Graph* multiple = MultipleGraphOf(graph)) SetMultipleBackground(multiple, live->backgroundColor);
    return GrOptPage::OnApply();
}

