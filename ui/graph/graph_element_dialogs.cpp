// The text label, lines and shading and alignment dialogs, the edit operation of graph objects, and the style copies between line and shade objects.
#include "ui/graph/graph_element_dialogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/samples/vsample.h"
#include "graph/draw_object.h"
#include "graph/graph.h"
#include "graph/pane/graph_pane.h"
#include "ui/graph/graph_font_dialog.h"
#include "ui/graph/graph_options_sheet.h"
#include "ui/graph/graph_sheet_support.h"
#include "ui/kit/dialog_template.h"

namespace {

// Edits the objects of a graph through modal dialogs. EditGraphObject picks the editor by object
// kind: graphs, legends and scales open a page of the options sheet, while labels and lines get a
// dialog from here. An edit function fills the one shared transfer record, the dialog works on
// that record, and the results go into the object after OK. The record must therefore be filled
// before a dialog opens and read before something else refills it. Further functions copy line and
// shade styles between objects and place or align the members of multiple graphs.
constexpr double kUnitsPerInch = 7200.0;

// Coordinates count 7200 to the inch, so 10800 shows as "1.50". Two decimals lose precision, which
// is why GrPosDialog leaves untouched texts alone.
std::string Inches(int32_t units) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", units / kUnitsPerInch);
    return text;
}

// A number with nothing but blanks around it.
bool ReadNumber(const std::string& text, double* value) {
    const char* begin = text.c_str();
    while (*begin == ' ') ++begin;
    char* end = nullptr;
    const double number = std::strtod(begin, &end);
    // strtod leaves end at the start when it finds no number, so empty and blank texts are refused
    // here.
    if (end == begin) return false;
    while (*end == ' ') ++end;
    // Anything but blanks after the number refuses the whole text, as in "1.5 in", and *value is
    // left untouched.
    if (*end != '\0') return false;
    *value = number;
    return true;
}

// A null graph reads as 0, the value LineShadeLabelsFor needs for observation positions;
// ObsOrientationOf therefore tests for null itself.
int FlagNibble(const Graph* graph) { return graph ? static_cast<int>(graph->GetAttributes()->Pair(0).flags & 0xF) : 0; }

// Bits 20 to 27 of the type code of pair 0 hold the type compared here, so 0x00500000 matches. A
// null graph does not.
bool IsBoxPlotType(const Graph* graph) { return graph && ((graph->GetAttributes()->Pair(0).type >> 20) & 0xFF) == 5; }

// --- text labels -------------------------------------------------------------------------

class GrPosDialog : public BaseGrDialog {
public:
    using BaseGrDialog::BaseGrDialog;
    // The coordinates go straight into the object here, while the other fields wait in the
    // transfer record for EditTextObject.
    void OnOK() override {
        GraphDialogTransfer& t = GraphDialogTransferRecord();
        t.positionX = ControlText(kTextXEdit);
        t.positionY = ControlText(kTextYEdit);
        ReadCoordinate(t.positionX, xCopy_, &object_->x);
        ReadCoordinate(t.positionY, yCopy_, &object_->y);
        TDialog::OnOK();
    }

protected:
    // Remembers the texts as first shown, so the record must be filled before the dialog is
    // constructed. Without these copies an untouched position would drift: 10001 units show as
    // "1.39", which would be read back as 10008.
    void KeepPositionCopies() {
        xCopy_ = GraphDialogTransferRecord().positionX;
        yCopy_ = GraphDialogTransferRecord().positionY;
    }

private:
    // A changed text that reads as a number strictly inside +-50 inches
    // moves the coordinate; anything else leaves it.
    static void ReadCoordinate(const std::string& text, const std::string& copy, int32_t* coordinate) {
        double inches;
        // The range test is written as a negated conjunction so that a NaN, which strtod accepts,
        // fails it too. A text of 2.5 is stored as 18000.
        if (text == copy || !ReadNumber(text, &inches) || !(inches > -50 && inches < 50)) return;
        *coordinate = static_cast<int32_t>(std::lround(inches * kUnitsPerInch));
    }
    std::string xCopy_, yCopy_;
};

class GRTextDialog : public GrPosDialog {
public:
    GRTextDialog(TBaseWindow* owner, GrTextObject* text) : GrPosDialog(owner, "GR_Text", text) { KeepPositionCopies(); }

    int OnInitDialog() override {
        GraphDialogTransfer& t = GraphDialogTransferRecord();
        // The combos edit the colours in the transfer record, not the object's, so a cancelled
        // dialog leaves the label's colours alone.
        fill_ = std::make_unique<LColorCombo>(this, 0, kTextFillColorCombo, nullptr, &t.fillColor, nullptr);
        frame_ = std::make_unique<LColorCombo>(this, 0, kTextFrameColorCombo, nullptr, &t.frameColor, nullptr);
        const int result = GrPosDialog::OnInitDialog();
        fill_->Redraw();
        frame_->Redraw();
        return result;
    }

    bool DoDataExchange(bool save) override {
        GraphDialogTransfer& t = GraphDialogTransferRecord();
        struct Radio {
            int id;
            int* field;
        };
        // Each radio is paired with its own int field, so one loop serves both loading and saving.
        const Radio radios[] = {{kTextLeftRadio, &t.justifyLeft},
                                {kTextRightRadio, &t.justifyRight},
                                {kTextCenterRadio, &t.justifyCenter},
                                {kTextTopRadio, &t.positionTop},
                                {kTextBottomRadio, &t.positionBottom},
                                {kTextLeftRotatedRadio, &t.positionLeftRotated},
                                {kTextRightRotatedRadio, &t.positionRightRotated},
                                {kTextUserRadio, &t.positionUser}};
        ExchangeEditString(*this, save, kTextLabelEdit, t.labelText, 1023);
        ExchangeEditString(*this, save, kTextXEdit, t.positionX, 0);
        ExchangeEditString(*this, save, kTextYEdit, t.positionY, 0);
        ExchangeCheck(*this, save, kTextBoxCheck, t.textInBox);
        for (const Radio& radio : radios) ExchangeCheck(*this, save, radio.id, *radio.field);
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // Radios of one group exclude each other; the colour items are pressed.
        static const int justify[] = {kTextLeftRadio, kTextRightRadio, kTextCenterRadio};
        static const int place[] = {kTextTopRadio, kTextBottomRadio, kTextLeftRotatedRadio, kTextRightRotatedRadio,
                                    kTextUserRadio};
        // Acts only when the changed control belongs to the group and was switched on, so both
        // groups can be tried for every change.
        auto exclude = [&](const int* group, size_t n) {
            for (size_t k = 0; k < n; ++k)
                if (group[k] == control.id && control.value)
                    for (size_t j = 0; j < n; ++j)
                        if (j != k) SetControlValue(group[j], 0);
        };
        exclude(justify, 3);
        exclude(place, 5);
        for (LColorCombo* combo : {fill_.get(), frame_.get()}) {
            if (combo && control.id == combo->ControlId() && control.value >= 0) {
                // The list serves as a button: its selection is cleared before the combo is
                // pressed, so no item stays selected.
                SetControlValue(control.id, -1);
                combo->Press();
            }
        }
    }

    // The colour lists show the pictures their combos draw.
    platform::DeviceContext* ItemPicture(int controlId, int item) const override {
        // The combos exist only from OnInitDialog on, so a request before that, or for another
        // control, gets null.
        for (const LColorCombo* combo : {fill_.get(), frame_.get()})
            if (combo && combo->ControlId() == controlId) return combo->Picture(item);
        return nullptr;
    }

private:
    std::unique_ptr<LColorCombo> fill_, frame_;
};

// --- lines and shading --------------------------------------------------------------------

class GRShadeDialog : public BaseGrDialog {
public:
    GRShadeDialog(TBaseWindow* owner, DrawObj* line, Graph* graph, int obsOrientation)
        : BaseGrDialog(owner, "GR_LineAndShade", line), graph_(graph), obsOrientation_(obsOrientation) {}

    int OnInitDialog() override {
        GraphDialogTransfer& t = GraphDialogTransferRecord();
        // The combo starts on the colour that fits the current kind; Relabel binds it anew when
        // the user switches between line and area.
        colour_ = std::make_unique<LColorCombo>(this, 0, kShadeColorCombo, nullptr, t.isLine ? &t.lineColor : &t.shadeColor,
                                                nullptr);
        pattern_ = std::make_unique<LPatCombo>(this, kShadePatternCombo, nullptr);
        width_ = std::make_unique<LWidthCombo>(this, kShadeWidthCombo, nullptr);
        SetControlItems(kShadeOrientationList, {"Horizontal - Left axis", "Horizontal - Right axis",
                                                "Vertical - Bottom axis", "Vertical - Top axis"});
        pattern_->InsertItems(11, 16);
        // Ten widths, matching the range 0 to 9 accepted in DoDataExchange; patterns have eleven.
        width_->InsertItems(10, 18);
        const int result = BaseGrDialog::OnInitDialog();
        Relabel();
        return result;
    }

    bool DoDataExchange(bool save) override {
        GraphDialogTransfer& t = GraphDialogTransferRecord();
        ExchangeEditString(*this, save, kShadeStartEdit, t.startText, 24);
        ExchangeEditString(*this, save, kShadeEndEdit, t.endText, 24);
        ExchangeCheck(*this, save, kShadeApplyAllCheck, t.applyToAll);
        // These are only loaded here. OnControlChanged writes them into the record as they change,
        // so saving has nothing left to read.
        if (!save) {
            SetControlValue(kShadeLineRadio, t.isLine ? 1 : 0);
            SetControlValue(kShadeAreaRadio, t.isLine ? 0 : 1);
            // A code outside the list shows as no selection, while the record keeps it and hands
            // it back unless the user picks another.
            SetControlValue(kShadePatternCombo, t.linePattern >= 0 && t.linePattern <= 10 ? t.linePattern : -1);
            SetControlValue(kShadeWidthCombo, t.lineWidth >= 0 && t.lineWidth <= 9 ? t.lineWidth : -1);
            SetControlValue(kShadeOrientationList, t.orientation);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        GraphDialogTransfer& t = GraphDialogTransferRecord();
        switch (control.id) {
        case kShadeLineRadio:
        case kShadeAreaRadio:
            if (!control.value) return;
            t.isLine = control.id == kShadeLineRadio ? 1 : 0;
            SetControlValue(control.id == kShadeLineRadio ? kShadeAreaRadio : kShadeLineRadio, 0);
            // The captions, the end field and the colour binding all depend on the kind just
            // chosen.
            Relabel();
            return;
        case kShadeOrientationList: {
            if (control.value < 0) return;
            // Flipping the lowest bit swaps left with right (0, 1) and bottom with top (2, 3):
            // choosing 3 where the top axis is unused gives 2. The observation axis is exempt from
            // the use test.
            int orientation = control.value;
            // An axis the graph does not use gives way to its partner.
            if (orientation != obsOrientation_ && graph_ &&
                graph_->GetAttributes()->axes[static_cast<size_t>(orientation)].useCount <= 0)
                orientation ^= 1;
            t.orientation = orientation;
            // Besides the captions, this moves the list's selection to the axis that replaced the
            // chosen one.
            Relabel();
            return;
        }
        case kShadePatternCombo:
            if (control.value >= 0) t.linePattern = control.value;
            pattern_->Redraw();
            return;
        case kShadeWidthCombo:
            if (control.value >= 0) t.lineWidth = control.value;
            width_->Redraw();
            return;
        case kShadeColorCombo:
            if (control.value >= 0) {
                SetControlValue(control.id, -1);
                colour_->Press();
            }
            return;
        default: return;
        }
    }

private:
    // Brings everything that follows from the kind and orientation into line with the record. It
    // uses colour_, so the combos must exist before it runs.
    void Relabel() {
        GraphDialogTransfer& t = GraphDialogTransferRecord();
        const LineShadeLabels labels =
            LineShadeLabelsFor(t.isLine, t.orientation, obsOrientation_, FlagNibble(graph_), IsBoxPlotType(graph_));
        // Whether positions are observations is derived from the orientation, not chosen by the
        // user. StoreShadeTransfer later writes it into the object.
        t.positionIsObs = labels.positionIsObs ? 1 : 0;
        SetControlText(kShadeApplyAllCheck, labels.applyAll);
        SetControlText(kShadeStartLabel, labels.start);
        SetControlText(kShadeEndLabel, labels.end);
        // A line has one position, so its end field is disabled.
        EnableControl(kShadeEndLabel, !t.isLine);
        EnableControl(kShadeEndEdit, !t.isLine);
        colour_->Bind(t.isLine ? &t.lineColor : &t.shadeColor);
        colour_->Redraw();
        SetControlValue(kShadeOrientationList, t.orientation);
    }

public:
    // The colour, pattern and width lists show the pictures their combos draw.
    platform::DeviceContext* ItemPicture(int controlId, int item) const override {
        // The casts give the three combos a common pointer type, which the braced list needs.
        for (const LAttrCombo* combo : {static_cast<const LAttrCombo*>(colour_.get()),
                                        static_cast<const LAttrCombo*>(pattern_.get()),
                                        static_cast<const LAttrCombo*>(width_.get())})
            if (combo && combo->ControlId() == controlId) return combo->Picture(item);
        return nullptr;
    }

private:
    Graph* graph_;
    int obsOrientation_;
    std::unique_ptr<LColorCombo> colour_;
    std::unique_ptr<LPatCombo> pattern_;
    std::unique_ptr<LWidthCombo> width_;
};

// The observation axis's orientation: 2 unrotated, 0 rotated; -1 when the
// graph's flag nibble is not 0.
int ObsOrientationOf(const Graph* graph) {
    // No orientation equals -1, so positions then count as data values throughout.
    if (!graph || FlagNibble(graph) != 0) return -1;
    return graph->IsRotated() ? 0 : 2;
}

std::string PositionText(const Graph* graph, const DrawObj& line, double position) {
    if (line.observationBased && graph && graph->LayerCount() > 0) {
        const GraphLayer* layer = graph->GetLayer(0);
        // Positions are kept from zero but shown from one: 4 appears as "5", unless the layer has
        // a date range to format the label.
        const long long index = static_cast<long long>(position);
        if (layer->dateRange) return layer->dateRange->FormatObsLabel(index).c_str();
        return std::to_string(index + 1);
    }
    // A missing position shows as an empty field rather than as a number.
    if (IsNA(position)) return std::string();
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", position);
    return text;
}

void FillShadeTransfer(const DrawObj& line, Graph* graph, int obsOrientation) {
    GraphDialogTransfer& t = GraphDialogTransferRecord();
    // The record is reset as a whole, so nothing typed in an earlier dialog carries over.
    t = GraphDialogTransfer{};
    t.isLine = line.isLine;
    t.positionIsObs = line.observationBased;
    t.orientation = line.axis;
    // An observation-based line follows the observation axis even if its stored axis differs: with
    // axis 2 on a rotated graph the dialog shows 0.
    if (obsOrientation >= 0 && line.observationBased) t.orientation = obsOrientation;
    t.shadeColor = line.shadeColor;
    t.lineColor = line.lineColor;
    t.linePattern = line.pattern;
    t.lineWidth = line.widthCode;
    t.applyToAll = 0;
    t.startText = PositionText(graph, line, line.firstPosition);
    t.endText = line.isLine ? std::string() : PositionText(graph, line, line.secondPosition);
}

// Stores the style and placement but not the two positions. Those are still texts, and both
// callers pass them to SetPositions afterwards, when the object already has its new kind and axis.
void StoreShadeTransfer(DrawObj* line) {
    const GraphDialogTransfer& t = GraphDialogTransferRecord();
    line->isLine = t.isLine;
    line->observationBased = t.positionIsObs;
    line->axis = t.orientation;
    line->shadeColor = t.shadeColor;
    line->lineColor = t.lineColor;
    line->pattern = t.linePattern;
    line->widthCode = t.lineWidth;
}

// --- alignment -------------------------------------------------------------------------------

class MultPosDialog : public BaseGrDialog {
public:
    MultPosDialog(TBaseWindow* owner, Graph* graph) : BaseGrDialog(owner, "GR_MultAlign", graph) {}
    bool DoDataExchange(bool save) override {
        GraphDialogTransfer& t = GraphDialogTransferRecord();
        ExchangeEditString(*this, save, kAlignColumnsEdit, t.columns, 8);
        ExchangeEditString(*this, save, kAlignBlockEdit, t.blockSize, 8);
        ExchangeEditString(*this, save, kAlignHorizontalEdit, t.horizontalSpacing, 8);
        ExchangeEditString(*this, save, kAlignVerticalEdit, t.verticalSpacing, 8);
        if (save) {
            // The record learns of the choice only here; OnControlChanged just keeps the two
            // radios exclusive and enables the spacing fields.
            t.manualSpacing = Control(kAlignManualRadio).value ? 1 : 0;
        } else {
            SetControlValue(kAlignManualRadio, t.manualSpacing);
            SetControlValue(kAlignAutomaticRadio, !t.manualSpacing);
            EnableSpacings(t.manualSpacing);
        }
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        if ((control.id != kAlignManualRadio && control.id != kAlignAutomaticRadio) || !control.value) return;
        const bool manual = control.id == kAlignManualRadio;
        SetControlValue(manual ? kAlignAutomaticRadio : kAlignManualRadio, 0);
        EnableSpacings(manual);
    }

private:
    void EnableSpacings(bool on) {
        for (int id : {kAlignVerticalEdit, kAlignHorizontalEdit, kAlignVerticalLabel, kAlignHorizontalLabel})
            EnableControl(id, on);
    }
};

std::string Spacing(int32_t stored) {
    // The graph keeps no spacing while it holds a negative one.
    if (stored < 0) return "1.25";
    char text[32];
    // Spacings are stored in hundredths, so 150 shows as "1.50"; AlignInteractive multiplies by
    // 100 on the way back.
    std::snprintf(text, sizeof text, "%.2f", stored / 100.0);
    return text;
}

}  // namespace

// One record serves all dialogs. A reference to it stays valid, but its contents belong to whoever
// filled it last, so values needed beyond that must be copied.
GraphDialogTransfer& GraphDialogTransferRecord() {
    static GraphDialogTransfer transfer;
    return transfer;
}

bool BaseGrDialog::OnCommand(int id) {
    // Command 158 is the font button; without an object there is no font to edit, and the base
    // class gets the command.
    if (id != 158 || !object_) return TDialog::OnCommand(id);
    auto* text = object_->GetKind() == kTextObjectKind ? static_cast<GrTextObject*>(object_) : nullptr;
    // The object's own font comes first, then the one it uses, then a default. It is a copy, so
    // cancelling the font dialog changes nothing.
    GraphFont font = object_->GetOwnFont() ? *object_->GetOwnFont() : (object_->GetFont() ? *object_->GetFont() : GraphFont{});
    uint32_t colour = text ? text->textColor : 0;
    Graph* graph = object_->GetParentGraph();
    if (RunGraphFontDialog(&font, graph ? graph->GetScale() : 72, Owner(), &colour)) {
        // The font, and the colour of a text object, go into the object as soon as the font dialog
        // is accepted, not through the transfer record.
        object_->SetOwnFont(font);
        if (text) text->textColor = colour;
        object_->Relayout();
    }
    return true;
}

LineShadeLabels LineShadeLabelsFor(int isLine, int orientation, int obsOrientation, int flagNibble, bool boxPlot) {
    LineShadeLabels labels;
    // The doubled ampersand shows as a single one in a control caption, where one alone would mark
    // an access key.
    labels.applyAll = isLine ? "Apply color, pattern, && width to all " : "Apply color to all ";
    // Bottom and top share the word "vertical", while the horizontal orientations name the scale
    // they belong to.
    labels.applyAll += orientation >= 2 ? "vertical " : orientation == 0 ? "left scale " : "right scale ";
    labels.applyAll += isLine ? "lines" : "shaded areas";
    const bool horizontal = orientation == 0 || orientation == 1;
    // A horizontal band has its limits above and below, a vertical one at its sides. A vertical
    // area on the observation axis thus gets "Left obs:" and "Right obs:".
    const std::string first = horizontal ? "Top" : "Left", second = horizontal ? "Bottom" : "Right";
    // Both conditions count: the right orientation with a nonzero nibble still means data values.
    labels.positionIsObs = orientation == obsOrientation && flagNibble == 0;
    if (!labels.positionIsObs) {
        labels.start = isLine ? "Data value:" : first + " value:";
        labels.end = isLine ? "" : second + " value:";
    } else {
        labels.start = isLine ? (boxPlot ? "Box number:" : "Observation:") : first + " obs:";
        labels.end = isLine ? "" : second + " obs:";
    }
    return labels;
}

int EditTextObject(GrTextObject* text, TBaseWindow* owner) {
    GraphDialogTransfer& t = GraphDialogTransferRecord();
    t = GraphDialogTransfer{};
    t.labelText.assign(text->text.begin(), text->text.end());
    // The object keeps its text with a terminating NUL. The text is cut there for editing, and the
    // NUL is put back after OK.
    if (const size_t nul = t.labelText.find('\0'); nul != std::string::npos) t.labelText.resize(nul);
    // The codes are spread over one int per radio here and folded back into a single code after
    // OK.
    t.justifyLeft = text->justification == 0;
    t.justifyRight = text->justification == 1;
    t.justifyCenter = text->justification == 2;
    t.textInBox = text->boxed ? 1 : 0;
    t.positionTop = text->positionCode == 3;
    t.positionBottom = text->positionCode == 2;
    t.positionLeftRotated = text->positionCode == 0;
    t.positionRightRotated = text->positionCode == 1;
    t.positionUser = text->positionCode == 4;
    t.frameColor = text->boxFrameColor;
    t.fillColor = text->boxFillColor;
    t.positionX = Inches(text->x);
    t.positionY = Inches(text->y);
    const int result = RunModalDialog(new GRTextDialog(owner, text), 1);
    if (result != kIdOk) {
        // A label being made (still empty) goes again.
        if (text->text.empty() || text->text[0] == '\0') text->RemoveFromParent();
        return 0;
    }
    if (Graph* root = text->GetRootGraph()) root->NotifyChanged(0);
    text->Relayout();
    // The position is missing from these assignments because GrPosDialog::OnOK has already written
    // x and y.
    text->text.assign(t.labelText.begin(), t.labelText.end());
    text->text.push_back('\0');
    text->boxFrameColor = t.frameColor;
    text->boxFillColor = t.fillColor;
    // Left is what remains when neither right nor centre is set, so a code always results.
    text->justification = static_cast<int16_t>(t.justifyRight ? 1 : t.justifyCenter ? 2 : 0);
    text->boxed = static_cast<int16_t>(t.textInBox ? 1 : 0);
    // The reverse of the comparisons above: top 3, bottom 2, rotated left 0, rotated right 1, and
    // 4, the user's own position, when none of these is set.
    text->positionCode = static_cast<int16_t>(t.positionTop ? 3 : t.positionBottom ? 2 : t.positionLeftRotated ? 0
                                              : t.positionRightRotated ? 1 : 4);
    // Accepting an empty text deletes the label. This must stay the last use of the object, as
    // removal may free it.
    if (t.labelText.empty()) text->RemoveFromParent();
    return 1;
}

int EditLineShade(DrawObj* line, TBaseWindow* owner) {
    Graph* graph = line->GetParentGraph();
    const int obsOrientation = ObsOrientationOf(graph);
    FillShadeTransfer(*line, graph, obsOrientation);
    for (;;) {
        if (RunModalDialog(new GRShadeDialog(owner, line, graph, obsOrientation), 1) != kIdOk) return 0;
        if (Graph* root = line->GetRootGraph()) root->NotifyChanged(0);
        line->Relayout();
        // The style goes in before the texts are read, because SetPositions works on the object
        // and must find the new kind, axis and observation setting there.
        StoreShadeTransfer(line);
        const GraphDialogTransfer& t = GraphDialogTransferRecord();
        if (line->SetPositions(t.startText.c_str(), t.endText.c_str(), 1)) break;
        // The error is shown and the dialog opens again on the object, which
        // already holds the new style.
        ShowError(owner);
        // Copies are needed because t refers to the shared record, which the next call resets.
        const std::string start = t.startText, end = t.endText;
        FillShadeTransfer(*line, graph, obsOrientation);
        // The texts the user typed come back for correcting.
        GraphDialogTransferRecord().startText = start;
        GraphDialogTransferRecord().endText = end;
    }
    // Reached only once the positions are accepted, so a refused entry does not restyle other
    // objects.
    if (GraphDialogTransferRecord().applyToAll && graph) ApplyLineShadeDefaults(graph, line);
    return 1;
}

void ApplyLineShadeDefaults(Graph* graph, const DrawObj* source) {
    if (!graph) return;
    // A multiple graph passes the call on to its members, going down as far as they are multiple
    // themselves.
    if (graph->IsMultiple()) {
        for (Graph* member : MemberGraphs(graph)) ApplyLineShadeDefaults(member, source);
        return;
    }
    // Without a source the graph applies its own drawing defaults to its objects.
    if (!source) {
        graph->ApplyDrawDefaults(nullptr);
        return;
    }
    // The graph's fixed parts occupy the first child slots, so the search starts behind them.
    for (int n = kFixedChildCount; n < graph->GetChildCount(); ++n) {
        GraphObject* child = graph->GetChild(n);
        if (!child || child->GetKind() != kDrawObjKind || child == source) continue;
        auto* other = static_cast<DrawObj*>(child);
        // An observation-based source matches the other observation-based objects whatever their
        // axis; otherwise the axis must be the same. A line on axis 0 thus leaves lines on axis 1
        // alone, and the next test leaves out shaded areas.
        const bool placed = source->observationBased ? other->observationBased != 0 : other->axis == source->axis;
        if (!placed || other->isLine != source->isLine) continue;
        if (source->isLine) {
            other->lineColor = source->lineColor;
            other->widthCode = source->widthCode;
            other->pattern = source->pattern;
        } else {
            // An area has neither pattern nor width to pass on, just its colour.
            other->shadeColor = source->shadeColor;
        }
    }
    graph->NotifyChanged(0);
}

int AddLineShadeInteractive(Graph* graph, TBaseWindow* owner) {
    if (!graph) return 0;
    // A graph selected in the window (a member of a multiple graph) takes
    // the line when it holds objects of its own.
    if (Graph* selected = GraphObject::CastToGraph(FindPaneSelection(graph));
        selected && selected != graph && selected->GetChildCount() > 0)
        graph = selected;
    const GraphLayer* layer = graph->LayerCount() > 0 ? graph->GetLayer(0) : nullptr;
    if (!layer || layer->sample.included.empty()) {
        // No sample to place it by: the dialog edits a model, and every leaf
        // gets a copy; a leaf whose positions fail is left without one.
        DrawObj model(graph);
        FillShadeTransfer(model, graph, ObsOrientationOf(graph));
        if (RunModalDialog(new GRShadeDialog(owner, &model, graph, ObsOrientationOf(graph)), 1) != kIdOk) return 0;
        // A copy keeps the typed texts for the whole loop. StoreShadeTransfer still reads the
        // shared record, so nothing in the loop may refill that.
        const GraphDialogTransfer t = GraphDialogTransferRecord();
        // NextLeafGraph takes no argument and so keeps its place elsewhere. Collecting the leaves
        // first keeps the walk apart from the calls made for each leaf.
        std::vector<Graph*> leaves;
        for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph()) leaves.push_back(leaf);
        int added = 0;
        for (Graph* leaf : leaves) {
            auto* line = new DrawObj(leaf);
            // The line joins its leaf before its positions are read, which is why a failure has to
            // remove it again.
            leaf->AddChild(line);
            StoreShadeTransfer(line);
            if (!line->SetPositions(t.startText.c_str(), t.endText.c_str(), 0)) {
                // A leaf that cannot place the line is no error for the whole, so its message is
                // cleared before the next leaf is tried.
                ClearError();
                line->RemoveFromParent();
                continue;
            }
            ++added;
            if (t.applyToAll) ApplyLineShadeDefaults(leaf, line);
            leaf->NotifyChanged(0);
        }
        graph->Relayout();
        // One placed line is enough for success: with three leaves and one failure, two lines are
        // added and the result is 1.
        return added > 0 ? 1 : 0;
    }
    // With a sample, the real object is put into the graph first and edited there; cancelling
    // takes it out again.
    auto* line = new DrawObj(graph);
    graph->AddChild(line);
    if (!EditLineShade(line, owner)) {
        line->RemoveFromParent();
        return 0;
    }
    return 1;
}

int AlignInteractive(Graph* graph, TBaseWindow* owner) {
    if (!graph || !graph->IsMultiple()) return 0;
    GraphDialogTransfer& t = GraphDialogTransferRecord();
    int leaves = graph->CountLeafGraphs();
    // Shows the columns really filled: 6 leaves with 4 columns give 4, and 3 leaves give 3.
    // Without a column setting the leaf count itself is shown, a single row.
    if (graph->columns > 0 && leaves > graph->columns) leaves = graph->columns;
    if (leaves >= 1) {
        t.columns = std::to_string(leaves);
        t.horizontalSpacing = Spacing(graph->horizontalSpacing);
        t.verticalSpacing = Spacing(graph->verticalSpacing);
        // A step below 1 shows as 1, the same floor that is applied when the field is read back.
        t.blockSize = std::to_string(graph->columnStep >= 1 ? graph->columnStep : 1);
        t.manualSpacing = 1;
    } else {
        t.columns = "0";
        t.horizontalSpacing = t.verticalSpacing = "1.25";
        t.blockSize = "1";
        t.manualSpacing = 0;
    }
    if (RunModalDialog(new MultPosDialog(owner, graph), 1) != kIdOk) return 0;
    double block;
    // The fraction is dropped, so 2.7 becomes 2; an unreadable text or a number up to 1 gives 1.
    graph->columnStep = ReadNumber(t.blockSize, &block) && block > 1 ? static_cast<int32_t>(block) : 1;
    // atoi turns an unreadable text into 0.
    const int columns = std::atoi(t.columns.c_str());
    if (t.manualSpacing) {
        double horizontal, vertical;
        // Both spacings must read as numbers before the graphs are aligned; 1.25 is passed on as
        // 125.
        if (ReadNumber(t.horizontalSpacing, &horizontal) && ReadNumber(t.verticalSpacing, &vertical))
            Graph::Align(graph, columns, static_cast<int>(std::lround(horizontal * 100)),
                         static_cast<int>(std::lround(vertical * 100)));
    } else {
        Graph::ArrangeMultiple(graph, columns);
    }
    return 1;
}

// Returns 1 when the chosen editor was accepted. Requests 10 to 13 stand for axes 0 to 3, 9 for
// the legend and 1 for a graph on its own.
int EditGraphObject(GraphObject* object, TBaseWindow* owner) {
    if (!object) return 0;
    Graph* parent = object->GetParentGraph();
    // The sheet of the multiple graph for a member's parts.
    auto sheetOf = [](Graph* graph) {
        // Only one level is climbed, and a graph outside a multiple graph, or a null one, comes
        // back unchanged.
        Graph* outer = graph ? graph->GetParentGraph() : nullptr;
        return outer && outer->IsMultiple() ? outer : graph;
    };
    // The member's place among the members is also its element index in the multiple graph. An
    // effective axis of 2 gives request 12; a member not found, or an axis outside 0 to 3, gives
    // 13.
    auto memberAxisRequest = [](Graph* multiple, Graph* member) {
        const std::vector<Graph*> members = MemberGraphs(multiple);
        for (size_t n = 0; n < members.size(); ++n) {
            if (members[n] != member) continue;
            const GraphElementStyle* element = multiple->GetAttributes()->GetElement(static_cast<int>(n), 0);
            if (element && element->effectiveAxis < 4) return 10 + element->effectiveAxis;
        }
        return 13;
    };
    switch (object->GetKind()) {
    case kGraphKind: {
        Graph* graph = GraphObject::CastToGraph(object);
        Graph* outer = graph->GetParentGraph();
        // A member graph opens the sheet of the multiple graph, at the axis the member uses there.
        if (outer && outer->IsMultiple())
            return ShowGraphOptionsDialog(outer, owner, memberAxisRequest(outer, graph)) == kIdOk;
        return ShowGraphOptionsDialog(graph, owner, 1) == kIdOk;
    }
    case kLegendKind: return ShowGraphOptionsDialog(sheetOf(parent), owner, 9) == kIdOk;
    case kDataScaleKind: {
        // The first four children of a graph are its axis scales, so the child's position gives
        // the axis. The start value 13 stands if none matches.
        int axis = 13;
        for (int n = 0; parent && n < 4; ++n)
            if (parent->GetChild(n) == object) axis = 10 + n;
        return ShowGraphOptionsDialog(sheetOf(parent), owner, axis) == kIdOk;
    }
    case kTimeScaleKind:
    case kUserScaleKind:
        // These scales run along the left side of a rotated graph and the bottom otherwise, the
        // same axes 0 and 2 that ObsOrientationOf returns.
        return ShowGraphOptionsDialog(sheetOf(parent), owner, parent && parent->IsRotated() ? 10 : 12) == kIdOk;
    case kTextObjectKind: return EditTextObject(static_cast<GrTextObject*>(object), owner);
    case kDrawObjKind: return EditLineShade(static_cast<DrawObj*>(object), owner);
    // Kinds without an editor are left alone and report no change.
    default: return 0;
    }
}

