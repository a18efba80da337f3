// The state-space forecast dialog over the forecast option record: the
// method's radio buttons, the periods of the n-step method, and each
// output's check box with its name list, enabled as the choices require.
#include "ui/estimation/ss_forecast_dialog.h"

#include <string>

#include "estimation/statespace/ss_forecast.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

void AddTemplate() {
    DialogTemplate t;
    t.name = "SS_Forecast";
    t.caption = "Forecast";
    t.clientWidth = 420;
    t.clientHeight = 320;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    add(0xFFFF, ControlKind::kGroupBox, "Method", 10, 6, 190, 96);
    add(kSSForecastDynamic, ControlKind::kRadioButton, "D&ynamic", 18, 22, 170, 16);
    add(kSSForecastNStep, ControlKind::kRadioButton, "&N-period ahead", 18, 42, 120, 16);
    add(kSSForecastPeriods, ControlKind::kEdit, "", 140, 40, 50, 20);
    add(kSSForecastSmoothed, ControlKind::kRadioButton, "&Smoothed", 18, 62, 170, 16);
    add(0xFFFF, ControlKind::kGroupBox, "Output", 210, 6, 200, 150);
    add(kSSForecastSignals, ControlKind::kCheckBox, "Si&gnals", 218, 22, 80, 16);
    add(kSSForecastSignalNames, ControlKind::kEdit, "", 300, 20, 100, 20);
    add(kSSForecastSignalSEs, ControlKind::kCheckBox, "Signa&l SEs", 218, 52, 80, 16);
    add(kSSForecastSignalSENames, ControlKind::kEdit, "", 300, 50, 100, 20);
    add(kSSForecastStates, ControlKind::kCheckBox, "S&tates", 218, 82, 80, 16);
    add(kSSForecastStateNames, ControlKind::kEdit, "", 300, 80, 100, 20);
    add(kSSForecastStateSEs, ControlKind::kCheckBox, "Stat&e SEs", 218, 112, 80, 16);
    add(kSSForecastStateSENames, ControlKind::kEdit, "", 300, 110, 100, 20);
    add(0xFFFF, ControlKind::kGroupBox, "Initial states", 10, 104, 190, 110);
    add(kSSForecastOneStepStates, ControlKind::kRadioButton, "One-ste&p states from estimation", 18, 118, 180, 16);
    add(kSSForecastSmoothedStates, ControlKind::kRadioButton, "Smoothe&d states from estimation", 18, 136, 180, 16);
    add(kSSForecastComputedStates, ControlKind::kRadioButton, "&Computed from the model", 18, 154, 180, 16);
    add(kSSForecastUserStates, ControlKind::kRadioButton, "&User Specified", 18, 172, 90, 16);
    add(kSSForecastMeanName, ControlKind::kEdit, "", 110, 170, 40, 20);
    add(kSSForecastVarianceName, ControlKind::kEdit, "", 152, 170, 40, 20);
    add(0xFFFF, ControlKind::kGroupBox, "Forecast sample", 10, 216, 400, 40);
    add(kSSForecastSample, ControlKind::kEdit, "", 18, 232, 384, 20);
    add(798, ControlKind::kStatic, "Note: lagged endogenous variables are treated as exogenous in forecasts.", 10, 260,
        400, 14);
    add(1, ControlKind::kDefaultButton, "OK", 250, 282, 75, 23);
    add(2, ControlKind::kButton, "Cancel", 335, 282, 75, 23);
    RegisterDialogTemplate(t);
}

class SSForecastDialog : public TDialog {
public:
    explicit SSForecastDialog(SSForecastOptions* record) : TDialog(nullptr, "SS_Forecast"), r_(record) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        UpdateControls();
        return result;
    }

    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kSSForecastSample, r_->sampleText, 1023);
        ExchangeEditString(*this, save, kSSForecastPeriods, r_->periods, 15);
        ExchangeEditString(*this, save, kSSForecastSignalNames, r_->signalNames, 1023);
        ExchangeEditString(*this, save, kSSForecastSignalSENames, r_->signalSENames, 1023);
        ExchangeEditString(*this, save, kSSForecastStateNames, r_->stateNames, 1023);
        ExchangeEditString(*this, save, kSSForecastStateSENames, r_->stateSENames, 1023);
        ExchangeEditString(*this, save, kSSForecastMeanName, r_->meanName, 15);
        ExchangeEditString(*this, save, kSSForecastVarianceName, r_->varianceName, 15);
        for (const auto& [id, kind] : Initialisations()) {
            if (save && Control(id).value) r_->initialisation = kind;
            else if (!save) SetControlValue(id, r_->initialisation == kind ? 1 : 0);
        }
        for (const auto& [id, value] : Flags()) {
            if (save) *value = Control(id).value ? 1 : 0;
            else SetControlValue(id, *value);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        const int methods[3] = {kSSForecastDynamic, kSSForecastNStep, kSSForecastSmoothed};
        for (int id : methods)
            if (id == control.id && control.value)
                for (int other : methods)
                    if (other != id) SetControlValue(other, 0);
        for (const auto& [id, value] : Flags())
            if (id == control.id) *value = control.value ? 1 : 0;
        for (const auto& [id, kind] : Initialisations())
            if (id == control.id && control.value) {
                r_->initialisation = kind;
                for (const auto& [other, unused] : Initialisations())
                    if (other != id) SetControlValue(other, 0);
            }
        UpdateControls();
    }

private:
    std::vector<std::pair<int, int*>> Flags() {
        return {{kSSForecastDynamic, &r_->dynamic},   {kSSForecastNStep, &r_->nStep},
                {kSSForecastSmoothed, &r_->smoothed}, {kSSForecastSignals, &r_->signalsWanted},
                {kSSForecastSignalSEs, &r_->signalSEsWanted}, {kSSForecastStates, &r_->statesWanted},
                {kSSForecastStateSEs, &r_->stateSEsWanted}};
    }
    static std::vector<std::pair<int, int>> Initialisations() {
        return {{kSSForecastOneStepStates, SSForecastOptions::kOneStep},
                {kSSForecastSmoothedStates, SSForecastOptions::kSmoothedStates},
                {kSSForecastComputedStates, SSForecastOptions::kComputed},
                {kSSForecastUserStates, SSForecastOptions::kUser}};
    }
    // The periods belong to the n-step method, each name list to its
    // output, the two names to the user's initialisation.
    void UpdateControls() {
        EnableControl(kSSForecastMeanName, r_->initialisation == SSForecastOptions::kUser);
        EnableControl(kSSForecastVarianceName, r_->initialisation == SSForecastOptions::kUser);
        EnableControl(kSSForecastPeriods, Control(kSSForecastNStep).value);
        EnableControl(kSSForecastSignalNames, Control(kSSForecastSignals).value);
        EnableControl(kSSForecastSignalSENames, Control(kSSForecastSignalSEs).value);
        EnableControl(kSSForecastStateNames, Control(kSSForecastStates).value);
        EnableControl(kSSForecastStateSENames, Control(kSSForecastStateSEs).value);
    }

    SSForecastOptions* r_;
};

int RunSSForecastDialog(SSForecastDialogRecord& record) {
    return RunDialogOnCopy(record.options, [&](auto* edited) { return new SSForecastDialog(edited); });
}

}  // namespace

void RegisterSSForecastDialogWithTheKit() {
    AddTemplate();
    RegisterDialogRunner("SS_Forecast", TypedRunner<SSForecastDialogRecord, RunSSForecastDialog>);
}
