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

void AddTemplate() {
    DialogTemplate t;
    t.name = "MOD_SER_SELECT";
    t.caption = "Select Series";
    t.clientWidth = 360;
    t.clientHeight = 250;
    auto add = [&](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    add(0xFFFF, ControlKind::kGroupBox, "Series types", 8, 6, 160, 110);
    add(kSelectActualsCheck, ControlKind::kCheckBox, "Actuals", 16, 22, 140, 16);
    add(kSelectActiveCheck, ControlKind::kCheckBox, "Active:", 16, 42, 60, 16);
    add(kSelectActiveCombo, ControlKind::kComboBox, "", 80, 40, 84, 20);
    add(kSelectAlternateCheck, ControlKind::kCheckBox, "Compare:", 16, 62, 60, 16);
    add(kSelectAlternateCombo, ControlKind::kComboBox, "", 80, 60, 84, 20);
    add(kSelectDeviationsCheck, ControlKind::kCheckBox, "Deviations: Active from Compare", 16, 82, 148, 16);
    add(kSelectAllRadio, ControlKind::kRadioButton, "All model variables", 8, 124, 160, 16);
    add(kSelectListedRadio, ControlKind::kRadioButton, "Listed variables", 8, 144, 160, 16);
    add(kSelectNamesEdit, ControlKind::kEdit, "", 8, 164, 344, 18);
    add(0xFFFF, ControlKind::kStatic, "Select:", 180, 100, 170, 14);
    add(kSelectClassCombo, ControlKind::kComboBox, "", 180, 116, 170, 20);
    add(0xFFFF, ControlKind::kStatic, "Solution series:", 8, 190, 150, 14);
    add(kSelectStatisticCombo, ControlKind::kComboBox, "", 8, 206, 200, 20);
    add(1, ControlKind::kDefaultButton, "OK", 196, 222, 75, 23);
    add(2, ControlKind::kButton, "Cancel", 277, 222, 75, 23);
    RegisterDialogTemplate(t);
}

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
    AddTemplate();
    RegisterDialogRunner("MOD_SER_SELECT", TypedRunner<SeriesSelectRecord, RunSeriesSelectDialog>);
}
