// The Line/Symbol, Fill Area and BoxPlot pages: one element's styles at a time, the bar options and the box-plot parts.
#include "ui/graph/element_style_pages.h"

#include <array>
#include <cstring>

#include "graph/graph.h"
#include "ui/graph/element_display_lists.h"
#include "ui/graph/graph_option_pages.h"
#include "ui/graph/graph_sheet_support.h"

namespace {

// Moves one element's styles between the live attributes and the dialog controls, for lines, bars
// and box-plot parts. On each page OnInitDialog builds the combos and the picture list,
// LoadControls copies the stored values into the controls, and OnPageControl writes an accepted
// value back and marks the page edited. The current element, selectedElement or element_, is the
// state both directions share, so it must be right before either runs. A value that a combo has no
// entry for is loaded as -1, and the combo handlers ignore negative values, so showing such a
// value does not overwrite it.
constexpr uint8_t kOffBit = 0x80;
const std::vector<std::string> kSymbolSizes{"X-Small", "Small", "Medium", "Large", "X-Large", "2X-Large", "3X-Large",
                                            "4X-Large"};
// The values are also positions in the use combo, so they must keep the order in which
// OnInitDialog adds its items.
enum LineUse { kLineOnly = 0, kSymbolOnly = 1, kLineAndSymbol = 2 };

// The top bit means off and the low seven bits keep the code, so a part that is hidden and shown
// again gets its old style back: 0x05 turned off is 0x85, turned on it is 0x05.
void Turn(uint8_t& field, bool on) { field = static_cast<uint8_t>(on ? field & ~kOffBit : field | kOffBit); }

// The box-plot bytes: widths 0-4, style codes 5-9 (bit 7 hides the part),
// symbol sizes of mean, near and far 10-12, the box flags 13.
constexpr size_t kStyleByte = 5;
constexpr size_t kSizeByte = 10;
constexpr size_t kFlagsByte = 13;
// Indexed by element number minus one, since element 0, the box, has no check box here.
constexpr int kBoxShowChecks[4] = {kBoxPlotMedianCheck, kBoxPlotMeanCheck, kBoxPlotNearCheck, kBoxPlotFarCheck};

}  // namespace

// --- line and symbol ----------------------------------------------------------------------

GrOptLines::GrOptLines(GraphPropertySheet* sheet_, const char* templateName, TBaseWindow* owner, Graph* graph_,
                       const GraphSnapshot* snapshot_)
    : GrOptSerSelectPage(sheet_, templateName, owner, graph_, snapshot_, 0x2, 0) {
    // The same class serves two templates; the global one shows the label controls whatever the
    // symbol is.
    global = std::strcmp(templateName, "GR_GlobalLines") == 0;
    fontRecord = &live->dataLabelFont;
    fontColor = &selectedElement->color;
}

// Without a graph there are no rows, which makes LoadControls select row 0 and disable the list.
int GrOptLines::GetRowCount() { return graph ? ElementCountOf(graph) : 0; }

int GrOptLines::OnInitDialog() {
    SetRowList<LineDisplayList>(kStyleList, graph);
    AddCombo<LPatCombo>(this, kStylePatternCombo, nullptr)->InsertItems(11, 16);
    AddCombo<LColorCombo>(this, 1, kStyleColorCombo, nullptr, nullptr, nullptr);
    AddCombo<LWidthCombo>(this, kStyleWidthCombo, nullptr)->InsertItems(11, 16);
    // The symbol combo is given the address of this copy, so it is filled first and then kept in
    // step by LoadControls and SetOwnerColor.
    symbolColor_ = selectedElement->color;
    AddCombo<LSymbolCombo>(this, kStyleSymbolCombo, &symbolColor_)->InsertItems(14, 16);
    SetControlItems(kLinesUseCombo, {"Line only", "Symbol only", "Line & Symbol"});
    SetControlItems(kLinesSymbolSizeCombo, kSymbolSizes);
    return GrOptSerSelectPage::OnInitDialog();
}

void GrOptLines::ShowUse() {
    const GraphElementStyle& e = *selectedElement;
    // The symbol bit is tested first, so an element with both parts off shows as line only.
    ShowChoice(kLinesUseCombo, (e.symbol & kOffBit) ? kLineOnly : (e.linePattern & kOffBit) ? kSymbolOnly : kLineAndSymbol);
}

void GrOptLines::LoadControls() {
    const int rows = GetRowCount();
    // The row kept from before can lie past the end of the list. This comes before the reference
    // below is taken, so that the controls show the element that is selected afterwards.
    if (selectedRow >= rows) SelectRow(0);
    EnableControl(kStyleList, rows > 0);
    const GraphElementStyle& e = *selectedElement;
    // Selection can move to another element, so the font colour pointer is set again on each load.
    fontColor = &selectedElement->color;
    const int symbol = e.symbol & 0x7F;
    // Off the global page, the label group and font button appear only for a visible symbol with
    // code 12 or 13; 0x8C has code 12 but is off, so they stay hidden.
    const bool labels = global || (!(e.symbol & kOffBit) && (symbol == 12 || symbol == 13));
    ShowControl(kLinesObsLabelGroup, labels ? kShowNormal : kShowHide);
    ShowControl(kFontButton, labels ? kShowNormal : kShowHide);
    SetControlValue(kStylePatternCombo, (e.linePattern & 0x7F) <= 10 ? e.linePattern & 0x7F : -1);
    SetControlValue(kStyleWidthCombo, e.lineWidth <= 10 ? e.lineWidth : -1);
    SetControlValue(kStyleSymbolCombo, symbol <= 13 ? symbol : -1);
    ShowChoice(kLinesSymbolSizeCombo, e.symbolSize <= 7 ? e.symbolSize : -1);
    ShowUse();
    // Solid takes precedence if both fields are set; neither set means automatic.
    CheckRadio(*this, {kLinesAutoRadio, kSolidAlwaysCheck, kPatternAlwaysCheck},
               live->solidLines ? 1 : live->patterns ? 2 : 0);
    symbolColor_ = e.color;
    LoadRowList();
}

uint32_t GrOptLines::GetOwnerColor(int) { return selectedElement->color; }

void GrOptLines::SetOwnerColor(int, uint32_t colour) {
    selectedElement->color = colour;
    symbolColor_ = colour;
}

void GrOptLines::OnPageControl(const DialogControl& control) {
    if (PickedRow(control)) return;
    GraphElementStyle& e = *selectedElement;
    // Choosing a style for a part that is off turns both parts on. With linePattern 0x83, picking
    // pattern 5 first clears the top bit of both fields and then stores 0x05, so the use becomes
    // line and symbol. If the part is already on, the other one is left as it is.
    auto bothOnWhenOff = [&e](uint8_t field) {
        if (field & kOffBit) {
            Turn(e.linePattern, true);
            Turn(e.symbol, true);
        }
    };
    switch (control.id) {
    case kLinesAutoRadio:
    case kSolidAlwaysCheck:
    case kPatternAlwaysCheck:
        // A button reporting that it was cleared changes nothing; only the one being set carries
        // the choice.
        if (!control.value) return;
        live->solidLines = control.id == kSolidAlwaysCheck ? 1 : 0;
        live->patterns = control.id == kPatternAlwaysCheck ? 1 : 0;
        CheckRadio(*this, {kLinesAutoRadio, kSolidAlwaysCheck, kPatternAlwaysCheck},
                   live->solidLines ? 1 : live->patterns ? 2 : 0);
        break;
    case kLinesUseCombo:
        if (control.value < 0) return;
        // Each part is off in just one of the three uses, so two independent tests cover them all.
        // The reload then updates the label controls, which depend on the symbol being visible.
        Turn(e.linePattern, control.value != kSymbolOnly);
        Turn(e.symbol, control.value != kLineOnly);
        LoadControls();
        break;
    case kStyleWidthCombo:
        if (control.value < 0 || control.value > 23) return;
        e.lineWidth = static_cast<uint8_t>(control.value);
        break;
    case kStylePatternCombo:
        if (control.value < 0) return;
        bothOnWhenOff(e.linePattern);
        e.linePattern = static_cast<uint8_t>((e.linePattern & kOffBit) | (control.value & 0x7F));
        ShowUse();
        break;
    case kStyleSymbolCombo:
        if (control.value < 0) return;
        bothOnWhenOff(e.symbol);
        e.symbol = static_cast<uint8_t>((e.symbol & kOffBit) | (control.value & 0x7F));
        MarkEdited();
        // A new symbol can show or hide the label controls and may have changed the use, so
        // everything is reloaded instead of only the use combo.
        LoadControls();
        InvalidateOwner();
        return;
    case kLinesSymbolSizeCombo:
        if (control.value < 0 || control.value > 15) return;
        bothOnWhenOff(e.symbol);
        e.symbolSize = static_cast<uint8_t>(control.value);
        MarkEdited();
        LoadControls();
        InvalidateOwner();
        return;
    default: return;
    }
    MarkEdited();
    InvalidateOwner();
}

bool GrOptLines::OnCommand(int id) {
    if (id != kFontButton || !HasControl(id)) return GrOptSerSelectPage::OnCommand(id);
    // The pointer is aimed at the current element before the font command runs, and the reload
    // afterwards picks up a changed colour.
    fontColor = &selectedElement->color;
    OnFontButton();
    LoadControls();
    return true;
}

// --- fill area ----------------------------------------------------------------------------

GrOptBars::GrOptBars(GraphPropertySheet* sheet_, TBaseWindow* owner, Graph* graph_, const GraphSnapshot* snapshot_)
    : GrOptSerSelectPage(sheet_, "GR_OptionBars", owner, graph_, snapshot_, 0x4, 0) {}

int GrOptBars::GetRowCount() { return graph ? FillElementCountOf(graph) : 0; }

int GrOptBars::OnInitDialog() {
    SetRowList<BarDisplayList>(kStyleList)->rowHeight = 32;
    AddCombo<LColorCombo>(this, 0, kStyleColorCombo, nullptr, nullptr, nullptr);
    AddCombo<LGrayShadeCombo>(this, kStylePatternCombo, nullptr)->InsertItems(15, 16);
    AddCombo<LHatchCombo>(this, kStyleSymbolCombo, nullptr)->InsertItems(7, 16);
    SetControlItems(kFillStyleCombo, {"Solid color bars", "3D rounded bars", "Fade: dark at zero", "Fade: light at zero"});
    SelectRow(0);
    return GrOptSerSelectPage::OnInitDialog();
}

void GrOptBars::LoadControls() {
    const int rows = GetRowCount();
    if (selectedRow >= rows) SelectRow(0);
    EnableControl(kStyleList, rows > 0);
    const GraphElementStyle& e = *selectedElement;
    SetControlValue(kStylePatternCombo, e.fillGray <= 14 ? e.fillGray : -1);
    SetControlValue(kStyleSymbolCombo, e.fillHatch <= 6 ? e.fillHatch : -1);
    const uint16_t flags = live->barFlags;
    CheckRadio(*this, {kFillLabelAboveRadio, kFillLabelInRadio, kFillNoLabelsRadio},
               (flags & 0x100) ? 0 : (flags & 0x200) ? 1 : 2);
    ShowChoice(kFillStyleCombo, flags & 0x3);
    SetControlValue(kFillSpaceCheck, (flags & 0x2000) ? 1 : 0);
    SetControlValue(kFillPieLabelsCheck, (flags & 0x400) ? 1 : 0);
    SetControlValue(kFillOutlineBarsCheck, (flags & 0x800) ? 1 : 0);
    SetControlValue(kFillOutlineAreasCheck, (flags & 0x1000) ? 1 : 0);
    SetControlValue(kFillOutlineBandsCheck, (flags & 0x8000) ? 1 : 0);
    LoadRowList();
}

uint32_t GrOptBars::GetOwnerColor(int) { return selectedElement->fillColor; }
void GrOptBars::SetOwnerColor(int, uint32_t colour) { selectedElement->fillColor = colour; }

void GrOptBars::OnPageControl(const DialogControl& control) {
    if (PickedRow(control)) return;
    uint16_t& flags = live->barFlags;
    auto setFlag = [&flags](unsigned bit, bool on) { flags = static_cast<uint16_t>(on ? flags | bit : flags & ~bit); };
    switch (control.id) {
    case kFillStyleCombo:
        if (control.value < 0) return;
        // Only the two low bits hold the bar style, so the other options survive: 0x2102 with
        // style 3 chosen becomes 0x2103.
        flags = static_cast<uint16_t>((flags & ~0x3u) | (static_cast<unsigned>(control.value) & 0x3u));
        break;
    case kFillLabelAboveRadio:
    case kFillLabelInRadio:
    case kFillNoLabelsRadio:
        if (!control.value) return;
        // Both bits are written for each choice, so at most one stays set and the no-labels button
        // clears both.
        setFlag(0x100, control.id == kFillLabelAboveRadio);
        setFlag(0x200, control.id == kFillLabelInRadio);
        CheckRadio(*this, {kFillLabelAboveRadio, kFillLabelInRadio, kFillNoLabelsRadio},
                   (flags & 0x100) ? 0 : (flags & 0x200) ? 1 : 2);
        break;
    case kFillSpaceCheck: setFlag(0x2000, control.value != 0); break;
    case kFillPieLabelsCheck: setFlag(0x400, control.value != 0); break;
    case kFillOutlineBarsCheck: setFlag(0x800, control.value != 0); break;
    case kFillOutlineAreasCheck: setFlag(0x1000, control.value != 0); break;
    case kFillOutlineBandsCheck: setFlag(0x8000, control.value != 0); break;
    case kStylePatternCombo:
        if (control.value < 0 || control.value > 15) return;
        selectedElement->fillGray = static_cast<uint8_t>(control.value);
        break;
    case kStyleSymbolCombo:
        if (control.value < 0) return;
        selectedElement->fillHatch = static_cast<uint8_t>(control.value);
        break;
    default: return;
    }
    MarkEdited();
    InvalidateOwner();
}

// --- box plot -----------------------------------------------------------------------------

GrOptBoxPlot::GrOptBoxPlot(GraphPropertySheet* sheet_, TBaseWindow* owner, Graph* graph_,
                           const GraphSnapshot* snapshot_)
    : GrOptPage(sheet_, "GR_OptionBoxplot", owner, graph_, snapshot_, 0x100) {}

// Defined here, where the class of the held picture list is complete, as deleting it requires.
GrOptBoxPlot::~GrOptBoxPlot() = default;

int GrOptBoxPlot::OnInitDialog() {
    SetControlItems(kBoxElementList, {"Box & Whisker", "Median", "Mean", "Near outliers", "Far outliers"});
    SetControlValue(kBoxElementList, 0);
    AddCombo<LPatCombo>(this, kStylePatternCombo, nullptr)->InsertItems(11, 16);
    AddCombo<LColorCombo>(this, 2, kStyleColorCombo, nullptr, nullptr, nullptr);
    AddCombo<LWidthCombo>(this, kStyleWidthCombo, nullptr)->InsertItems(11, 16);
    AddCombo<LSymbolCombo>(this, kStyleSymbolCombo, nullptr)->InsertItems(12, 16);
    picture_ = std::make_unique<BoxPlotDisplayList>(this, kBoxPictureList, live, kBoxElementList);
    // The list takes its rows from the control's items, so one item gives the single box plot
    // picture.
    SetControlItems(kBoxPictureList, {std::string()});
    SetControlItems(kLinesSymbolSizeCombo, kSymbolSizes);
    EnableControl(kStyleSymbolCombo, 0);
    return GrOptPage::OnInitDialog();
}

bool GrOptBoxPlot::OutliersAvailable() const {
    // Both type tests read bits 20 to 27: this one looks for 2 in the page's own attributes and
    // needs no graph, the loop looks for 5 in each graph's.
    if ((live->Pair(0).type & 0x0FF00000u) == 0x200000u) return true;
    if (!graph) return false;
    std::vector<Graph*> boxes{graph};
    // A multiple graph is judged by its members, and one suitable member is enough.
    if (graph->IsMultiple()) boxes = MemberGraphs(graph);
    for (Graph* box : boxes) {
        const GrAttributes& set = *box->GetAttributes();
        if (((set.Pair(0).type >> 20) & 0xFF) != 5) continue;
        // A graph with no creation options counts the same as one whose box option is 0.
        if (!set.creationOptions || set.creationOptions->boxOption != 0) return true;
    }
    return false;
}

void GrOptBoxPlot::LoadControls() {
    const std::array<uint8_t, 14>& bytes = live->boxPlotBytes;
    const bool outliers = OutliersAvailable();
    for (int part = 1; part <= 4; ++part) {
        const bool shown = !(bytes[kStyleByte + static_cast<size_t>(part)] & kOffBit);
        const int id = kBoxShowChecks[part - 1];
        // Without outliers, parts 3 and 4 show unchecked and disabled, but their stored bits are
        // not touched, so the choice returns once outliers are available.
        SetControlValue(id, shown && (part < 3 || outliers) ? 1 : 0);
        if (part >= 3) EnableControl(id, outliers);
    }
    // These two bits hide their part, so the check box shows the inverse. Flags 0x16 mean whiskers
    // hidden, staples shown, width by count (bits 2-3 hold 1) and a notch (bits 0-1 hold 2).
    SetControlValue(kBoxPlotWhiskersCheck, (bytes[kFlagsByte] & 0x10) ? 0 : 1);
    SetControlValue(kBoxPlotStaplesCheck, (bytes[kFlagsByte] & 0x20) ? 0 : 1);
    CheckRadio(*this, {kBoxFixedRadio, kBoxByCountRadio, kBoxBySqrtRadio}, (bytes[kFlagsByte] >> 2) & 0x3);
    CheckRadio(*this, {kBoxNoConfidenceRadio, kBoxShadeRadio, kBoxNotchRadio}, bytes[kFlagsByte] & 0x3);
    const size_t e = static_cast<size_t>(element_);
    const int style = bytes[kStyleByte + e] & 0x7F;
    // One style byte serves both combos: a line pattern for elements 0 and 1, a symbol for 2 to 4.
    // The combo that does not apply gets -1.
    SetControlValue(kStylePatternCombo, element_ < 2 && style <= 10 ? style : -1);
    SetControlValue(kStyleSymbolCombo, element_ >= 2 && style <= 11 ? style : -1);
    SetControlValue(kStyleWidthCombo, bytes[e] <= 10 ? bytes[e] : -1);
    // Sizes exist only from element 2 on, so element 3 reads byte 11. Without the guard, elements
    // 0 and 1 would land on style bytes 8 and 9.
    if (element_ >= 2) ShowChoice(kLinesSymbolSizeCombo, bytes[kSizeByte + e - 2] <= 7 ? bytes[kSizeByte + e - 2] : -1);
    EnableForElement(element_);
    if (picture_) picture_->Redraw();
}

void GrOptBoxPlot::EnableForElement(int n) {
    const bool symbol = n >= 2;
    EnableControl(kStylePatternCombo, !symbol);
    EnableControl(kStyleSymbolCombo, symbol);
    EnableControl(kLinesSymbolSizeCombo, symbol);
}

void GrOptBoxPlot::SelectElement(int n) {
    // The number indexes the style and colour arrays, so anything outside 0 to 4 leaves the
    // selection alone. It is stored before the reload because LoadControls and GetOwnerColor read
    // it.
    if (n < 0 || n > 4) return;
    element_ = n;
    SetControlValue(kBoxElementList, n);
    LoadControls();
    RedrawCombos();
}

uint32_t GrOptBoxPlot::GetOwnerColor(int) { return live->boxPlotColors[static_cast<size_t>(element_)]; }
void GrOptBoxPlot::SetOwnerColor(int, uint32_t colour) { live->SetBoxPlotElementColor(element_, colour); }

platform::DeviceContext* GrOptBoxPlot::ItemPicture(int controlId, int item) const {
    if (picture_ && controlId == picture_->ControlId()) return picture_->Picture(item);
    return GrOptPage::ItemPicture(controlId, item);
}

void GrOptBoxPlot::InvalidateOwner() {
    GrOptPage::InvalidateOwner();
    // The picture is drawn from the same attributes, so it goes out of date together with the
    // owner.
    if (picture_) picture_->Redraw();
}

void GrOptBoxPlot::OnPageControl(const DialogControl& control) {
    std::array<uint8_t, 14>& bytes = live->boxPlotBytes;
    // The value must already be shifted into the mask's position. Flags 0x16 with the square-root
    // width become (0x16 & ~0xC) | 0x8 = 0x1A, keeping the whisker and confidence bits.
    auto setFlags = [&bytes](unsigned mask, unsigned value) {
        bytes[kFlagsByte] = static_cast<uint8_t>((bytes[kFlagsByte] & ~mask) | value);
    };
    bool repaint = true;
    switch (control.id) {
    // Choosing an element only changes what the page shows, so it returns before the page is
    // marked edited.
    case kBoxElementList: SelectElement(control.value); return;
    case kStylePatternCombo:
    case kStyleSymbolCombo:
        if (control.value < 0) return;
        live->SetBoxPlotElementStyle(element_, control.value);
        break;
    case kStyleWidthCombo:
        if (control.value < 0) return;
        live->SetBoxPlotPartWidth(element_, control.value);
        break;
    case kLinesSymbolSizeCombo:
        if (control.value < 0 || element_ < 2) return;
        bytes[kSizeByte + static_cast<size_t>(element_) - 2] = static_cast<uint8_t>(control.value);
        break;
    case kBoxPlotMedianCheck: live->SetBoxPlotPartShown(1, control.value); break;
    case kBoxPlotMeanCheck: live->SetBoxPlotPartShown(2, control.value); break;
    case kBoxPlotNearCheck: live->SetBoxPlotPartShown(3, control.value); break;
    case kBoxPlotFarCheck: live->SetBoxPlotPartShown(4, control.value); break;
    // Numbers 5 and 6 go beyond the five elements: whiskers and staples can be hidden but have no
    // style entry of their own in the element list.
    case kBoxPlotWhiskersCheck: live->SetBoxPlotPartShown(5, control.value); break;
    case kBoxPlotStaplesCheck: live->SetBoxPlotPartShown(6, control.value); break;
    case kBoxFixedRadio:
    case kBoxByCountRadio:
    case kBoxBySqrtRadio: {
        if (!control.value) return;
        const unsigned mode = control.id == kBoxFixedRadio ? 0 : control.id == kBoxByCountRadio ? 1 : 2;
        setFlags(0xC, mode << 2);
        CheckRadio(*this, {kBoxFixedRadio, kBoxByCountRadio, kBoxBySqrtRadio}, static_cast<int>(mode));
        // The width rule counts as an edit but skips InvalidateOwner, so the picture is not
        // rendered again.
        repaint = false;
        break;
    }
    case kBoxNoConfidenceRadio:
    case kBoxShadeRadio:
    case kBoxNotchRadio: {
        if (!control.value) return;
        const unsigned mode = control.id == kBoxNoConfidenceRadio ? 0 : control.id == kBoxShadeRadio ? 1 : 2;
        setFlags(0x3, mode);
        CheckRadio(*this, {kBoxNoConfidenceRadio, kBoxShadeRadio, kBoxNotchRadio}, static_cast<int>(mode));
        break;
    }
    default: return;
    }
    MarkEdited();
    if (repaint) InvalidateOwner();
}

