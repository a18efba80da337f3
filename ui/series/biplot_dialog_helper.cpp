// The shared rules of the component-graph controls: filling their choices,
// exchanging them with the record and showing those the graph kind uses.
#include "ui/series/biplot_dialog_helper.h"

#include <string>

#include "stats/pca/principal_components_spec.h"

namespace {

// Fills, exchanges and shows component-graph controls on behalf of a dialog that may contain only
// some of them. Each access first asks HasControl and skips a missing control, leaving its field
// unchanged, so dialogs with different subsets can share these rules. Visibility follows the graph
// record rather than the controls, so a new choice has to be exchanged into the record before the
// Show methods can reflect it.
void ExchangeText(TDialog& dialog, int id, std::string& field, int limit, bool save) {
    if (!dialog.HasControl(id)) return;
    if (save) {
        // The limit is applied on saving too, so the stored text cannot be longer than it.
        field = dialog.ControlText(id).substr(0, static_cast<size_t>(limit));
    } else {
        dialog.SetControlTextLimit(id, limit);
        dialog.SetControlText(id, field);
    }
}

// A list without a selection keeps the field.
void ExchangeValue(TDialog& dialog, int id, int& field, bool save) {
    if (!dialog.HasControl(id)) return;
    if (save) {
        const int chosen = dialog.Control(id).value;
        if (chosen >= 0) field = chosen;
    } else {
        dialog.SetControlValue(id, field);
    }
}

// Items go in before the selection, which is an index into them.
void FillChoices(TDialog& dialog, int id, std::initializer_list<const char*> labels, int selected) {
    if (!dialog.HasControl(id)) return;
    std::vector<std::string> items;
    for (const char* label : labels) items.emplace_back(label);
    dialog.SetControlItems(id, items);
    dialog.SetControlValue(id, selected);
}

}  // namespace

void BiplotDlgHelper::Show(std::initializer_list<int> ids, bool visible) {
    for (int id : ids)
        if (dialog_.HasControl(id)) dialog_.ShowControl(id, visible ? kShowNormal : kShowHide);
}

// The scaling part stands apart from Fill, as in ExchangeScaling and ShowScalingControls, so it
// can be used without the other graph controls.
void BiplotDlgHelper::FillScaling() {
    FillChoices(dialog_, kBiplotScalingCombo,
                {"Normalize loadings", "Normalize scores", "Symmetric weights", "User loading weight"}, graph_.scaling);
}

void BiplotDlgHelper::Fill() {
    FillScaling();
    FillChoices(dialog_, kBiplotArrangementCombo, {"First vs. All", "XY pairs", "Lower triangular matrix"},
                graph_.arrangement);
    FillChoices(dialog_, kBiplotLabelsCombo, {"Label outliers", "Label all obs.", "Symbols only"}, graph_.labels);
    FillChoices(dialog_, kBiplotAxisCombo, {"Automatic", "User-specified"}, graph_.axisScaling);
}

void BiplotDlgHelper::ExchangeScaling(bool save) {
    ExchangeValue(dialog_, kBiplotScalingCombo, graph_.scaling, save);
    ExchangeText(dialog_, kBiplotWeightEdit, graph_.userWeight, 255, save);
    ExchangeValue(dialog_, kBiplotSampleSizeCheck, graph_.sampleSizeAdjustment, save);
}

void BiplotDlgHelper::Exchange(bool save) {
    ExchangeScaling(save);
    ExchangeText(dialog_, kBiplotComponentsEdit, graph_.componentList, 4095, save);
    ExchangeValue(dialog_, kBiplotCentreCheck, graph_.centre, save);
    ExchangeValue(dialog_, kBiplotArrangementCombo, graph_.arrangement, save);
    ExchangeValue(dialog_, kBiplotLabelsCombo, graph_.labels, save);
    ExchangeText(dialog_, kBiplotProbabilityEdit, graph_.outlierProbability, 255, save);
    ExchangeValue(dialog_, kBiplotAxisCombo, graph_.axisScaling, save);
    ExchangeText(dialog_, kBiplotAxisEdit, graph_.axisValue, 255, save);
}

void BiplotDlgHelper::ShowGraphControls(int kind) {
    // Kinds 2 to 4 have graph options; of these, 3 and 4 have labels, and 4 alone has the axis
    // controls.
    const bool graphs = kind >= 2 && kind <= 4;
    const bool scores = kind == 3 || kind == 4;
    Show({kBiplotGraphOptionsGroup, kBiplotComponentsGroup, kBiplotComponentsPrompt, kBiplotComponentsEdit,
          kBiplotArrangementLabel, kBiplotArrangementCombo, kBiplotCentreCheck, kBiplotScalingCombo,
          kBiplotWeightEdit, kBiplotScalingLabel, kBiplotSampleSizeCheck},
         graphs);
    Show({kBiplotLabelsCombo, kBiplotLabelsLabel}, scores);
    // Hidden for every kind first; ShowForOutput brings them back for kinds 3 and 4 when labels is
    // 0.
    Show({kBiplotProbabilityEdit, kBiplotProbabilityLabel}, false);
    Show({kBiplotAxisCombo, kBiplotAxisEdit, kBiplotAxisLabel, kBiplotAxisSign}, kind == 4);
    // Must come last: the weight edit and sample-size check were just shown for all graph kinds,
    // and this hides them again where the scaling does not use them.
    ShowForOutput(kind);
}

void BiplotDlgHelper::ShowForOutput(int kind) {
    // Kinds 0 and 1 skip this, since it would show scaling controls that ShowGraphControls has
    // hidden.
    if (kind != 0 && kind != 1) ShowScalingControls();
    // The outlier probability matters only while outliers are labelled.
    if (kind == 3 || kind == 4) Show({kBiplotProbabilityEdit, kBiplotProbabilityLabel}, graph_.labels == 0);
    if (kind == 4 && dialog_.HasControl(kBiplotAxisSign))
        dialog_.SetControlText(kBiplotAxisSign, graph_.axisScaling == 1 ? "=" : "x");
}

// Scaling 0 hides both controls, 1 and 2 show only the sample-size check, and 3, "User loading
// weight", shows both.
void BiplotDlgHelper::ShowScalingControls() {
    Show({kBiplotWeightEdit}, graph_.scaling == 3);
    Show({kBiplotSampleSizeCheck}, graph_.scaling != 0);
}
