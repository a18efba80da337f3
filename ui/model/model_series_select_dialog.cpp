// The "Select Series" dialog of models ("MOD_SER_SELECT") over a request
// of the selection mode: the series-type check boxes, all or listed
// variables with the names, the variable class (six classes: the
// overridden class belongs to the output dialogs) and the solution series
// (six statistics, the last the deterministic and every stochastic one),
// and the model's scenarios for the active and alternate positions.
#include "ui/model/model_series_select_dialog.h"

#include <string>
#include <vector>

#include "core/text/text_case.h"
#include "model/model.h"
#include "model/model_dialogs.h"
#include "model/model_output.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

const std::vector<std::string> kClasses = {"All variable types", "Endogenous variables", "Tracked endogenous",
                                           "Exogenous variables", "Add Factors",      "Exogenous & Add Factors"};
const std::vector<std::string> kStatistics = {"Deterministic Solutions", "Mean of Stochastic",
                                              "Mean & Std.Deviation",    "Mean & Confidence Bounds",
                                              "All Stochastic",          "All Deterministic & Stochastic"};

class SeriesSelectDialog : public TDialog {
public:
    SeriesSelectDialog(const Model& model, ModOutputRequest* request)
        : TDialog(nullptr, "MOD_SER_SELECT"), model_(model), request_(request) {}

    int OnInitDialog() override {
        std::vector<std::string> scenarios;
        for (int i = 0; i < model_.scenarios.Count(); ++i) scenarios.push_back(model_.scenarios.At(i)->name);
        SetControlItems(kSelectActiveCombo, scenarios);
        SetControlItems(kSelectAlternateCombo, scenarios);
        SetControlItems(kSelectClassCombo, kClasses);
        SetControlItems(kSelectStatisticCombo, kStatistics);
        // The positions are the model's, whatever the request remembered.
        request_->activePosition = model_.scenarios.IndexOf(model_.scenarios.active);
        request_->alternatePosition = model_.scenarios.IndexOf(model_.scenarios.alternate);
        const int result = TDialog::OnInitDialog();
        UpdateNames();
        return result;
    }

    bool DoDataExchange(bool save) override {
        ExchangeCheck(*this, save, kSelectActualsCheck, request_->actuals);
        ExchangeCheck(*this, save, kSelectActiveCheck, request_->active);
        ExchangeCheck(*this, save, kSelectAlternateCheck, request_->alternate);
        ExchangeCheck(*this, save, kSelectDeviationsCheck, request_->deviations);
        if (save) {
            request_->allVariables = Control(kSelectAllRadio).value ? 1 : 0;
            request_->names = UpperAscii(TrimmedBlanks(ControlText(kSelectNamesEdit)));
            if (request_->names.size() > 32000) request_->names.resize(32000);
            request_->variableClass = Selected(kSelectClassCombo, request_->variableClass);
            request_->statistic = Selected(kSelectStatisticCombo, request_->statistic);
            request_->activePosition = Selected(kSelectActiveCombo, request_->activePosition);
            request_->alternatePosition = Selected(kSelectAlternateCombo, request_->alternatePosition);
        } else {
            SetControlValue(kSelectAllRadio, request_->allVariables ? 1 : 0);
            SetControlValue(kSelectListedRadio, request_->allVariables ? 0 : 1);
            // Names are shown as typed in lower case.
            SetControlText(kSelectNamesEdit, LowerAscii(request_->names));
            // The overridden class of the output dialogs is not offered here.
            SetControlValue(kSelectClassCombo, request_->variableClass < 6 ? request_->variableClass : 0);
            SetControlValue(kSelectStatisticCombo, request_->statistic);
            SetControlValue(kSelectActiveCombo, request_->activePosition);
            SetControlValue(kSelectAlternateCombo, request_->alternatePosition);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kSelectAllRadio || control.id == kSelectListedRadio) {
            if (!control.value) return;
            SetControlValue(control.id == kSelectAllRadio ? kSelectListedRadio : kSelectAllRadio, 0);
            UpdateNames();
        }
    }

private:
    // The names can be typed only for listed variables.
    void UpdateNames() { EnableControl(kSelectNamesEdit, Control(kSelectListedRadio).value ? 1 : 0); }
    int Selected(int id, int fallback) const {
        const int value = Control(id).value;
        return value >= 0 ? value : fallback;
    }

    const Model& model_;
    ModOutputRequest* request_;
};

int RunSeriesSelectDialog(SeriesSelectRecord& record) {
    assert(record.model && record.request && "the dialog edits a request over a model");
    const Model& model = *record.model;
    const int ok = RunDialogOnCopy(*record.request, [&](auto* edited) { return new SeriesSelectDialog(model, edited); });
    return ok ? kDialogOk : kDialogCancel;
}

}  // namespace

void RegisterModelSeriesSelectDialogWithTheKit() {
    RegisterDialogRunner("MOD_SER_SELECT", TypedRunner<SeriesSelectRecord, RunSeriesSelectDialog>);
}
