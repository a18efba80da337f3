// The Object, Exporting and Samples pages, and the export defaults record with its settings.
#include "ui/graph/global_option_pages.h"

#include <cstring>
#include <vector>

#include "graph/export/export_settings.h"
#include "graph/graph.h"
#include "ui/graph/graph_option_pages.h"
#include "ui/graph/graph_sheet_support.h"

namespace {

// Implements three property pages that edit graph-wide defaults. The object and samples pages show
// the fields behind live in LoadControls, and OnPageControl writes a change back and marks the
// page edited. The object page keeps its two requests about existing objects in the shared edit
// state instead. The exporting page works apart from both: it edits the sheet's export record
// through a reference and holds a copy of its own for undo. The string tables are indexed by the
// stored codes, so their order must not change.
const std::vector<std::string> kFileTypes{"Metafile  (*.wmf)",
                                          "Enhanced Metafile (*.emf)",
                                          "Encapsulated PostScript (*.eps)",
                                          "Bitmap (*.bmp)",
                                          "Graphics Interchange Format (*.gif)",
                                          "Joint Photographic Experts Group (*.jpg)",
                                          "Portable Network Graphics (*.png)"};
// Pixels must stay last: FillUnits drops it for vector types by taking just the first four
// entries.
const std::vector<std::string> kUnits{"inches", "cm", "points", "picas", "pixels"};
// The index is the kind kept in the low four bits of viewArrangement; kinds 3 and 4 each have a
// bounds table below.
const std::vector<std::string> kPanelKinds{"Stack cross section data", "Individual cross section graphs",
                                           "Combined cross section graphs", "Mean plus SD bounds",
                                           "Median plus extreme quantiles"};
// The index is the bounds value kept above the low four bits of viewArrangement; the quantile
// table is used the same way.
const std::vector<std::string> kSdBounds{"None", "1 Std.Dev.", "2 Std.Dev.", "3 Std.Dev."};
const std::vector<std::string> kQuantileBounds{"None",
                                               ".750 & .250 quantile",
                                               ".900 & .100 quantile",
                                               ".950 & .050 quantile",
                                               ".975 & .025 quantile",
                                               ".995 & .005 quantile",
                                               " Max &  Min"};
// Added to the two id bases to reach this page's own apply-to-all box and undo button.
constexpr int kExportPageIndex = 8;

}  // namespace

// --- object defaults ----------------------------------------------------------------------

GrObjectPage::GrObjectPage(GraphPropertySheet* sheet_, const char* templateName, TBaseWindow* owner, Graph* graph_,
                           const GraphSnapshot* snapshot_)
    : GrOptPage(sheet_, templateName, owner, graph_, snapshot_, 0x800) {
    // The template decides the mode; LoadControls then disables both checks about existing
    // objects.
    global = std::strcmp(templateName, "GR_GLOBALOBJECT") == 0;
    // These point into the live record rather than at copies, so it must stay in place as long as
    // the page uses them.
    fontRecord = &live->textFont;
    fontColor = &live->textColor;
    // The requests live outside the page. Without clearing them here, choices left by an earlier
    // page would show as already checked.
    GraphEditState& state = GraphOptionsEditState();
    state.pendingLineShadeToExisting = false;
    state.pendingTextToExisting = false;
    state.pendingTemplateGraph.clear();
}

// The colour combos get the address of their live colour. The pattern and width combos have no
// such link, so LoadControls and OnPageControl carry their values.
int GrObjectPage::OnInitDialog() {
    AddCombo<LColorCombo>(this, 0, kObjectShadeColorCombo, nullptr, &live->shadeColor, this);
    AddCombo<LColorCombo>(this, 0, kObjectLineColorCombo, nullptr, &live->lineColor, this);
    AddCombo<LColorCombo>(this, 0, kObjectFrameColorCombo, nullptr, &live->textFrameColor, this);
    AddCombo<LColorCombo>(this, 0, kObjectFillColorCombo, nullptr, &live->textFillColor, this);
    AddCombo<LPatCombo>(this, kObjectPatternCombo, nullptr)->InsertItems(11, 16);
    AddCombo<LWidthCombo>(this, kObjectWidthCombo, nullptr)->InsertItems(11, 16);
    return GrOptPage::OnInitDialog();
}

void GrObjectPage::LoadControls() {
    // The combo's entries are 0 to 10. A larger stored code shows as no selection and is kept
    // until the user picks an entry.
    SetControlValue(kObjectPatternCombo, live->linePattern <= 10 ? live->linePattern : -1);
    SetControlValue(kObjectWidthCombo, live->lineWidth <= 10 ? live->lineWidth : -1);
    const GraphEditState& state = GraphOptionsEditState();
    SetControlValue(kObjectLinesToExistingCheck, state.pendingLineShadeToExisting ? 1 : 0);
    SetControlValue(kObjectTextToExistingCheck, state.pendingTextToExisting ? 1 : 0);
    EnableControl(kObjectLinesToExistingCheck, !global);
    EnableControl(kObjectTextToExistingCheck, !global);
}

// The checks are read again on each activation, so they follow the shared edit state even if it
// changed while another page was in front.
bool GrObjectPage::OnSetActive() {
    const GraphEditState& state = GraphOptionsEditState();
    SetControlValue(kObjectLinesToExistingCheck, state.pendingLineShadeToExisting ? 1 : 0);
    SetControlValue(kObjectTextToExistingCheck, state.pendingTextToExisting ? 1 : 0);
    return GrOptPage::OnSetActive();
}

void GrObjectPage::OnPageControl(const DialogControl& control) {
    GraphEditState& state = GraphOptionsEditState();
    switch (control.id) {
    case kObjectLinesToExistingCheck: state.pendingLineShadeToExisting = control.value != 0; break;
    case kObjectTextToExistingCheck: state.pendingTextToExisting = control.value != 0; break;
    case kObjectPatternCombo:
        // No selection must neither reach the byte field, where -1 would become 255, nor count as
        // an edit.
        if (control.value < 0) return;
        live->linePattern = static_cast<uint8_t>(control.value);
        break;
    case kObjectWidthCombo:
        if (control.value < 0) return;
        live->lineWidth = static_cast<uint8_t>(control.value);
        break;
    default: return;
    }
    MarkEdited();
    RedrawCombos();
}

// --- export defaults ----------------------------------------------------------------------

namespace {

// A page without a sheet record still needs something for its reference to bind to. The fallback
// is one static record shared by such pages.
ExportDefaults& RecordOf(GraphPropertySheet* sheet) {
    static ExportDefaults detached;
    return sheet && sheet->exportDefaults ? *sheet->exportDefaults : detached;
}

}  // namespace

// The record_ member is declared before opened_ and so is bound before being copied; swapping the
// declarations would read an unbound reference.
GrMetafilePage::GrMetafilePage(GraphPropertySheet* sheet_, TBaseWindow* /*owner*/)
    : TPropertyPage(sheet_, "GR_GlobalMetafile"), record_(RecordOf(sheet_)), opened_(record_) {}

void GrMetafilePage::FillUnits() {
    const int count = IsBitmapFileType(record_.fileType) ? 5 : 4;
    // Pixels (4) would lie past the end of a four-entry list, so the record itself is corrected
    // before the list is filled and selected.
    if (record_.units >= count) record_.units = kUnitInches;
    SetControlItems(kExportUnitsList, std::vector<std::string>(kUnits.begin(), kUnits.begin() + count));
    SetControlValue(kExportUnitsList, record_.units);
}

int GrMetafilePage::OnInitDialog() {
    const int result = TPropertyPage::OnInitDialog();
    // The apply-to-all box has no use on this page, and undo stays disabled until the first
    // change.
    ShowControl(kApplyAllBoxBase + kExportPageIndex, kShowHide);
    EnableControl(kUndoEditsBase + kExportPageIndex, 0);
    SetControlItems(kExportTypeList, kFileTypes);
    DoDataExchange(false);
    return result;
}

bool GrMetafilePage::DoDataExchange(bool save) {
    if (save) {
        // A list without a selection leaves the record's value alone.
        const int type = Control(kExportTypeList).value;
        if (type >= 0) record_.fileType = type;
        const int unit = Control(kExportUnitsList).value;
        if (unit >= 0) record_.units = unit;
    } else {
        SetControlValue(kExportTypeList, record_.fileType);
        // The type must already be in the record, since it decides which units are offered.
        FillUnits();
    }
    ExchangeCheck(*this, save, kExportBoundingBoxCheck, record_.boundingBox);
    ExchangeCheck(*this, save, kExportKernCheck, record_.kernText);
    ExchangeCheck(*this, save, kExportSingleBlockCheck, record_.singleBlockLabels);
    ExchangeCheck(*this, save, kExportColorCheck, record_.useColor);
    ExchangeCheck(*this, save, kExportOptionsOnCopyCheck, record_.showOptionsOnCopy);
    return true;
}

void GrMetafilePage::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
    case kExportTypeList:
    case kExportUnitsList:
    case kExportBoundingBoxCheck:
    case kExportKernCheck:
    case kExportSingleBlockCheck:
    case kExportColorCheck:
    case kExportOptionsOnCopyCheck:
        EnableControl(kUndoEditsBase + kExportPageIndex, 1);
        // All the controls are read, not just the changed one. This has to come before FillUnits,
        // which judges the unit by the new file type.
        DoDataExchange(true);
        // A vector type has no pixels: the unit falls back to inches.
        FillUnits();
        SetModified(true);
        return;
    default: TPropertyPage::OnControlChanged(control);
    }
}

// A single undo goes back to the values the page was constructed with, however many edits were
// made since.
bool GrMetafilePage::OnCommand(int id) {
    if (id != kUndoEditsBase + kExportPageIndex) return TPropertyPage::OnCommand(id);
    EnableControl(id, 0);
    // Assigning through the reference rolls back the sheet's record, not just the page; the
    // controls are then loaded from it.
    record_ = opened_;
    DoDataExchange(false);
    return true;
}

// --- samples ------------------------------------------------------------------------------

GrSamplePage::GrSamplePage(GraphPropertySheet* sheet_, TBaseWindow* owner, Graph* graph_,
                           const GraphSnapshot* snapshot_)
    : GrOptPage(sheet_, "GR_GlobalSample1", owner, graph_, snapshot_, 0x40) {}

int GrSamplePage::OnInitDialog() {
    SetControlItems(kSamplePanelList, kPanelKinds);
    return GrOptPage::OnInitDialog();
}

void GrSamplePage::LoadControls() {
    const uint8_t mode = live->connectMode;
    // Bit 0x1 is pad and 0x4 is segment, with pad winning if both are set and drop meaning
    // neither. Mode 0x6 shows segment with the connect box checked.
    CheckRadio(*this, {kSampleDropRadio, kSamplePadRadio, kSampleSegmentRadio},
               (mode & 0x1) ? 1 : (mode & 0x4) ? 2 : 0);
    SetControlValue(kSampleConnectCheck, (mode & 0x2) ? 1 : 0);
    // The low four bits are the panel kind and the rest the bounds entry: 0x23 is kind 3 with "2
    // Std.Dev.".
    const int kind = live->viewArrangement & 0xF;
    const int bounds = live->viewArrangement >> 4;
    ShowChoice(kSamplePanelList, kind <= 4 ? kind : -1);
    // Emptied first, so that kinds without bounds do not keep the previous kind's entries.
    SetControlItems(kSampleBoundsCombo, {});
    const bool withBounds = kind == 3 || kind == 4;
    if (withBounds) {
        const std::vector<std::string>& items = kind == 3 ? kSdBounds : kQuantileBounds;
        SetControlItems(kSampleBoundsCombo, items);
        SetControlText(kSampleBoundsLabel, kind == 3 ? "Number of Std. Deviations" : "Extreme quantiles");
        ShowChoice(kSampleBoundsCombo, bounds);
    }
    EnableControl(kSampleBoundsCombo, withBounds);
    EnableControl(kSampleBoundsLabel, withBounds);
}

void GrSamplePage::OnPageControl(const DialogControl& control) {
    switch (control.id) {
    case kSampleDropRadio:
    case kSamplePadRadio:
    case kSampleSegmentRadio:
    case kSampleConnectCheck: {
        if (control.id != kSampleConnectCheck) {
            // A radio reporting that it was switched off is ignored; the one switched on does the
            // work.
            if (!control.value) return;
            CheckRadio(*this, {kSampleDropRadio, kSamplePadRadio, kSampleSegmentRadio},
                       control.id == kSampleDropRadio ? 0 : control.id == kSamplePadRadio ? 1 : 2);
        }
        // The whole byte is rebuilt from the controls, so CheckRadio must have settled the group
        // first. Pad with connect gives 0x3.
        live->connectMode = static_cast<uint8_t>((Control(kSamplePadRadio).value ? 0x1 : 0) |
                                                 (Control(kSampleConnectCheck).value ? 0x2 : 0) |
                                                 (Control(kSampleSegmentRadio).value ? 0x4 : 0));
        break;
    }
    case kSamplePanelList:
        // Choosing the current kind again returns early and so keeps its bounds.
        if (control.value < 0 || control.value == (live->viewArrangement & 0xF)) return;
        // A new kind drops the bounds to 0, "None", because the same index means something else in
        // the other table. LoadControls then swaps the list.
        live->viewArrangement = static_cast<uint16_t>(control.value);
        LoadControls();
        break;
    case kSampleBoundsCombo:
        if (control.value < 0) return;
        // The kind is kept and only the bounds are replaced: kind 4 with the last quantile entry,
        // 6, becomes 0x64.
        live->viewArrangement = static_cast<uint16_t>((live->viewArrangement & 0xF) | (control.value << 4));
        break;
    default: return;
    }
    MarkEdited();
}

