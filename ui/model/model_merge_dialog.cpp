// The merge dialog of models ("Mod_Merge"): six source radios, of which
// the four database files are shown but disabled, and the name or path.
#include "ui/model/model_merge_dialog.h"

#include "model/model_dialogs.h"
#include "ui/kit/dialog.h"
#include "ui/kit/dialog_runners.h"
#include "ui/kit/dialog_template.h"

namespace {

// The radios in their order with the source each stands for.
const struct {
    int id;
    int source;
    const char* text;
    bool offered;
} kSourceRadios[] = {{kMergeObjectRadio, kMergeFromObject, "&Object in current workfile", true},
                     {kMergeEquationFileRadio, 1, "&Equation in DBE file", false},
                     {kMergeModelFileRadio, 2, "Model in DBL file", false},
                     {kMergeVarFileRadio, 3, "&VAR in DBV file", false},
                     {kMergeSystemFileRadio, 4, "&System in DBS file", false},
                     {kMergeTextFileRadio, kMergeFromTextFile, "&Text file", true}};

void AddTemplate() {
    DialogTemplate t;
    t.name = "Mod_Merge";
    t.caption = "Merge";
    t.clientWidth = 300;
    t.clientHeight = 210;
    int y = 10;
    for (const auto& radio : kSourceRadios) {
        DialogControl control = MakeControl(radio.id, ControlKind::kRadioButton, radio.text, MakeRect(12, y, 200, 16));
        control.enabled = radio.offered;
        t.controls.push_back(control);
        y += 20;
    }
    t.controls.push_back(MakeControl(0xFFFF, ControlKind::kStatic, "Object name or file path", MakeRect(12, y + 4, 200, 14)));
    t.controls.push_back(MakeControl(kMergeNameEdit, ControlKind::kEdit, "", MakeRect(12, y + 20, 276, 18)));
    t.controls.push_back(MakeControl(1, ControlKind::kDefaultButton, "OK", MakeRect(128, y + 48, 75, 23)));
    t.controls.push_back(MakeControl(2, ControlKind::kButton, "Cancel", MakeRect(213, y + 48, 75, 23)));
    RegisterDialogTemplate(t);
}

class ModelMergeDialog : public TDialog {
public:
    explicit ModelMergeDialog(ModelMergeRecord* record) : TDialog(nullptr, "Mod_Merge"), record_(record) {}

    bool DoDataExchange(bool save) override {
        ExchangeEditString(*this, save, kMergeNameEdit, record_->name, 128);
        for (const auto& radio : kSourceRadios) {
            if (save && Control(radio.id).value) record_->source = radio.source;
            if (!save) SetControlValue(radio.id, record_->source == radio.source);
        }
        return true;
    }

    // The radios are one group: setting one clears the others.
    void OnControlChanged(const DialogControl& control) override {
        if (!control.value) return;
        bool isSource = false;
        for (const auto& radio : kSourceRadios) isSource = isSource || radio.id == control.id;
        if (!isSource) return;
        for (const auto& radio : kSourceRadios)
            if (radio.id != control.id) SetControlValue(radio.id, 0);
    }

private:
    ModelMergeRecord* record_;
};

int RunMergeDialog(ModelMergeRecord& record) {
    const int ok = RunDialogOnCopy(record, [&](auto* edited) { return new ModelMergeDialog(edited); });
    return ok ? kDialogOk : kDialogCancel;
}

}  // namespace

void RegisterModelMergeDialogWithTheKit() {
    AddTemplate();
    RegisterDialogRunner("Mod_Merge", TypedRunner<ModelMergeRecord, RunMergeDialog>);
}
