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

void AddTemplate() {
    DialogTemplate t;
    t.name = "ML_ADVEST";
    t.caption = "Estimation";
    t.clientWidth = 342;
    t.clientHeight = 240;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    add(0xFFFF, ControlKind::kGroupBox, "S&ample", 10, 6, 322, 50);
    add(kMLSampleEdit, ControlKind::kEdit, "", 18, 24, 306, 22);
    add(0xFFFF, ControlKind::kGroupBox, "Iteration Control", 10, 62, 160, 112);
    add(0xFFFF, ControlKind::kStatic, "Max &Iterations:", 18, 82, 80, 14);
    add(kMLMaxIterationsEdit, ControlKind::kEdit, "", 100, 80, 62, 20);
    add(0xFFFF, ControlKind::kStatic, "&Convergence:", 18, 108, 80, 14);
    add(kMLConvergenceEdit, ControlKind::kEdit, "", 100, 106, 62, 20);
    add(kMLDisplaySettingsCheck, ControlKind::kCheckBox, "&Display settings", 18, 136, 144, 16);
    add(0xFFFF, ControlKind::kGroupBox, "Optimization algorithm", 180, 62, 152, 56);
    add(kMLMarquardtRadio, ControlKind::kRadioButton, "&Marquardt", 188, 78, 136, 16);
    add(kMLBhhhRadio, ControlKind::kRadioButton, "&Berndt-Hall-Hall-Hausman", 188, 96, 136, 16);
    add(0xFFFF, ControlKind::kGroupBox, "Derivatives", 180, 122, 152, 76);
    add(0xFFFF, ControlKind::kStatic, "Select method to favor:", 188, 138, 136, 14);
    add(kMLAccuracyRadio, ControlKind::kRadioButton, "&Accuracy", 188, 154, 136, 16);
    add(kMLSpeedRadio, ControlKind::kRadioButton, "Spee&d", 188, 172, 136, 16);
    add(kMLNumericOnlyCheck, ControlKind::kCheckBox, "Use &numeric only", 18, 160, 144, 16);
    add(1, ControlKind::kDefaultButton, "&OK", 170, 208, 75, 23);
    add(2, ControlKind::kButton, "&Cancel", 257, 208, 75, 23);
    RegisterDialogTemplate(t);
}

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
        for (const Flag& flag : flags) {
            if (save) *flag.value = Control(flag.id).value ? 1 : 0;
            else SetControlValue(flag.id, *flag.value);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        // Each pair of radio buttons is one group.
        const int pairs[2][2] = {{kMLMarquardtRadio, kMLBhhhRadio}, {kMLAccuracyRadio, kMLSpeedRadio}};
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
    AddTemplate();
    RegisterDialogRunner("ML_ADVEST", TypedRunner<MLOptionsDialogRecord, RunMLOptionsDialog>);
}
