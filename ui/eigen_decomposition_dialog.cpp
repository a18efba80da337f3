// The eigen decomposition dialog: its template, the visibility of its
// control groups by output kind and scaling, and the exchange with the
// principal-components record and its component graph options.
#include "ui/eigen_decomposition_dialog.h"

#include <string>
#include <vector>

#include "stats/pca/principal_components_dialog_access.h"
#include "stats/pca/principal_components_spec.h"
#include "ui/dialog_template.h"

namespace {

// Builds the eigenvalue decomposition dialog and runs it on a copy of a PrCompTran, so that only
// OK changes the caller's record. RegisterEigenDecompositionDialogWithTheKit adds the template and
// hands out RunEigenDialog as the hook. While the dialog is open, DoDataExchange moves values
// between the controls and record_, and OnControlChanged saves the controls before it shows or
// hides groups, because the visibility methods read the record and not the controls. The position
// of an entry in a list or combo box is the number kept in the record, so these labels must keep
// their order.
const std::vector<std::string> kOutputLabels = {"Table", "Eigenvalues plots", "Variable loadings plots"};
// Indexed by the same output kind as kOutputLabels, so the two must stay in step; ShowForOutput
// tests against a literal 3 before it reads here.
const char* const kDescriptions[3] = {"Table summary of eigenvalues and eigenvectors (component loadings).",
                                      "Graphs of eigenvalues - scree, differences, and cumulative proportions.",
                                      "Pairwise graphs of component loadings."};

void AddTemplate() {
    DialogTemplate t;
    t.name = "STAT_EIGDECOMP_MAIN";
    t.caption = "Eigenvalue Decomposition";
    t.clientWidth = 460;
    t.clientHeight = 330;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    // The id 0xFFFF is shared by three controls that no method here looks up. A control that is to
    // be shown, hidden or read needs an id of its own.
    add(0xFFFF, ControlKind::kGroupBox, "Display", 10, 8, 170, 90);
    add(kPcaOutputList, ControlKind::kListBox, "", 18, 24, 154, 60);
    add(kPcaDescription, ControlKind::kStatic, "", 190, 14, 260, 30);
    add(kPcaGraphsLabel, ControlKind::kStatic, "Display graphs of:", 190, 50, 200, 14);
    // The letter after & is the access key, so a new label needs one that is not taken: S, D and P
    // here, X, N and M in the component selection.
    add(kPcaScreeCheck, ControlKind::kCheckBox, "Eigenvalues (&scree plot)", 190, 66, 200, 16);
    add(kPcaDifferenceCheck, ControlKind::kCheckBox, "Eigenvalue &differences", 190, 84, 200, 16);
    add(kPcaCumulativeCheck, ControlKind::kCheckBox, "Cumulative &proportion", 190, 102, 200, 16);
    add(kPcaSelectionGroup, ControlKind::kGroupBox, "Component selection", 190, 50, 260, 100);
    add(kPcaSelectionNote, ControlKind::kStatic, "Retain minimum number statisfying one of:", 198, 64, 240, 14);
    add(kPcaMaximumLabel, ControlKind::kStatic, "Ma&ximum number:", 198, 82, 130, 14);
    add(kPcaMaximumEdit, ControlKind::kEdit, "", 330, 80, 110, 18);
    add(kPcaMinimumLabel, ControlKind::kStatic, "Mi&nimum eigenvalue:", 198, 104, 130, 14);
    add(kPcaMinimumEdit, ControlKind::kEdit, "", 330, 102, 110, 18);
    add(kPcaTargetLabel, ControlKind::kStatic, "Cu&mulative proportion target:", 198, 126, 130, 14);
    add(kPcaTargetEdit, ControlKind::kEdit, "", 330, 124, 110, 18);
    // Starts at the same point (190, 50) as the component selection group; ShowForOutput decides
    // which of them is visible.
    add(kPcaComponentsGroup, ControlKind::kGroupBox, "Components to plot", 190, 50, 260, 60);
    add(kPcaComponentsPrompt, ControlKind::kStatic, "&Enter list and/or vector of two or more indices:", 198, 64, 240,
        14);
    add(kPcaComponentsEdit, ControlKind::kEdit, "", 198, 82, 240, 18);
    add(kPcaGraphOptionsGroup, ControlKind::kGroupBox, "Graph options", 190, 116, 260, 100);
    add(kPcaArrangementLabel, ControlKind::kStatic, "Multiple graphs:", 198, 132, 100, 14);
    add(kPcaArrangementCombo, ControlKind::kComboBox, "", 300, 130, 140, 20);
    add(kPcaScalingLabel, ControlKind::kStatic, "Scaling:", 198, 156, 100, 14);
    add(kPcaScalingCombo, ControlKind::kComboBox, "", 300, 154, 140, 20);
    add(kPcaWeightEdit, ControlKind::kEdit, "", 300, 176, 140, 18);
    add(kPcaCentreCheck, ControlKind::kCheckBox, "Cen&ter graphs around zero", 198, 198, 200, 16);
    add(0xFFFF, ControlKind::kStatic, "E&igenvalues vector:", 10, 230, 120, 14);
    add(kPcaEigenvaluesEdit, ControlKind::kEdit, "", 130, 228, 120, 18);
    add(0xFFFF, ControlKind::kStatic, "Ei&genvectors matrix:", 10, 252, 120, 14);
    add(kPcaEigenvectorsEdit, ControlKind::kEdit, "", 130, 250, 120, 18);
    add(1, ControlKind::kDefaultButton, "OK", 290, 295, 75, 23);
    add(2, ControlKind::kButton, "Cancel", 375, 295, 75, 23);
    RegisterDialogTemplate(t);
}

// Returns 1 after OK, with the edits copied back, and 0 for any other end code, with the record as
// it was.
int RunEigenDialog(PrCompTran& record) {
    // OnControlChanged writes to the record while the dialog is still open, so the dialog needs a
    // copy that Cancel can drop.
    PrCompTran edited = record;
    if (RunModalDialog(new EigenDecompDlg(&edited), 1) != kIdOk) return 0;
    record = edited;
    return 1;
}

}  // namespace

EigenDecompDlg::EigenDecompDlg(PrCompTran* record) : TDialog(nullptr, "STAT_EIGDECOMP_MAIN"), record_(record) {}

int EigenDecompDlg::OnInitDialog() {
    // Three output kinds here; a kind beyond them shows the table.
    if (record_->output >= static_cast<int>(kOutputLabels.size())) record_->output = kPcaOutputTable;
    SetControlItems(kPcaOutputList, kOutputLabels);
    // Entry 3, the user loading weight, is the value ShowScalingControls tests for the weight
    // edit; entry 0 is the one that hides the sample size check.
    SetControlItems(kPcaScalingCombo, {"Normalize loadings", "Normalize scores", "Symmetric weights", "User loading weight"});
    SetControlItems(kPcaArrangementCombo, {"First vs. All", "XY pairs", "Lower triangular matrix"});
    const int result = TDialog::OnInitDialog();
    // The template places the groups of all output kinds at once, so the first display is narrowed
    // to the record's kind here; later changes come through OnControlChanged.
    ShowForOutput(record_->output);
    return result;
}

// Two tables pair control ids with record fields, and one loop per table copies in the direction
// given by save, so a new field needs only a row. The result is true in both directions: no value
// is refused here.
bool EigenDecompDlg::DoDataExchange(bool save) {
    BiplotSpec& graph = record_->graph;
    struct Text {
        int id;
        std::string* field;
        int limit;
    } const texts[] = {{kPcaEigenvaluesEdit, &record_->eigenvaluesName, 24},
                       {kPcaEigenvectorsEdit, &record_->eigenvectorsName, 24},
                       {kPcaMaximumEdit, &record_->maxComponents, 256},
                       {kPcaMinimumEdit, &record_->minEigenvalue, 256},
                       {kPcaTargetEdit, &record_->targetProportion, 256},
                       {kPcaWeightEdit, &graph.userWeight, 255},
                       {kPcaComponentsEdit, &graph.componentList, 4095}};
    struct Value {
        int id;
        int* field;
    } const values[] = {{kPcaOutputList, &record_->output},      {kPcaScreeCheck, &record_->scree},
                        {kPcaDifferenceCheck, &record_->differences}, {kPcaCumulativeCheck, &record_->cumulative},
                        {kPcaScalingCombo, &graph.scaling},      {kPcaSampleSizeCheck, &graph.sampleSizeAdjustment},
                        {kPcaCentreCheck, &graph.centre},        {kPcaArrangementCombo, &graph.arrangement}};
    for (const Text& text : texts) {
        if (!HasControl(text.id)) continue;
        if (save) {
            *text.field = ControlText(text.id).substr(0, static_cast<size_t>(text.limit));
        } else {
            // The save cuts to this same limit, so an eigenvalues name of 30 characters would be
            // stored as its first 24.
            SetControlTextLimit(text.id, text.limit);
            SetControlText(text.id, *text.field);
        }
    }
    for (const Value& value : values) {
        // A control the template lacks leaves its field alone. AddTemplate adds no
        // kPcaSampleSizeCheck, so graph.sampleSizeAdjustment passes through unchanged.
        if (!HasControl(value.id)) continue;
        if (save) {
            const int chosen = Control(value.id).value;
            // A negative control value keeps the field's former number, so no negative index
            // reaches the record from here.
            if (chosen >= 0) *value.field = chosen;
        } else {
            SetControlValue(value.id, *value.field);
        }
    }
    return true;
}

// Sets every group from kind alone and not from what was visible before, so it can be called again
// after each change of the output list.
void EigenDecompDlg::ShowForOutput(int kind) {
    auto show = [this](std::initializer_list<int> ids, bool visible) {
        for (int id : ids)
            if (HasControl(id)) ShowControl(id, visible ? kShowNormal : kShowHide);
    };
    // A kind outside 0 to 2 has no entry in kDescriptions and keeps the former text.
    if (kind >= 0 && kind < 3) SetControlText(kPcaDescription, kDescriptions[kind]);
    show({kPcaDescription}, kind != kPcaOutputGraph);
    show({kPcaSelectionGroup, kPcaSelectionNote, kPcaMaximumEdit, kPcaMinimumEdit, kPcaTargetEdit, kPcaMaximumLabel,
          kPcaMinimumLabel, kPcaTargetLabel},
         kind == kPcaOutputTable || kind == kPcaOutputGraph);
    show({kPcaScreeCheck, kPcaDifferenceCheck, kPcaCumulativeCheck, kPcaGraphsLabel}, kind == kPcaOutputGraph);
    show({kPcaGraphOptionsGroup, kPcaComponentsGroup, kPcaComponentsPrompt, kPcaComponentsEdit, kPcaArrangementLabel,
          kPcaArrangementCombo, kPcaCentreCheck, kPcaScalingCombo, kPcaWeightEdit, kPcaScalingLabel,
          kPcaSampleSizeCheck},
         kind >= kPcaOutputLoadings);
    // Has to follow the calls above: they show the weight edit and the sample size check whatever
    // the scaling is, and this hides them again where it does not use them. With scaling 1, for
    // example, the weight edit ends up hidden.
    if (kind >= kPcaOutputLoadings) ShowScalingControls();
}

void EigenDecompDlg::ShowScalingControls() {
    if (HasControl(kPcaWeightEdit)) ShowControl(kPcaWeightEdit, record_->graph.scaling == 3 ? kShowNormal : kShowHide);
    if (HasControl(kPcaSampleSizeCheck))
        ShowControl(kPcaSampleSizeCheck, record_->graph.scaling != 0 ? kShowNormal : kShowHide);
}

void EigenDecompDlg::OnControlChanged(const DialogControl& control) {
    if (control.id == kPcaOutputList) {
        // Without this save record_->output would still hold the former kind, and ShowForOutput
        // would show the wrong groups.
        DoDataExchange(true);
        ShowForOutput(record_->output);
    } else if (control.id == kPcaScalingCombo) {
        DoDataExchange(true);
        // For the other kinds the scaling controls are hidden as a whole, and showing the weight
        // edit now would bring it up among controls of another output.
        if (record_->output >= kPcaOutputLoadings) ShowScalingControls();
    }
}

void RegisterEigenDecompositionDialogWithTheKit() {
    // The dialog finds its template by name, so the template is registered before the hook that
    // can open the dialog.
    AddTemplate();
    PrincipalComponentsDialogAccess access;
    access.RunEigenDialog = RunEigenDialog;
    RegisterPrincipalComponentsDialogAccess(access);
}
