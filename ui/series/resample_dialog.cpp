// The resampling dialog: draws with or without replacement, how missing
// values take part, the samples to draw from and to fill, the names of the
// new series, a weight series and the block length.
#include "ui/series/resample_dialog.h"

#include <string>

#include "stats/filters/resample_dialog.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// The NA radio buttons in their order with the mode each stands for.
const struct {
    int id;
    int mode;
} kNARadios[] = {{kResampleIncludeRadio, 0}, {kResampleExcludeRadio, 1}, {kResampleCopyRadio, 2}};

void AddTemplate() {
    DialogTemplate t;
    t.name = "STAT_BootStrap";
    t.caption = "Resample";
    t.clientWidth = 400;
    t.clientHeight = 300;
    auto add = [&t](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    add(kResampleWithoutReplacementCheck, ControlKind::kCheckBox, "&Draw without replacement", 10, 8, 250, 16);
    add(0xFFFF, ControlKind::kGroupBox, "NA handling", 10, 30, 380, 72);
    add(kResampleIncludeRadio, ControlKind::kRadioButton, "&Include NAs in draws", 18, 46, 360, 16);
    add(kResampleExcludeRadio, ControlKind::kRadioButton, "&Exclude NAs from draws", 18, 64, 360, 16);
    add(kResampleCopyRadio, ControlKind::kRadioButton, "Exclude NAs from draws but copy NA &rows to output", 18, 82,
        360, 16);
    add(0xFFFF, ControlKind::kStatic, "Input sample", 10, 110, 120, 14);
    add(kResampleInputEdit, ControlKind::kEdit, "", 10, 126, 185, 36);
    add(0xFFFF, ControlKind::kStatic, "Output sample", 205, 110, 120, 14);
    add(kResampleOutputEdit, ControlKind::kEdit, "", 205, 126, 185, 36);
    add(0xFFFF, ControlKind::kStatic, "Series name(s)", 10, 172, 120, 14);
    add(kResampleNamesEdit, ControlKind::kEdit, "", 140, 170, 120, 18);
    add(0xFFFF, ControlKind::kStatic, "Weight series", 10, 196, 120, 14);
    add(kResampleWeightEdit, ControlKind::kEdit, "", 140, 194, 120, 18);
    add(0xFFFF, ControlKind::kStatic, "Block length", 10, 220, 120, 14);
    add(kResampleBlockEdit, ControlKind::kEdit, "", 140, 218, 60, 18);
    add(1, ControlKind::kDefaultButton, "OK", 230, 266, 75, 23);
    add(2, ControlKind::kButton, "Cancel", 315, 266, 75, 23);
    RegisterDialogTemplate(t);
}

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
    AddTemplate();
    RegisterDialogRunner("STAT_BootStrap", TypedRunner<ResampleDialogRecord, RunResampleDialog>);
}
