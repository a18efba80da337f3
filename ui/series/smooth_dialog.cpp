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
    RegisterDialogRunner("SERIES_SMOOTH", TypedRunner<SmoothDialogRecord, RunSmoothDialog>);
}
