// The exponential smoothing dialog: the method, its parameters (a number
// or E to estimate), the output name, the cycle and the estimation sample.
#include "ui/series/smooth_dialog.h"

#include <string>

#include "stats/filters/exponential_smoothing.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// The radio buttons in their order with the method each stands for.
const struct {
    int id;
    int method;
} kMethodRadios[] = {{kSmoothSingleRadio, kSmoothSingle},
                     {kSmoothDoubleRadio, kSmoothDouble},
                     {kSmoothNoSeasonalRadio, kSmoothHoltWinters},
                     {kSmoothAdditiveRadio, kSmoothAdditive},
                     {kSmoothMultiplicativeRadio, kSmoothMultiplicative}};

void AddTemplate() {
    DialogTemplate t;
    t.name = "SERIES_SMOOTH";
    t.caption = "Exponential Smoothing";
    t.clientWidth = 400;
    t.clientHeight = 270;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    add(0xFFFF, ControlKind::kGroupBox, "Smoothing method", 10, 6, 200, 116);
    add(kSmoothSingleRadio, ControlKind::kRadioButton, "&Single (1)", 18, 22, 184, 16);
    add(kSmoothDoubleRadio, ControlKind::kRadioButton, "&Double (1)", 18, 40, 184, 16);
    add(kSmoothNoSeasonalRadio, ControlKind::kRadioButton, "Holt-Winters - No seasonal (2)", 18, 58, 184, 16);
    add(kSmoothAdditiveRadio, ControlKind::kRadioButton, "&Holt-Winters - &Additive (3)", 18, 76, 184, 16);
    add(kSmoothMultiplicativeRadio, ControlKind::kRadioButton, "Holt-Winters - &Multiplicative (3)", 18, 94, 184,
        16);
    add(0xFFFF, ControlKind::kGroupBox, "Smoothing parameters", 220, 6, 170, 116);
    add(0xFFFF, ControlKind::kStatic, "Alpha:", 228, 24, 50, 14);
    add(kSmoothAlphaEdit, ControlKind::kEdit, "", 290, 22, 60, 18);
    add(0xFFFF, ControlKind::kStatic, "Beta:", 228, 46, 50, 14);
    add(kSmoothBetaEdit, ControlKind::kEdit, "", 290, 44, 60, 18);
    add(0xFFFF, ControlKind::kStatic, "Gamma:", 228, 68, 50, 14);
    add(kSmoothGammaEdit, ControlKind::kEdit, "", 290, 66, 60, 18);
    add(0xFFFF, ControlKind::kStatic, "Enter number between  0 and 1, or E to estimate.", 228, 88, 154, 28);
    add(0xFFFF, ControlKind::kStatic, "Smoothed series", 10, 132, 100, 14);
    add(kSmoothNameEdit, ControlKind::kEdit, "", 120, 130, 120, 18);
    add(0xFFFF, ControlKind::kStatic, "Cycle for seasonal", 250, 132, 90, 14);
    add(kSmoothCycleEdit, ControlKind::kEdit, "", 340, 130, 50, 18);
    add(0xFFFF, ControlKind::kStatic, "Estimation sample", 10, 156, 120, 14);
    add(kSmoothSampleEdit, ControlKind::kEdit, "", 10, 172, 380, 36);
    add(0xFFFF, ControlKind::kStatic, "Forecasts begin in period following estimation endpoint.", 10, 212, 380, 14);
    add(1, ControlKind::kDefaultButton, "OK", 230, 238, 75, 23);
    add(2, ControlKind::kButton, "Cancel", 315, 238, 75, 23);
    RegisterDialogTemplate(t);
}

class SmoothDialog : public TDialog {
public:
    explicit SmoothDialog(SmoothDialogRecord* record) : TDialog(nullptr, "SERIES_SMOOTH"), record_(record) {}

    bool DoDataExchange(bool save) override {
        struct Field {
            int id;
            std::string* text;
            int limit;
        } fields[] = {{kSmoothAlphaEdit, &record_->alpha, 8},       {kSmoothBetaEdit, &record_->beta, 8},
                      {kSmoothGammaEdit, &record_->gamma, 8},       {kSmoothNameEdit, &record_->outputName, 16},
                      {kSmoothCycleEdit, &record_->cycle, 8},       {kSmoothSampleEdit, &record_->sampleText, 128}};
        for (const Field& field : fields) ExchangeEditString(*this, save, field.id, *field.text, field.limit);
        for (const auto& radio : kMethodRadios) {
            if (save && Control(radio.id).value) record_->method = radio.method;
            if (!save) SetControlValue(radio.id, record_->method == radio.method);
        }
        return true;
    }

    // The method radios are one group: setting one clears the others.
    void OnControlChanged(const DialogControl& control) override {
        if (!control.value) return;
        bool isMethod = false;
        for (const auto& radio : kMethodRadios) isMethod = isMethod || radio.id == control.id;
        if (!isMethod) return;
        for (const auto& radio : kMethodRadios)
            if (radio.id != control.id) SetControlValue(radio.id, 0);
    }

private:
    SmoothDialogRecord* record_;
};

int RunSmoothDialog(SmoothDialogRecord& record) {
    return RunDialogOnCopy(record, [&](auto* edited) { return new SmoothDialog(edited); });
}

}  // namespace

void RegisterSmoothDialogWithTheKit() {
    AddTemplate();
    RegisterDialogRunner("SERIES_SMOOTH", TypedRunner<SmoothDialogRecord, RunSmoothDialog>);
}
