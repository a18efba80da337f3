// The pages of the graph options sheet: templates, and the frame, line, fill, axis, legend, box plot and object pages over the style lists and display lists.
#include "ui/graph/graph_option_pages.h"

#include <string>
#include <vector>

#include "graph/graph.h"
#include "ui/dialog_template.h"
#include "ui/graph/element_display_lists.h"
#include "ui/graph/graph_init_page.h"
#include "ui/graph/graph_sheet_support.h"
#include "ui/graph/graph_template_page.h"

namespace {

const char* const kApplyAllText = "Apply page to all graphs   ( local options used if unchecked )";

// A page template: the page's own controls, then its standard ones.
struct PageTemplateBuilder {
    DialogTemplate t;
    PageTemplateBuilder(const char* name, uint32_t group) {
        t.name = name;
        t.caption = "Graph Options";
        t.clientWidth = 420;
        t.clientHeight = 300;
        const int index = PageIndexOfGroup(group);
        if (group != kTemplateGroup)
            Add(kApplyAllBoxBase + index, ControlKind::kCheckBox, kApplyAllText, 10, 270, 300, 14);
        Add(kUndoEditsBase + index, ControlKind::kButton, "Undo Edits", 330, 268, 80, 18);
    }
    PageTemplateBuilder& Add(int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
        return *this;
    }
    void Register() { RegisterDialogTemplate(t); }
};

void AddSeriesList(PageTemplateBuilder& b, int listId) {
    b.Add(kSeriesCaption, ControlKind::kStatic, "", 10, 10, 150, 12);
    b.Add(listId, ControlKind::kListBox, "", 10, 26, 300, 150);
}

// --- frame ------------------------------------------------------------------------------

class FramePage : public GrOptPage {
public:
    using GrOptPage::GrOptPage;
    int OnInitDialog() override {
        AddCombo<LColorCombo>(this, 0, kFrameBackgroundCombo, nullptr, &live->backgroundColor, this);
        AddCombo<LColorCombo>(this, 0, kFrameColorCombo, nullptr, &live->frameColor, this);
        AddCombo<FrameCombo>(this, kFrameAxesCombo)->InsertItems(17, 18);
        return GrOptPage::OnInitDialog();
    }
    void LoadControls() override { SetControlValue(kFrameAxesCombo, live->frameCode); }

protected:
    void OnPageControl(const DialogControl& control) override {
        if (control.id != kFrameAxesCombo || control.value < 0) return;
        live->frameCode = static_cast<uint8_t>(control.value);
        MarkEdited();
        Combo(kFrameAxesCombo)->Redraw();
    }
};

// --- line and symbol --------------------------------------------------------------------

class LinesPage : public GrOptSerSelectPage {
public:
    LinesPage(GraphPropertySheet* s, const char* name, TBaseWindow* w, Graph* g, const GraphSnapshot* snap)
        : GrOptSerSelectPage(s, name, w, g, snap, 0x2, 0) {}
    int OnInitDialog() override {
        AddCombo<LColorCombo>(this, 1, kLinesColorCombo, nullptr, nullptr, nullptr);
        AddCombo<LPatCombo>(this, kLinesPatternCombo, nullptr)->InsertItems(12, 16);
        AddCombo<LWidthCombo>(this, kLinesWidthCombo, nullptr)->InsertItems(13, 18);
        symbolColor_ = selectedElement->color;
        AddCombo<LSymbolCombo>(this, kLinesSymbolCombo, &symbolColor_)->InsertItems(14, 16);
        SetRowList<LineDisplayList>(kLinesList, graph);
        return GrOptSerSelectPage::OnInitDialog();
    }
    void LoadControls() override {
        SetControlValue(kSolidAlwaysCheck, live->solidLines ? 1 : 0);
        SetControlValue(kPatternAlwaysCheck, live->patterns ? 1 : 0);
        SetControlValue(kLinesPatternCombo, selectedElement->linePattern & 0x80 ? 11 : selectedElement->linePattern);
        SetControlValue(kLinesWidthCombo, selectedElement->lineWidth < 13 ? selectedElement->lineWidth : -1);
        SetControlValue(kLinesSymbolCombo, selectedElement->symbol & 0x80 ? -1 : selectedElement->symbol & 0x7F);
        symbolColor_ = selectedElement->color;
        LoadRowList();
    }
    uint32_t GetOwnerColor(int) override { return selectedElement->color; }
    void SetOwnerColor(int, uint32_t colour) override {
        selectedElement->color = colour;
        symbolColor_ = colour;
    }

protected:
    void OnPageControl(const DialogControl& control) override {
        if (PickedRow(control)) return;
        GraphElementStyle& e = *selectedElement;
        switch (control.id) {
        case kLinesPatternCombo:
            if (control.value < 0) return;
            e.linePattern = static_cast<uint8_t>(control.value == 11 ? (e.linePattern | 0x80) : control.value);
            break;
        case kLinesWidthCombo:
            if (control.value < 0) return;
            e.lineWidth = static_cast<uint8_t>(control.value);
            break;
        case kLinesSymbolCombo:
            if (control.value < 0) return;
            e.symbol = static_cast<uint8_t>(control.value);
            break;
        case kSolidAlwaysCheck: live->solidLines = static_cast<uint8_t>(control.value); break;
        case kPatternAlwaysCheck: live->patterns = static_cast<uint8_t>(control.value); break;
        default: return;
        }
        MarkEdited();
        InvalidateOwner();
    }

private:
    uint32_t symbolColor_ = 0;
};

// --- fill area --------------------------------------------------------------------------

class FillPage : public GrOptSerSelectPage {
public:
    FillPage(GraphPropertySheet* s, const char* name, TBaseWindow* w, Graph* g, const GraphSnapshot* snap)
        : GrOptSerSelectPage(s, name, w, g, snap, 0x4, 0) {}
    int OnInitDialog() override {
        AddCombo<LColorCombo>(this, 0, kFillColorCombo, nullptr, nullptr, nullptr);
        AddCombo<LGrayShadeCombo>(this, kFillShadeCombo, nullptr)->InsertItems(17, 16);
        AddCombo<LHatchCombo>(this, kFillHatchCombo, nullptr)->InsertItems(7, 16);
        SetRowList<BarDisplayList>(kFillList)->rowHeight = 32;
        return GrOptSerSelectPage::OnInitDialog();
    }
    void LoadControls() override {
        SetControlValue(kFillShadeCombo, selectedElement->fillGray <= 16 ? selectedElement->fillGray : -1);
        SetControlValue(kFillHatchCombo, selectedElement->fillHatch % 7);
        LoadRowList();
    }
    uint32_t GetOwnerColor(int) override { return selectedElement->fillColor; }
    void SetOwnerColor(int, uint32_t colour) override { selectedElement->fillColor = colour; }

protected:
    void OnPageControl(const DialogControl& control) override {
        if (PickedRow(control) || control.value < 0) return;
        switch (control.id) {
        case kFillShadeCombo: selectedElement->fillGray = static_cast<uint8_t>(control.value); break;
        case kFillHatchCombo: selectedElement->fillHatch = static_cast<uint8_t>(control.value); break;
        default: return;
        }
        MarkEdited();
        InvalidateOwner();
    }
};

// --- axis and scale ---------------------------------------------------------------------

class ScalePage : public GrOptSerSelectPage {
public:
    ScalePage(GraphPropertySheet* s, const char* name, TBaseWindow* w, Graph* g, const GraphSnapshot* snap, int axis)
        : GrOptSerSelectPage(s, name, w, g, snap, 0x8, 0), axis_(axis) {}
    int OnInitDialog() override {
        SetRowList<ScaleDisplayList>(kScaleList);
        const std::vector<std::string> axes{"Left", "Right", "Bottom", "Top"};
        SetControlItems(kScaleAxisCombo, axes);
        SetControlItems(kScaleEditedAxisCombo, axes);
        SetControlValue(kScaleEditedAxisCombo, axis_);
        return GrOptSerSelectPage::OnInitDialog();
    }
    void LoadControls() override {
        SetControlValue(kScaleAxisCombo, selectedElement->requestedAxis & 3);
        LoadRowList();
    }

protected:
    void OnPageControl(const DialogControl& control) override {
        if (PickedRow(control) || control.value < 0 || control.id != kScaleAxisCombo) return;
        selectedElement->requestedAxis = static_cast<uint8_t>(control.value);
        MarkEdited();
        InvalidateOwner();
    }

private:
    int axis_;
};

// --- legend -----------------------------------------------------------------------------

class LegendPage : public GrOptSerSelectPage {
public:
    LegendPage(GraphPropertySheet* s, const char* name, TBaseWindow* w, Graph* g, const GraphSnapshot* snap)
        : GrOptSerSelectPage(s, name, w, g, snap, 0x10, 0) {
        fontRecord = &live->legendFont;
        fontColor = &live->legendTextColor;
    }
    int OnInitDialog() override {
        SetRowList<LegendDisplayList>(kLegendList);
        return GrOptSerSelectPage::OnInitDialog();
    }
    void LoadControls() override {
        SetControlValue(kLegendShowCheck, live->legendFlags & 0x01 ? 1 : 0);
        SetControlText(kLegendTextEdit, selectedElement->name);
        LoadRowList();
    }

protected:
    void OnPageControl(const DialogControl& control) override {
        if (PickedRow(control)) return;
        if (control.id == kLegendTextEdit) {
            selectedElement->name = control.text;
            MarkEdited();
            InvalidateOwner();
        } else if (control.id == kLegendShowCheck) {
            live->SetLegendShown(control.value);
            MarkEdited();
        }
    }
};

// --- box plot ---------------------------------------------------------------------------

// The check boxes and the bits they show: bit 7 of a style byte hides an
// element; the box flags hide whiskers (0x10) and staples (0x20).
struct BoxPlotCheck {
    int id;
    int byteIndex;
    uint8_t hideBit;
};
constexpr BoxPlotCheck kBoxPlotChecks[] = {
    {kBoxPlotMedianCheck, 6, 0x80}, {kBoxPlotMeanCheck, 7, 0x80},      {kBoxPlotNearCheck, 8, 0x80},
    {kBoxPlotFarCheck, 9, 0x80},    {kBoxPlotWhiskersCheck, 13, 0x10}, {kBoxPlotStaplesCheck, 13, 0x20},
};

class BoxPlotPage : public GrOptPage {
public:
    BoxPlotPage(GraphPropertySheet* s, const char* name, TBaseWindow* w, Graph* g, const GraphSnapshot* snap)
        : GrOptPage(s, name, w, g, snap, 0x100) {}
    int OnInitDialog() override {
        SetControlItems(kBoxPlotElementList, {"Box & Whisker", "Median", "Mean", "Near outliers", "Far outliers"});
        AddCombo<LColorCombo>(this, 2, kBoxPlotColorCombo, nullptr, nullptr, nullptr);
        AddCombo<LWidthCombo>(this, kBoxPlotWidthCombo, nullptr)->InsertItems(13, 18);
        picture_ = std::make_unique<BoxPlotDisplayList>(this, kBoxPlotPicture, live, kBoxPlotElementList);
        return GrOptPage::OnInitDialog();
    }
    void LoadControls() override {
        for (const BoxPlotCheck& check : kBoxPlotChecks)
            SetControlValue(check.id, live->boxPlotBytes[static_cast<size_t>(check.byteIndex)] & check.hideBit ? 0 : 1);
        SetControlValue(kBoxPlotElementList, element_);
        SetControlValue(kBoxPlotWidthCombo, live->boxPlotBytes[static_cast<size_t>(element_)] & 0x0F);
        if (picture_) picture_->Redraw();
    }
    uint32_t GetOwnerColor(int) override { return live->boxPlotColors[static_cast<size_t>(element_)]; }
    void SetOwnerColor(int, uint32_t colour) override { live->boxPlotColors[static_cast<size_t>(element_)] = colour; }
    uint32_t BoxPlotSampleColor() override { return GetOwnerColor(2); }
    void InvalidateOwner() override {
        GrOptPage::InvalidateOwner();
        if (picture_) picture_->Redraw();
    }
    BoxPlotDisplayList* Picture() const { return picture_.get(); }
    int SelectedElement() const { return element_; }

protected:
    void OnPageControl(const DialogControl& control) override {
        if (control.id == kBoxPlotElementList) {
            if (control.value < 0) return;
            element_ = control.value;
            LoadControls();
            RedrawCombos();
            return;
        }
        if (control.id == kBoxPlotWidthCombo && control.value >= 0) {
            live->boxPlotBytes[static_cast<size_t>(element_)] = static_cast<uint8_t>(control.value);
            MarkEdited();
            InvalidateOwner();
            return;
        }
        for (const BoxPlotCheck& check : kBoxPlotChecks) {
            if (control.id != check.id) continue;
            uint8_t& byte = live->boxPlotBytes[static_cast<size_t>(check.byteIndex)];
            byte = static_cast<uint8_t>(control.value ? byte & ~check.hideBit : byte | check.hideBit);
            MarkEdited();
            InvalidateOwner();
        }
    }

private:
    int element_ = 0;
    std::unique_ptr<BoxPlotDisplayList> picture_;
};

// --- object defaults ----------------------------------------------------------------------

class ObjectPage : public GrOptPage {
public:
    ObjectPage(GraphPropertySheet* s, const char* name, TBaseWindow* w, Graph* g, const GraphSnapshot* snap)
        : GrOptPage(s, name, w, g, snap, 0x800) {
        fontRecord = &live->textFont;
        fontColor = &live->textColor;
        GraphEditState& state = GraphOptionsEditState();
        state.pendingLineShadeToExisting = false;
        state.pendingTextToExisting = false;
        state.pendingTemplateGraph.clear();
    }
    int OnInitDialog() override {
        AddCombo<LColorCombo>(this, 0, kObjectShadeColorCombo, nullptr, &live->shadeColor, this);
        AddCombo<LColorCombo>(this, 0, kObjectLineColorCombo, nullptr, &live->lineColor, this);
        AddCombo<LPatCombo>(this, kObjectPatternCombo, nullptr)->InsertItems(11, 16);
        AddCombo<LWidthCombo>(this, kObjectWidthCombo, nullptr)->InsertItems(10, 18);
        return GrOptPage::OnInitDialog();
    }
    void LoadControls() override {
        SetControlValue(kObjectPatternCombo, live->linePattern <= 10 ? live->linePattern : -1);
        SetControlValue(kObjectWidthCombo, live->lineWidth <= 9 ? live->lineWidth : -1);
        const GraphEditState& state = GraphOptionsEditState();
        SetControlValue(kObjectLinesToExistingCheck, state.pendingLineShadeToExisting ? 1 : 0);
        SetControlValue(kObjectTextToExistingCheck, state.pendingTextToExisting ? 1 : 0);
    }

protected:
    void OnPageControl(const DialogControl& control) override {
        GraphEditState& state = GraphOptionsEditState();
        switch (control.id) {
        case kObjectPatternCombo:
            if (control.value < 0) return;
            live->linePattern = static_cast<uint8_t>(control.value);
            break;
        case kObjectWidthCombo:
            if (control.value < 0) return;
            live->lineWidth = static_cast<uint8_t>(control.value);
            break;
        case kObjectLinesToExistingCheck: state.pendingLineShadeToExisting = control.value != 0; break;
        case kObjectTextToExistingCheck: state.pendingTextToExisting = control.value != 0; break;
        default: return;
        }
        MarkEdited();
        RedrawCombos();
    }
};

}  // namespace

bool RebuildViewGraphOnCancel(Graph* graph, const GrAttributes& snapshot) {
    auto* source = dynamic_cast<GraphViewSource*>(graph);
    return source && source->RebuildWithAttributes(snapshot);
}

TPropertyPage* MakeGraphOptionsPage(GraphPropertySheet* sheet, const std::string& name, uint32_t group,
                                    TBaseWindow* owner, Graph* graph, const GraphSnapshot* snapshot,
                                    const GraphSheetPlan& plan) {
    const char* templateName = name.c_str();
    switch (group) {
    case 0x1: return new FramePage(sheet, templateName, owner, graph, snapshot, group);
    case 0x2: return new LinesPage(sheet, templateName, owner, graph, snapshot);
    case 0x4: return new FillPage(sheet, templateName, owner, graph, snapshot);
    case 0x8: return new ScalePage(sheet, templateName, owner, graph, snapshot, plan.axis);
    case 0x10: return new LegendPage(sheet, templateName, owner, graph, snapshot);
    case 0x100: return new BoxPlotPage(sheet, templateName, owner, graph, snapshot);
    case 0x800: return new ObjectPage(sheet, templateName, owner, graph, snapshot);
    case kTemplateGroup: return MakeGraphTemplatePage(sheet, templateName, owner, graph, snapshot);
    case 0x20:
        if (auto* source = dynamic_cast<GraphViewSource*>(graph); source && name == "GR_INITGRAPH")
            return MakeGraphInitPage(sheet, owner, graph, snapshot, source);
        return new GrOptPage(sheet, "GR_OptionType2", owner, graph, snapshot, group);
    default: return new GrOptPage(sheet, templateName, owner, graph, snapshot, group);
    }
}

void RegisterGraphOptionPageTemplates() {
    {
        PageTemplateBuilder b("GR_OptionFrame", 0x1);
        b.Add(0xFFFF, ControlKind::kStatic, "&Background:", 10, 10, 90, 12)
            .Add(kFrameBackgroundCombo, ControlKind::kComboBox, "", 110, 8, 120, 16)
            .Add(0xFFFF, ControlKind::kStatic, "&Frame color:", 10, 32, 90, 12)
            .Add(kFrameColorCombo, ControlKind::kComboBox, "", 110, 30, 120, 16)
            .Add(0xFFFF, ControlKind::kStatic, "&Axes && border:", 10, 54, 90, 12)
            .Add(kFrameAxesCombo, ControlKind::kComboBox, "", 110, 52, 120, 18);
        b.Register();
    }
    for (const char* name : {"GR_OptionLines", "GR_GlobalLines"}) {
        PageTemplateBuilder b(name, 0x2);
        AddSeriesList(b, kLinesList);
        b.Add(kLinesColorCombo, ControlKind::kComboBox, "", 320, 26, 90, 16)
            .Add(kLinesPatternCombo, ControlKind::kComboBox, "", 320, 48, 90, 16)
            .Add(kLinesWidthCombo, ControlKind::kComboBox, "", 320, 70, 90, 18)
            .Add(kLinesSymbolCombo, ControlKind::kComboBox, "", 320, 94, 90, 16)
            .Add(kSolidAlwaysCheck, ControlKind::kCheckBox, "&Solid always", 10, 184, 120, 14)
            .Add(kPatternAlwaysCheck, ControlKind::kCheckBox, "&Pattern always", 140, 184, 120, 14);
        b.Register();
    }
    {
        PageTemplateBuilder b("GR_OptionBars", 0x4);
        AddSeriesList(b, kFillList);
        b.Add(kFillColorCombo, ControlKind::kComboBox, "", 320, 26, 90, 16)
            .Add(kFillShadeCombo, ControlKind::kComboBox, "", 320, 48, 90, 16)
            .Add(kFillHatchCombo, ControlKind::kComboBox, "", 320, 70, 90, 16);
        b.Register();
    }
    for (const char* name : {"GR_OptionScale", "GR_GlobalScale"}) {
        PageTemplateBuilder b(name, 0x8);
        AddSeriesList(b, kScaleList);
        b.Add(kScaleAxisCombo, ControlKind::kComboBox, "", 320, 26, 90, 16)
            .Add(0xFFFF, ControlKind::kStatic, "&Edit axis:", 320, 50, 90, 12)
            .Add(kScaleEditedAxisCombo, ControlKind::kComboBox, "", 320, 64, 90, 16);
        b.Register();
    }
    for (const char* name : {"GR_OptionLegend", "GR_OptionLegendMult"}) {
        PageTemplateBuilder b(name, 0x10);
        AddSeriesList(b, kLegendList);
        b.Add(kLegendTextEdit, ControlKind::kEdit, "", 320, 26, 90, 14)
            .Add(kLegendShowCheck, ControlKind::kCheckBox, "&Display legend", 320, 48, 90, 14)
            .Add(kFontButton, ControlKind::kButton, "&Font...", 320, 70, 90, 18);
        b.Register();
    }
    {
        PageTemplateBuilder b("GR_OptionBoxplot", 0x100);
        b.Add(kBoxPlotElementList, ControlKind::kListBox, "", 10, 10, 120, 80)
            .Add(kBoxPlotMedianCheck, ControlKind::kCheckBox, "Median", 140, 10, 100, 14)
            .Add(kBoxPlotWhiskersCheck, ControlKind::kCheckBox, "Whiskers", 140, 28, 100, 14)
            .Add(kBoxPlotStaplesCheck, ControlKind::kCheckBox, "Staples", 140, 46, 100, 14)
            .Add(kBoxPlotNearCheck, ControlKind::kCheckBox, "Near outliers", 140, 64, 100, 14)
            .Add(kBoxPlotFarCheck, ControlKind::kCheckBox, "Far outliers", 140, 82, 100, 14)
            .Add(kBoxPlotMeanCheck, ControlKind::kCheckBox, "Mean", 140, 100, 100, 14)
            .Add(kBoxPlotPicture, ControlKind::kListBox, "", 260, 10, 80, 206)
            .Add(kBoxPlotColorCombo, ControlKind::kComboBox, "", 10, 120, 110, 16)
            .Add(kBoxPlotWidthCombo, ControlKind::kComboBox, "", 10, 142, 110, 18);
        b.Register();
    }
    for (const char* name : {"GR_OptionObject", "GR_GLOBALOBJECT"}) {
        PageTemplateBuilder b(name, 0x800);
        b.Add(kObjectShadeColorCombo, ControlKind::kComboBox, "", 110, 10, 100, 16)
            .Add(kObjectLineColorCombo, ControlKind::kComboBox, "", 110, 32, 100, 16)
            .Add(kObjectPatternCombo, ControlKind::kComboBox, "", 110, 54, 100, 16)
            .Add(kObjectWidthCombo, ControlKind::kComboBox, "", 110, 76, 100, 18)
            .Add(kObjectLinesToExistingCheck, ControlKind::kCheckBox, "Apply to &existing lines && shades", 10, 100,
                 220, 14)
            .Add(kObjectTextToExistingCheck, ControlKind::kCheckBox, "Apply to existing &text", 10, 118, 220, 14)
            .Add(kFontButton, ControlKind::kButton, "&Font...", 10, 140, 90, 18);
        b.Register();
    }
    PageTemplateBuilder("GR_OptionType2", 0x20).Register();
    PageTemplateBuilder("GR_GlobalSample1", 0x40).Register();
    PageTemplateBuilder("GR_GlobalMetafile", 0x400).Register();
    RegisterGraphTemplatePageTemplates();
    RegisterGraphInitPageTemplate();
}
