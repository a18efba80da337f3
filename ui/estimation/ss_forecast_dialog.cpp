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

// Edits the state-space forecast options on the record given to the dialog and keeps the enabled
// controls in step with the choices. DoDataExchange moves texts, flags and the initialisation
// between record and controls, using the id tables of Flags and Initialisations. OnControlChanged
// applies a click at once: it clears the rival radio buttons, stores the choice and then calls
// UpdateControls. That order matters, because UpdateControls reads the initialisation from the
// record but the other choices from the controls.
class SSForecastDialog : public TDialog {
public:
    explicit SSForecastDialog(SSForecastOptions* record) : TDialog(nullptr, "SS_Forecast"), r_(record) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // Reads control values, so it has to follow the base class's initialisation.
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
            // Only the set button writes its kind, so with no button set the record keeps its
            // initialisation.
            if (save && Control(id).value) r_->initialisation = kind;
            else if (!save) SetControlValue(id, r_->initialisation == kind ? 1 : 0);
        }
        for (const auto& [id, value] : Flags()) {
            // Unlike the initialisation, each flag is written whether set or not, so a cleared box
            // stores 0.
            if (save) *value = Control(id).value ? 1 : 0;
            else SetControlValue(id, *value);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // The three methods are separate flags in the record, not one value, so exclusiveness has
        // to be kept here among the buttons. Choosing n-step clears dynamic and smoothed in the
        // controls, and the saving exchange then reads all three flags from there.
        const int methods[3] = {kSSForecastDynamic, kSSForecastNStep, kSSForecastSmoothed};
        for (int id : methods)
            if (id == control.id && control.value)
                for (int other : methods)
                    if (other != id) SetControlValue(other, 0);
        for (const auto& [id, value] : Flags())
            if (id == control.id) *value = control.value ? 1 : 0;
        for (const auto& [id, kind] : Initialisations())
            if (id == control.id && control.value) {
                // Stored before UpdateControls runs, which enables the mean and variance names by
                // this field.
                r_->initialisation = kind;
                for (const auto& [other, unused] : Initialisations())
                    if (other != id) SetControlValue(other, 0);
            }
        UpdateControls();
    }

private:
    // The pointers lead into the current record, so a write through a pair changes the option
    // itself. A new flag needs only a pair here to be loaded, saved and followed on change.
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
    // The dialog is built on the pointer handed to the factory, not on record.options itself.
    return RunDialogOnCopy(record.options, [&](auto* edited) { return new SSForecastDialog(edited); });
}

}  // namespace

void RegisterSSForecastDialogWithTheKit() {
    RegisterDialogRunner("SS_Forecast", TypedRunner<SSForecastDialogRecord, RunSSForecastDialog>);
}
