// The resampling dialog: draws with or without replacement, how missing
// values take part, the samples to draw from and to fill, the names of the
// new series, a weight series and the block length.
#include "ui/series/resample_dialog.h"

#include <string>

#include "stats/filters/resample_dialog_record.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// The NA radio buttons in their order with the mode each stands for.
const struct {
    int id;
    int mode;
} kNARadios[] = {{kResampleIncludeRadio, 0}, {kResampleExcludeRadio, 1}, {kResampleCopyRadio, 2}};

class BootStrapDialog : public TDialog {
public:
    explicit BootStrapDialog(ResampleDialogRecord* record) : TDialog(nullptr, "STAT_BootStrap"), record_(record) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        Enable();
        return result;
    }

    bool DoDataExchange(bool save) override {
        struct Field {
            int id;
            std::string* text;
            int limit;
        } fields[] = {{kResampleInputEdit, &record_->inputSample, 128},
                      {kResampleOutputEdit, &record_->outputSample, 128},
                      {kResampleNamesEdit, &record_->names, 16},
                      {kResampleWeightEdit, &record_->weightName, 16},
                      {kResampleBlockEdit, &record_->block, 16}};
        for (const Field& field : fields) ExchangeEditString(*this, save, field.id, *field.text, field.limit);
        if (save) {
            record_->withoutReplacement = Control(kResampleWithoutReplacementCheck).value != 0;
            for (const auto& radio : kNARadios)
                if (Control(radio.id).value) record_->naMode = radio.mode;
        } else {
            SetControlValue(kResampleWithoutReplacementCheck, record_->withoutReplacement);
            for (const auto& radio : kNARadios) SetControlValue(radio.id, record_->naMode == radio.mode);
        }
        return true;
    }

    void OnControlChanged(const DialogControl& control) override {
        if (control.id == kResampleWithoutReplacementCheck) {
            // Draws without replacement take every row once: NAs are
            // included, and weights and blocks mean nothing.
            if (control.value) SelectNAMode(kResampleIncludeRadio);
            Enable();
            return;
        }
        for (const auto& radio : kNARadios)
            if (radio.id == control.id && control.value) SelectNAMode(control.id);
    }

private:
    void SelectNAMode(int id) {
        for (const auto& radio : kNARadios) SetControlValue(radio.id, radio.id == id);
    }
    void Enable() {
        const bool withReplacement = Control(kResampleWithoutReplacementCheck).value == 0;
        for (int id : {kResampleWeightEdit, kResampleBlockEdit, kResampleExcludeRadio, kResampleCopyRadio})
            EnableControl(id, withReplacement);
    }

    ResampleDialogRecord* record_;
};

int RunResampleDialog(ResampleDialogRecord& record) {
    return RunDialogOnCopy(record, [&](auto* edited) { return new BootStrapDialog(edited); });
}

}  // namespace

void RegisterResampleDialogWithTheKit() {
    RegisterDialogRunner("STAT_BootStrap", TypedRunner<ResampleDialogRecord, RunResampleDialog>);
}
