// The output dialogs of models. One dialog serves the three templates: the
// graph's statistics differ, and opening series shows only the series types
// and the scenarios. Standard errors and bounds exist only for levels, so a
// transform and such a statistic exclude each other.
#include "ui/model/model_output_dialog.h"

#include <string>
#include <vector>

#include "core/text/text_case.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "model/model_output.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/message_box.h"
#include "ui/kit/window_registry.h"
#include "ui/model/model_series_select_dialog.h"

namespace {

// A combo box hands back a row number, and that number is what the request keeps as variableClass,
// so the order of these rows is part of the data. "Add Factors", for instance, is row 4. Inserting
// a row in the middle would change the meaning of each class after it.
const std::vector<std::string> kClasses = {"All variable types",     "Endogenous variables",
                                           "Tracked endogenous",     "Exogenous variables",
                                           "Add Factors",            "Exogenous & Add Factors",
                                           "Overriden Exog & Add Factors"};
// Rows 0 and 1 go with any transform, while rows from 2 on are taken as level-only by the tests in
// OnControlChanged. A reordering has to keep that split.
const std::vector<std::string> kTableStatistics = {"Deterministic Solutions", "Mean of Stochastic",
                                                   "Mean & Std.Deviation", "Mean & Confidence Bounds",
                                                   "All Stochastic"};
// The rows match the table's first four by position, so that one statistic number has the same
// meaning in both forms.
const std::vector<std::string> kGraphStatistics = {"Deterministic Solutions", "Mean of Stochastic",
                                                   "Mean +/- 2 Std.Deviations", "Mean & Confidence Bounds"};
// "Level" has to stay at row 0, because a transform above 0 is what counts as a change of units.
const std::vector<std::string> kTransforms = {"Level",
                                              "1 Period Difference",
                                              "1 Year Difference",
                                              "1 Period % Change",
                                              "1 Period % Change (annual rate)",
                                              "1 Year % Change"};

// Check boxes, radios and combo boxes write into the request as they change, and the text fields
// are read only on saving. The statistic and transform lists are always redrawn from the request,
// so a refused choice is undone by correcting the request and calling Update.
class OutputDialog : public TDialog {
public:
    // The first 13 characters are exactly the length of "Mod_MakeGraph", so a longer name that
    // begins with it also counts as the graph's form. The open form has to match in full. Both
    // tests ignore case.
    OutputDialog(const Model& model, ModOutputRequest* request, const std::string& templateName)
        : TDialog(nullptr, templateName.c_str()),
          model_(model),
          request_(request),
          graph_(UpperAscii(templateName.substr(0, 13)) == "MOD_MAKEGRAPH"),
          open_(EqualsNoCase(templateName, "Mod_MakeOpen")) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        std::vector<std::string> scenarios;
        for (int i = 0; i < model_.scenarios.Count(); ++i) scenarios.push_back(model_.scenarios.At(i)->name);
        SetControlItems(kSelectActiveCombo, scenarios);
        SetControlItems(kSelectAlternateCombo, scenarios);
        // The positions held by the request are replaced by the model's present ones, so OK
        // without touching the combo boxes yields the scenarios the model has now.
        request_->activePosition = model_.scenarios.IndexOf(model_.scenarios.active);
        request_->alternatePosition = model_.scenarios.IndexOf(model_.scenarios.alternate);
        SetControlValue(kSelectActiveCombo, request_->activePosition);
        SetControlValue(kSelectAlternateCombo, request_->alternatePosition);
        SetControlItems(kSelectClassCombo, kClasses);
        SetControlValue(kSelectClassCombo, request_->variableClass);
        // Each control is paired with the address of its field, so one loop shows them all. Any
        // nonzero field is shown as 1.
        const std::pair<int, int*> flags[] = {
            {kSelectActualsCheck, &request_->actuals},          {kSelectActiveCheck, &request_->active},
            {kSelectAlternateCheck, &request_->alternate},      {kSelectDeviationsCheck, &request_->deviations},
            {kOutputPercentCheck, &request_->percentDeviations}, {kOutputBySeriesTypeRadio, &request_->groupBySeriesType},
            {kOutputByVariableRadio, &request_->groupByVariable}, {kOutputEachOwnRadio, &request_->eachInOwnGraph}};
        for (const auto& [id, field] : flags) SetControlValue(id, *field ? 1 : 0);
        // Both radios come from the one field, so exactly one of them starts set.
        SetControlValue(kSelectAllRadio, request_->allVariables ? 1 : 0);
        SetControlValue(kSelectListedRadio, request_->allVariables ? 0 : 1);
        // Names are shown as typed in lower case.
        SetControlText(kSelectNamesEdit, LowerAscii(request_->names));
        if (graph_) SetControlText(kOutputSampleEdit, request_->sample);
        if (!graph_) ShowControl(kOutputEachOwnRadio, kShowHide);
        // Hiding changes only the display: the request keeps the values it came with for these
        // choices.
        if (open_)
            for (int id : {kSelectAllRadio, kSelectListedRadio, kSelectNamesEdit, kSelectClassCombo, kSelectStatisticCombo,
                           kOutputTransformCombo, kOutputBySeriesTypeRadio, kOutputByVariableRadio})
                ShowControl(id, kShowHide);
        // This has to run before the dialog is used, since the statistic and transform lists are
        // filled nowhere else.
        Update();
        return result;
    }

    // Loading is done in OnInitDialog, and the other controls have already stored their changes,
    // so only the text is left to fetch.
    bool DoDataExchange(bool save) override {
        if (!save) return true;
        std::string names = ControlText(kSelectNamesEdit);
        // Longer text is cut without a message: of 32005 characters the last five are dropped.
        if (names.size() > 32000) names.resize(32000);
        request_->names = names;
        if (graph_) request_->sample = ControlText(kOutputSampleEdit);
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        const std::pair<int, int*> checks[] = {{kSelectActualsCheck, &request_->actuals},
                                               {kSelectActiveCheck, &request_->active},
                                               {kSelectAlternateCheck, &request_->alternate},
                                               {kSelectDeviationsCheck, &request_->deviations},
                                               {kOutputPercentCheck, &request_->percentDeviations}};
        for (const auto& [id, field] : checks)
            if (control.id == id) *field = control.value ? 1 : 0;
        const int grouping[] = {kOutputBySeriesTypeRadio, kOutputByVariableRadio, kOutputEachOwnRadio};
        // Only the radio being set acts here, so the clearing of another one leaves the flags
        // alone. Setting kOutputByVariableRadio gives the three flags 0, 1, 0.
        for (int id : grouping)
            if (control.id == id && control.value) {
                request_->groupBySeriesType = id == kOutputBySeriesTypeRadio;
                request_->groupByVariable = id == kOutputByVariableRadio;
                request_->eachInOwnGraph = id == kOutputEachOwnRadio;
                for (int other : grouping)
                    if (other != id) SetControlValue(other, 0);
            }
        switch (control.id) {
            case kSelectAllRadio:
            case kSelectListedRadio:
                if (!control.value) return;
                request_->allVariables = control.id == kSelectAllRadio ? 1 : 0;
                SetControlValue(control.id == kSelectAllRadio ? kSelectListedRadio : kSelectAllRadio, 0);
                Update();
                break;
            case kSelectActiveCombo:
                // A negative value means no row is chosen, and the former position stays.
                if (control.value >= 0) request_->activePosition = control.value;
                break;
            case kSelectAlternateCombo:
                if (control.value >= 0) request_->alternatePosition = control.value;
                break;
            case kSelectClassCombo:
                if (control.value >= 0) request_->variableClass = control.value;
                Update();
                break;
            case kSelectStatisticCombo:
                if (control.value < 0) break;
                request_->statistic = control.value;
                // The newer choice gives way. With transform 3 in force, choosing statistic 2 is
                // stored first, then replaced by 1, the plain mean, and not by the statistic held
                // before.
                if (request_->transform > 0 && request_->statistic >= 2) {
                    request_->statistic = 1;
                    Refuse("Change Units before making this selection");
                }
                break;
            case kOutputTransformCombo:
                if (control.value < 0) break;
                request_->transform = control.value;
                // The same rule from the other side: with statistic 3 in force, choosing transform
                // 1 falls back to 0 and the statistic stays.
                if (request_->transform > 0 && request_->statistic >= 2) {
                    request_->transform = 0;
                    Refuse("Change Solution Series before selecting Units.");
                }
                break;
            default:
                break;
        }
    }

private:
    // The caller corrects the request first, because the Update at the end puts the request's
    // values back into the combo boxes.
    void Refuse(const std::string& advice) {
        const std::string text =
            "Standard errors and Confidence intervals are only available for the level of series.\n\r\n\r" + advice;
        ShowMsgDialog("MSG_EXCLAMATION", text.c_str(), 0, 0);
        Update();
    }
    // The names can be typed only for listed variables; the lists follow
    // the request.
    void Update() {
        EnableControl(kSelectNamesEdit, request_->allVariables ? 0 : 1);
        SetControlItems(kSelectStatisticCombo, graph_ ? kGraphStatistics : kTableStatistics);
        // The row is set after the items, so that it refers to the list just filled in.
        SetControlValue(kSelectStatisticCombo, request_->statistic);
        SetControlItems(kOutputTransformCombo, kTransforms);
        SetControlValue(kOutputTransformCombo, request_->transform);
    }

    // Held by reference, so the model has to outlive the dialog.
    const Model& model_;
    ModOutputRequest* request_;
    bool graph_;
    bool open_;
};

// The template asked for is the purpose's form of the dialog.
int RunOutputDialog(const char* templateName, OutputDialogRecord& record) {
    assert(record.model && record.request && "the dialog edits a request over a model");
    const Model& model = *record.model;
    // A null template name stands for the group and table form.
    const std::string name = templateName ? templateName : "Mod_MakeGroup";
    const int ok =
        RunDialogOnCopy(*record.request, [&](ModOutputRequest* edited) { return new OutputDialog(model, edited, name); });
    return ok ? kDialogOk : kDialogCancel;
}

}  // namespace

void RegisterModelOutputDialogWithTheKit() {
    // The three names share one runner, which is given the name and so can pick the form.
    for (const char* name : {"Mod_MakeGroup", "Mod_MakeGraph", "Mod_MakeOpen"})
        RegisterDialogRunner(name, NamedRunner<OutputDialogRecord, RunOutputDialog>);
}
