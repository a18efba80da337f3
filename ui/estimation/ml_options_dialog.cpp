// The ML estimation options dialog: sample, iteration limit and
// convergence, the optimisation algorithm, the derivative method and the
// display of settings, over the shared options record.
#include "ui/estimation/ml_options_dialog.h"

#include <string>

#include "estimation/statespace/ml_options.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// Fills the options dialog from the record behind record_ and writes the user's choices back to
// it. RunMLOptionsDialog passes the options to RunDialogOnCopy, and its lambda builds the dialog
// over the copy it is given, so the dialog does not hold the caller's own options. DoDataExchange
// moves texts and flags in both directions, while OnControlChanged keeps the radio pairs exclusive
// in between.
class MLOptionsDialog : public TDialog {
public:
    explicit MLOptionsDialog(MLEstOptions* record) : TDialog(nullptr, "ML_ADVEST"), record_(record) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        // Only numeric derivatives exist for these objects.
        EnableControl(kMLNumericOnlyCheck, 0);
        return result;
    }

    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kMLSampleEdit, record_->sampleText, 1023);
        ExchangeEditString(*this, save, kMLMaxIterationsEdit, record_->maxIterationsText, 15);
        ExchangeEditString(*this, save, kMLConvergenceEdit, record_->convergenceText, 15);
        struct Flag {
            int id;
            int* value;
        } flags[] = {{kMLMarquardtRadio, &record_->marquardt}, {kMLBhhhRadio, &record_->bhhh},
                     {kMLNumericOnlyCheck, &record_->numericOnly}, {kMLAccuracyRadio, &record_->accuracy},
                     {kMLSpeedRadio, &record_->speed}, {kMLDisplaySettingsCheck, &record_->displaySettings}};
        // The numeric-only check is exchanged like the others although OnInitDialog disables it,
        // so its flag also passes through the control. On save any nonzero value becomes 1.
        for (const Flag& flag : flags) {
            if (save) *flag.value = Control(flag.id).value ? 1 : 0;
            else SetControlValue(flag.id, *flag.value);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // Each pair of radio buttons is one group.
        const int pairs[2][2] = {{kMLMarquardtRadio, kMLBhhhRadio}, {kMLAccuracyRadio, kMLSpeedRadio}};
        // Only a button that has become set clears its partner: choosing kMLBhhhRadio (pair 0,
        // side 1) sets pair[0], kMLMarquardtRadio, to 0. A button reported with value 0 changes
        // nothing.
        for (const auto& pair : pairs)
            for (int side = 0; side < 2; ++side)
                if (control.id == pair[side] && control.value) SetControlValue(pair[1 - side], 0);
    }

private:
    MLEstOptions* record_;
};

int RunMLOptionsDialog(MLOptionsDialogRecord& record) {
    return RunDialogOnCopy(record.options, [&](auto* edited) { return new MLOptionsDialog(edited); });
}

}  // namespace

void RegisterMLOptionsDialogWithTheKit() {
    RegisterDialogRunner("ML_ADVEST", TypedRunner<MLOptionsDialogRecord, RunMLOptionsDialog>);
}
